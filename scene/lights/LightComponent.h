#pragma once
#include <cstdint>

#include "components/EntryTable.h"
#include "components/ParamComponentInstance.h"
#include "drawing2d/values/ColorValue.h"
#include "foundation/geometry/FixedVector.h"
#include "hostapi/LightEntries.h"

class TComponentRegistry;

// The entries of a C light extension, after the code-component entries.
class TLightEntries : public TXCodeEntries {
public:
    using TXCodeEntries::TXCodeEntries;
    void BindEntries() override;
    void UnbindEntries() override;

    KVEntry getColor = MissingEntryStub;
    KVEntry setTransform = MissingEntryStub;
    KVEntry getDirection = MissingEntryStub;
    KVEntry isVisibleInPers = MissingEntryStub;
    KVEntry shadowEffect = MissingEntryStub;
    KVEntry getNewTrace = MissingEntryStub;
    KVEntry getPrimitiveID = MissingEntryStub;
    KVEntry forEachShadowBuffer = MissingEntryStub;
    KVEntry getVolume = MissingEntryStub;
    KVEntry volumetricEffect = MissingEntryStub;
};

// The entries of a C gel extension.
class TGelEntries : public TXCodeEntries {
public:
    using TXCodeEntries::TXCodeEntries;
    void BindEntries() override;
    void UnbindEntries() override;

    KVEntry getValue = MissingEntryStub;
};

// A light implemented by an extension (hostapi/LightEntries.h): the C entry when the
// instance has an entry table, else its COM object's slot. What an entry the extension
// lacks answers is given with each operation; a COM slot answering "not done" answers the
// same.
class TLightComponent : public TAnimParamComponent {
public:
    static constexpr uint32_t kFamily = FourCharCode("lite");
    static constexpr uint32_t kBulb = FourCharCode("bulb");

    TAnimParamComponent* CloneWithMode(int32_t mode) override;

    // Whether the point is lit; raises 1637 without the entry. The colour is the
    // extension's as it left it.
    bool GetColor(const FixedVector3& point, const FixedVector3& direction, void* request,
                  ColorValue* color, void* shadow);
    // Whether the extension took the transform.
    bool SetTransform(const KVNodeTransform& transform);
    // False without the entry.
    bool GetDirection(const FixedVector3& point, FixedVector3* direction, FixedNumber* distance);
    // True without the entry.
    bool IsVisibleInPers();
    // Nothing without the entry.
    void ShadowEffect(void* request, FixedNumber* amount, ColorValue* color);
    // 0 without the entry.
    int32_t GetNewTrace(void* trace);
    // 'bulb' without the entry, or when it answers 0.
    uint32_t GetPrimitiveID();
    void ForEachShadowBuffer(KVShadowBufferProc proc, void* refcon);
    // Whether the light has a volume, and its box (local): false without the entry.
    bool GetVolume(FixedBBox3* box);
    // The light of the piece between the points (local) added to the colour; out starts
    // as in, and stays so without the entry.
    void VolumetricEffect(const FixedVector3& exit, const FixedVector3& entry,
                          const ColorValue* in, ColorValue* out);
};

// A gel: the filter in front of a light, implemented by an extension.
class TGelComponent : public TAnimParamComponent {
public:
    static constexpr uint32_t kFamily = FourCharCode("gel ");

    TAnimParamComponent* CloneWithMode(int32_t mode) override;

    // Whether the light passes at (u, v), and its colour: white and true without the
    // entry.
    bool GetValue(const KVGelUV& uv, ColorValue* color);
};

// The families 'lite' (default 'spot', named by 'STR#' 5110 item 5) and 'gel ' (no
// default, item 6).
void RegisterLightFamilies(TComponentRegistry& registry);
