#pragma once
#include <cstdint>

#include "components/EntryTable.h"
#include "components/ParamComponentInstance.h"
#include "foundation/utilities/ValueRecords.h"
#include "hostapi/CameraEntries.h"

class TComponentRegistry;

// The entries of a C camera extension, after the code-component entries.
class TCameraEntries : public TXCodeEntries {
public:
    using TXCodeEntries::TXCodeEntries;
    void BindEntries() override;
    void UnbindEntries() override;

    KVEntry setTransform = MissingEntryStub;
    KVEntry uvToRay = MissingEntryStub;
    KVEntry xyzToUV = MissingEntryStub;
    KVEntry getPrimitiveID = MissingEntryStub;
    KVEntry clip3D = MissingEntryStub;
    KVEntry clipLine3D = MissingEntryStub;
};

TExternComponentEntries* NewCameraEntries(ExtensionModule* module);
TComponentInstance* NewCameraComponent();
// The family 'came' (default 'coni'), with the display name its caller read.
void RegisterCameraFamily(TComponentRegistry& registry, const char* name);

inline constexpr uint32_t kCameraFamily = FourCharCode("came");

// One camera extension's instance (hostapi/CameraEntries.h): the C entry when the instance
// has an entry table, else its COM object's slot. A C camera without one of the first
// three entries fails 1637 when it is used; the others fall back as their comments say.
class TCameraComponent : public TAnimParamComponent {
public:
    TAnimParamComponent* CloneWithMode(int32_t mode) override;

    void SetTransform(const KVNodeTransform& transform);
    void UVToRay(const FixedVector2& pixel, FixedVector3* origin, FixedVector3* direction);
    // Answers whether the camera-space point can be projected; the pixel is 0 when the
    // extension leaves it.
    bool XYZToUV(const FixedVector3& point, FixedVector2* pixel);
    // The kind the extension names, 0 when it names none or has no such entry.
    uint32_t GetPrimitiveID();
    // 0 without the entry.
    int32_t Clip3D(void* record, int32_t a, int32_t b, int32_t c, int32_t d);
    // True when nothing of the segment is left; false (ends untouched) without the entry.
    bool ClipLine3D(FixedVector3* a, FixedVector3* b);

private:
    // The C entry of the field as a Proc, or null for a COM instance, another table or an
    // unbound entry. Views project points by the million: the table is looked up once per
    // entry table the instance has, not at every call.
    template <typename Proc>
    Proc Entry(KVEntry TCameraEntries::*field);
    // Raises 1637 when the entry is missing.
    template <typename Proc>
    Proc RequiredEntry(KVEntry TCameraEntries::*field);

    const TExternComponentEntries* lookedUp_ = nullptr;
    const TCameraEntries* cameraEntries_ = nullptr;
};
