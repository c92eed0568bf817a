/*
 * Lets an extension answer for a shader element, either through entries found by name in its table
 * or through the slots of its component object. The shading overrides look for a table first and
 * turn to the object only when there is none; what neither answers goes to the TShElement default.
 * A table therefore shuts out the object even when it lacks the entry in question. Calls into the
 * extension are wrapped in CallExtension, and converting_ stops the default colour and value
 * conversions from calling each other endlessly.
 */
#include "scene/shading/ShExternal.h"

#include "components/ComponentRecord.h"
#include "hostapi/ShaderEntries.h"

namespace {

struct NamedEntry {
    // A pointer to the table's member, so that one list serves both binding and unbinding and the
    // two cannot drift apart.
    KVEntry TShExternalTable::*field;
    const char* name;
};

// In the order they are bound.
constexpr NamedEntry kShaderEntries[] = {
    {&TShExternalTable::inval, "XShInval"},
    {&TShExternalTable::isEqualTo, "XShIsEqualTo"},
    {&TShExternalTable::dependsOnShElem, "XShDependsOnShElem"},
    {&TShExternalTable::doShade, "XShDoShade"},
    {&TShExternalTable::getQuickFixValue, "XShGetQuickFixValue"},
    {&TShExternalTable::getColor, "XShGetColor"},
    {&TShExternalTable::getShadingFlags, "XShGetShadingFlags"},
};

// Only the low eight bits carry the truth value: 257 is true, while 256 is false.
bool LowByte(int32_t answer) {
    return (static_cast<uint32_t>(answer) & 0xFFu) != 0;
}

// Sets the flag for the life of the scope.
class ConversionScope {
public:
    explicit ConversionScope(bool& flag) : flag_(flag) { flag_ = true; }
    // Sets false rather than an earlier value, which is enough because both users enter the scope
    // only after finding the flag clear.
    ~ConversionScope() { flag_ = false; }
    ConversionScope(const ConversionScope&) = delete;
    ConversionScope& operator=(const ConversionScope&) = delete;

private:
    bool& flag_;
};

}  // namespace

void TShExternalTable::BindEntries() {
    TXCodeEntries::BindEntries();
    for (const NamedEntry& entry : kShaderEntries) this->*entry.field = FindEntry(entry.name);
}

void TShExternalTable::UnbindEntries() {
    for (const NamedEntry& entry : kShaderEntries) {
        ReleaseEntry(this->*entry.field);
        // The field gets the stub at once, so it does not keep the address of an entry that was
        // released.
        this->*entry.field = MissingEntryStub;
    }
    TXCodeEntries::UnbindEntries();
}

TExternComponentEntries* NewShExternalTable(ExtensionModule* module) {
    return new TShExternalTable(module);
}

TComponentInstance* NewShExternal() {
    return new TShExternal;
}

TShExternal::TShExternal() : TShElement(0, kGenericEditorView) {
    previewAtImageSize_ = 1;
    editorFlag_ = 1;
}

TShExternalTable* TShExternal::Table() const {
    return dynamic_cast<TShExternalTable*>(GetEntries());
}

// Null means either no table or an entry that is not bound. Callers test Table() themselves,
// because only the first case lets them ask the object.
template <typename Proc>
Proc TShExternal::Entry(KVEntry TShExternalTable::*field) const {
    TShExternalTable* table = Table();
    if (table == nullptr || !IsBoundEntry(table->*field)) return nullptr;
    return reinterpret_cast<Proc>(table->*field);
}

const KVShaderVtbl* TShExternal::Slots() const {
    KVComponentObject* object = GetCOMObject();
    return object != nullptr ? reinterpret_cast<const KVShaderVtbl*>(object->lpVtbl) : nullptr;
}

template <typename Call>
bool TShExternal::AskObject(Call&& call) {
    const KVShaderVtbl* slots = Slots();
    if (slots == nullptr) return false;
    // Starts negative, so a call that never delivers a result counts as unanswered. Any result of
    // 0 or more is an answer, which lets a slot return its status and its value in one number.
    int32_t result = -1;
    CallExtension(this, [&] { result = call(*slots, GetCOMObject()); });
    return result >= 0;
}

bool TShExternal::SameComponent(TShElement* other) {
    auto* external = dynamic_cast<TShExternal*>(other);
    // Both elements must come from the same record, since the extension is about to be handed the
    // other's data and has to recognise its layout.
    return external != nullptr && GetRecord() != nullptr && external->GetRecord() == GetRecord() &&
           external->GetElementType() == GetElementType();
}

void TShExternal::Invalidate() {
    if (Table() != nullptr) {
        if (auto inval = Entry<XShInvalProc>(&TShExternalTable::inval)) {
            CallExtension(this, [&] { inval(GetData()); });
            return;
        }
    } else if (AskObject([](const KVShaderVtbl& slots, KVComponentObject* object) {
                   auto invalidate = reinterpret_cast<KVShaderInvalidateProc>(
                       reinterpret_cast<KVEntry>(slots.component.Invalidate));
                   return invalidate(object);
               })) {
        return;
    } else if (GetCOMObject() != nullptr) {
        // The object was asked already; only the host's own part is left.
        valid_ = 0;
        return;
    }
    // Reached with a table that lacks the entry, or with neither a table nor an object.
    TShElement::Invalidate();
}

bool TShExternal::IsEqualTo(TShElement* other) {
    if (Table() != nullptr) {
        auto equal = Entry<XShIsEqualToProc>(&TShExternalTable::isEqualTo);
        // Without the entry only the element types are compared. The stricter test below applies
        // once the extension itself is to compare the data.
        if (equal == nullptr) return TShElement::IsEqualTo(other);
        if (!SameComponent(other)) return false;
        uint8_t answer = 0;
        CallExtension(this, [&] { answer = equal(GetData(), other->GetData()); });
        return answer != 0;
    }
    if (Slots() == nullptr) return TShElement::IsEqualTo(other);
    if (!SameComponent(other) || other->GetCOMObject() == nullptr) return false;
    int32_t answer = 0;
    if (AskObject([&](const KVShaderVtbl& slots, KVComponentObject* object) {
            // The result is kept as the answer and also judged as a status: 1 is equal, 0 is not
            // equal, and a negative one leads to the default comparison.
            return answer = slots.IsEqualTo(object, other->GetCOMObject());
        }))
        return LowByte(answer);
    return TShElement::IsEqualTo(other);
}

bool TShExternal::ShadesChannels() {
    // Depends on what the extension offers, so the same class can act as a whole shader or as an
    // element for one channel.
    return (GetOutputKinds() & kOutputsWholeShader) != 0;
}

ShadingFlags* TShExternal::GetShadingFlags(ShadingFlags* flags) {
    // Cleared before the extension is called, so that a mask it writes itself is kept.
    flags->constantChannels = 0;
    bool answered = false;
    if (Table() != nullptr) {
        if (auto get = Entry<XShGetShadingFlagsProc>(&TShExternalTable::getShadingFlags)) {
            CallExtension(this, [&] { get(GetData(), flags); });
            answered = true;
        }
    } else {
        answered = AskObject([&](const KVShaderVtbl& slots, KVComponentObject* object) {
            return slots.GetShadingFlags(object, flags);
        });
    }
    if (!answered) {
        // With no answer the element is taken as varying. If the byte stayed at 1, the default
        // GetVector would take it for constant and answer a zero bump.
        flags->constant = 0;
        flags->needsUV = 1;
    }
    return flags;
}

bool TShExternal::DependsOnShElem() {
    if (Table() != nullptr) {
        if (auto depends = Entry<XShDependsOnShElemProc>(&TShExternalTable::dependsOnShElem)) {
            uint8_t answer = 0;
            CallExtension(this, [&] { answer = depends(GetData()); });
            return answer != 0;
        }
    } else {
        int32_t answer = 0;
        if (AskObject([&](const KVShaderVtbl& slots, KVComponentObject* object) {
                return answer = slots.DependsOnShElem(object);
            }))
            return LowByte(answer);
    }
    return TShElement::DependsOnShElem();
}

void TShExternal::DoShade(ShadingRequest* request, ShadingShapePublic* shape) {
    if (Table() != nullptr) {
        if (auto shade = Entry<XShDoShadeProc>(&TShExternalTable::doShade)) {
            CallExtension(this, [&] { shade(GetData(), request, shape); });
            return;
        }
    } else if (AskObject([&](const KVShaderVtbl& slots, KVComponentObject* object) {
                   return slots.DoShade(object, request, shape);
               })) {
        return;
    }
    // The default picks the channel and calls this class's own getters, so an extension that
    // offers just a colour or a value still gets its channel filled and blended.
    TShElement::DoShade(request, shape);
}

FixedNumber* TShExternal::GetValue(FixedNumber* out, ShadingRequest* request,
                                   ShadingShapePublic* shape) {
    if (Table() != nullptr) {
        if (auto get = Entry<XShGetQuickFixValueProc>(&TShExternalTable::getQuickFixValue)) {
            CallExtension(this, [&] { get(GetData(), out, request, shape); });
            return out;
        }
    } else if (AskObject([&](const KVShaderVtbl& slots, KVComponentObject* object) {
                   // The object's slots receive the hit alone, whereas the table's entries receive
                   // the whole request.
                   return slots.GetValue(object, out, request->hit, shape);
               })) {
        return out;
    }
    // Reached when GetColor is already converting and has asked for the value: the extension
    // offers neither, so 0 ends the loop.
    if (converting_) {
        *out = 0;
        return out;
    }
    ConversionScope scope(converting_);
    return TShElement::GetValue(out, request, shape);
}

ColorValue* TShExternal::GetColor(ColorValue* out, ShadingRequest* request,
                                  ShadingShapePublic* shape) {
    if (Table() != nullptr) {
        if (auto get = Entry<XShGetColorProc>(&TShExternalTable::getColor)) {
            CallExtension(this, [&] { get(GetData(), out, request, shape); });
            return out;
        }
    } else if (AskObject([&](const KVShaderVtbl& slots, KVComponentObject* object) {
                   return slots.GetColor(object, out, request->hit, shape);
               })) {
        return out;
    }
    // The same stop in the other direction. GetValue with no answer sets the flag and asks for the
    // colour, which comes back black, and the grey of it is 0.
    if (converting_) {
        const FixedNumber black = 0;
        out->SetRGB(&black, &black, &black);
        return out;
    }
    ConversionScope scope(converting_);
    return TShElement::GetColor(out, request, shape);
}

FixedVector3* TShExternal::GetVector(FixedVector3* out, ShadingRequest* request,
                                     ShadingShapePublic* shape) {
    // The table has no entry for vectors, so an extension with a table gets the bump measured from
    // its values.
    if (Table() == nullptr && AskObject([&](const KVShaderVtbl& slots, KVComponentObject* object) {
            return slots.GetVector(object, out, request->hit, shape);
        }))
        return out;
    return TShElement::GetVector(out, request, shape);
}

uint32_t TShExternal::GetOutputKinds() {
    if (TShExternalTable* table = Table()) {
        // The first bound entry decides and one kind is answered: a table with both a value and a
        // colour entry reports the value.
        if (IsBoundEntry(table->doShade)) return kOutputsWholeShader;
        if (IsBoundEntry(table->getQuickFixValue)) return kOutputsValue;
        if (IsBoundEntry(table->getColor)) return kOutputsColor;
        return outputKinds_;
    }
    int32_t kinds = -1;
    // A negative answer leaves outputKinds_ at the last kinds that were known, while a good one is
    // stored for later calls.
    if (AskObject([&](const KVShaderVtbl& slots, KVComponentObject* object) {
            return kinds = slots.GetOutputKinds(object);
        }))
        outputKinds_ = static_cast<uint32_t>(kinds);
    return outputKinds_;
}

int32_t TShExternal::GetEditorViewID() {
    TComponentRecord* record = GetRecord();
    // The extension is asked for a view of its own only when its record has resources; otherwise
    // the generic view is used.
    return record != nullptr && record->HasResources() ? CallGetResID() : kGenericEditorView;
}
