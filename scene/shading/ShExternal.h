#pragma once
#include <cstdint>

#include "components/EntryTable.h"
#include "scene/shading/ShElement.h"

struct KVShaderVtbl;

// The entries of a C shader extension, bound after the code-component entries and
// released before them.
class TShExternalTable : public TXCodeEntries {
public:
    using TXCodeEntries::TXCodeEntries;
    void BindEntries() override;
    void UnbindEntries() override;

    KVEntry inval = MissingEntryStub;
    KVEntry isEqualTo = MissingEntryStub;
    KVEntry dependsOnShElem = MissingEntryStub;
    KVEntry doShade = MissingEntryStub;
    KVEntry getQuickFixValue = MissingEntryStub;
    KVEntry getColor = MissingEntryStub;
    KVEntry getShadingFlags = MissingEntryStub;
};

// The shader family's entry-table maker and instance maker for extension components.
TExternComponentEntries* NewShExternalTable(ExtensionModule* module);
TComponentInstance* NewShExternal();

// A shader element that an extension component implements (hostapi/ShaderEntries.h).
// Each operation goes to the C entry (or, for a COM object, its slot) and falls back to
// the element's own default when the entry is unbound or the slot answers "not done".
// Its element type and tagged-text tag are the component's identifier.
//
// Every call runs with the component's resources current; the resource chain and module
// instance are put back afterwards, and a failure inside the extension then goes on to
// the caller unchanged.
class TShExternal : public TShElement {
public:
    // The editor view of a component without resources of its own.
    static constexpr int32_t kGenericEditorView = 9931;

    TShExternal();

    // The extension's invalidation alone when it has one (the valid flag stays).
    void Invalidate() override;
    // Never equal to an element of another component; within one, the extension decides
    // when it can, else the element type does.
    bool IsEqualTo(TShElement* other) override;
    // Bit 16 of the output kinds: a whole-shader DoShade.
    bool ShadesChannels() override;
    // The constant-channel mask cleared, then the extension's answer. An extension that
    // does not answer is taken as varying and needing (u, v): the host cannot know.
    ShadingFlags* GetShadingFlags(ShadingFlags* flags) override;
    bool DependsOnShElem() override;
    void DoShade(ShadingRequest* request, ShadingShapePublic* shape) override;
    // Without the extension's value, the grey of its colour; without either, 0.
    FixedNumber* GetValue(FixedNumber* out, ShadingRequest* request,
                          ShadingShapePublic* shape) override;
    // Without the extension's colour, the grey of its value; without either, black.
    ColorValue* GetColor(ColorValue* out, ShadingRequest* request,
                         ShadingShapePublic* shape) override;
    // A C extension's bump is always the default differences of its values.
    FixedVector3* GetVector(FixedVector3* out, ShadingRequest* request,
                            ShadingShapePublic* shape) override;
    // C: 16 with "XShDoShade", else 1 with "XShGetQuickFixValue", else 2 with
    // "XShGetColor", else the stored kinds. COM: slot 13's answer, stored.
    uint32_t GetOutputKinds() override;
    // The component's view resource when it has resources, else kGenericEditorView.
    int32_t GetEditorViewID() override;
    uint32_t GetElementType() override { return GetComponentID(); }

private:
    TShExternalTable* Table() const;
    // The bound C entry of the field as a Proc, or null.
    template <typename Proc>
    Proc Entry(KVEntry TShExternalTable::*field) const;
    const KVShaderVtbl* Slots() const;
    // Same record, so the other's data or object belongs to this extension.
    bool SameComponent(TShElement* other);
    // Runs the COM call under the boundary; true when it answered a result of 0 or more.
    template <typename Call>
    bool AskObject(Call&& call);

    // Set while a default converts between value and colour, so that an extension which
    // answers neither ends the conversion instead of going round.
    bool converting_ = false;
};
