/*
 * Carries a camera's projection calls to the extension that implements them, either through C
 * entries bound by name or through the slots of a COM object. SetTransform, UVToRay and XYZToUV
 * try the slots first and then demand the C entry, failing if it is missing. The shape and
 * clipping calls try the C entry first, then the slots, and fall back to 0 or false. The extension
 * projects with the transform last given, so SetTransform has to come before the projections.
 */
#include "scene/cameras/CameraComponent.h"

#include "components/ComponentCodes.h"
#include "components/ComponentRegistry.h"
#include "scene/links/FamilyEntries.h"

namespace {

// In the order they are bound.
constexpr NamedEntry<TCameraEntries> kCameraEntries[] = {
    {&TCameraEntries::setTransform, "XCameraSetTransform"},
    {&TCameraEntries::uvToRay, "XCameraUVToRay"},
    {&TCameraEntries::xyzToUV, "XCameraXYZToUV"},
    {&TCameraEntries::getPrimitiveID, "XCameraGetPrimitiveID"},
    {&TCameraEntries::clip3D, "XCameraClip3D"},
    {&TCameraEntries::clipLine3D, "XCameraClipLine3D"},
};

}  // namespace

template <typename Proc>
Proc TCameraComponent::Entry(KVEntry TCameraEntries::*field) {
    // The dynamic_cast runs again when the instance's table pointer differs from the one
    // remembered. Both pointers start null, so an instance without a table skips the cast and gets
    // null below.
    if (GetEntries() != lookedUp_) {
        lookedUp_ = GetEntries();
        cameraEntries_ = dynamic_cast<const TCameraEntries*>(lookedUp_);
    }
    if (cameraEntries_ == nullptr || !IsBoundEntry(cameraEntries_->*field)) return nullptr;
    return reinterpret_cast<Proc>(cameraEntries_->*field);
}

template <typename Proc>
Proc TCameraComponent::RequiredEntry(KVEntry TCameraEntries::*field) {
    // Callers use the result without a test, so a missing entry must end in the failure here.
    Proc entry = Entry<Proc>(field);
    if (entry == nullptr) RaiseFailure(kFailMissingEntry, 0);
    return entry;
}

void TCameraEntries::BindEntries() {
    TXCodeEntries::BindEntries();
    BindNamedEntries(*this, kCameraEntries);
}

void TCameraEntries::UnbindEntries() {
    // The reverse of BindEntries: the camera's own entries are let go before the base's.
    UnbindNamedEntries(*this, kCameraEntries);
    TXCodeEntries::UnbindEntries();
}

TExternComponentEntries* NewCameraEntries(ExtensionModule* module) {
    return new TCameraEntries(module);
}

TComponentInstance* NewCameraComponent() {
    return new TCameraComponent;
}

void RegisterCameraFamily(TComponentRegistry& registry, const char* name) {
    registry.RegisterFamily(name, kCameraFamily, NewCameraEntries, NewCameraComponent,
                            FourCharCode("coni"), nullptr);
}

TAnimParamComponent* TCameraComponent::CloneWithMode(int32_t mode) {
    return CloneComponentAs<TCameraComponent>(this, mode);
}

void TCameraComponent::SetTransform(const KVNodeTransform& transform) {
    // The slots must be asked first: RequiredEntry raises a failure instead of answering null, so
    // nothing could be tried after it.
    if (const KVCameraVtbl* slots = FamilySlots<KVCameraVtbl>(this)) {
        CallExtension(this, [&] { slots->SetTransform(GetCOMObject(), &transform); });
        return;
    }
    auto set = RequiredEntry<XCameraSetTransformProc>(&TCameraEntries::setTransform);
    CallExtension(this, [&] { set(GetData(), &transform); });
}

// Both results are zeroed before the call, so an extension that leaves one alone yields zeros and
// not the caller's old values.
void TCameraComponent::UVToRay(const FixedVector2& pixel, FixedVector3* origin,
                               FixedVector3* direction) {
    *origin = FixedVector3{};
    *direction = FixedVector3{};
    if (const KVCameraVtbl* slots = FamilySlots<KVCameraVtbl>(this)) {
        CallExtension(this, [&] { slots->UVToRay(GetCOMObject(), &pixel, origin, direction); });
        return;
    }
    auto toRay = RequiredEntry<XCameraUVToRayProc>(&TCameraEntries::uvToRay);
    CallExtension(this, [&] { toRay(GetData(), &pixel, origin, direction); });
}

bool TCameraComponent::XYZToUV(const FixedVector3& point, FixedVector2* pixel) {
    *pixel = FixedVector2{};
    // Starts at 0, so a point counts as not projectable unless the extension says otherwise.
    uint8_t projectable = 0;
    // Views project points by the million: the arguments go straight to the entry.
    if (const KVCameraVtbl* slots = FamilySlots<KVCameraVtbl>(this)) {
        CallExtensionEntry(this, slots->XYZToUV, GetCOMObject(), &point, pixel, &projectable);
    } else {
        auto toUV = RequiredEntry<XCameraXYZToUVProc>(&TCameraEntries::xyzToUV);
        CallExtensionEntry(this, toUV, GetData(), &point, pixel, &projectable);
    }
    return projectable != 0;
}

uint32_t TCameraComponent::GetPrimitiveID() {
    uint32_t kind = 0;
    // Entry answers null without failing, so the COM slot can still be tried. With neither, the 0
    // makes TCamera::GetPrimitiveKindForCamera choose its own default shape.
    if (auto get = Entry<XCameraGetPrimitiveIDProc>(&TCameraEntries::getPrimitiveID)) {
        CallExtension(this, [&] { kind = get(GetData()); });
    } else if (const KVCameraVtbl* slots = FamilySlots<KVCameraVtbl>(this)) {
        CallExtension(this, [&] { kind = slots->GetPrimitiveID(GetCOMObject()); });
    }
    return kind;
}

int32_t TCameraComponent::Clip3D(void* record, int32_t a, int32_t b, int32_t c, int32_t d) {
    int32_t answer = 0;
    if (auto clip = Entry<XCameraClip3DProc>(&TCameraEntries::clip3D)) {
        CallExtension(this, [&] { answer = clip(GetData(), record, a, b, c, d); });
    } else if (const KVCameraVtbl* slots = FamilySlots<KVCameraVtbl>(this)) {
        CallExtension(this, [&] { answer = slots->Clip3D(GetCOMObject(), record, a, b, c, d); });
    }
    return answer;
}

bool TCameraComponent::ClipLine3D(FixedVector3* a, FixedVector3* b) {
    // The extension answers nonzero when the whole segment is cut away. The ends are passed by
    // pointer, so they are clipped in place.
    uint8_t rejected = 0;
    if (auto clip = Entry<XCameraClipLine3DProc>(&TCameraEntries::clipLine3D)) {
        CallExtension(this, [&] { rejected = clip(GetData(), a, b); });
    } else if (const KVCameraVtbl* slots = FamilySlots<KVCameraVtbl>(this)) {
        CallExtension(this, [&] { rejected = slots->ClipLine3D(GetCOMObject(), a, b); });
    }
    return rejected != 0;
}
