// Placing a camera by preset around a box, and the part of its film that renders.
#include "foundation/geometry/FixedMath.h"
#include "scene/cameras/Camera.h"
#include "scene/cameras/CameraComponent.h"
#include "scene/masters/SceneFace.h"
#include "scene/transform/Transform.h"

namespace {

constexpr double kDegreesPerRadian = 57.29578;

// Turns degrees into fixed-point radians: 135 gives about 2.356.
FixedNumber Radians(double degrees) {
    return FixedFromDoubleUnchecked(degrees / kDegreesPerRadian);
}

// Sums wrap, as fixed-point sums do.
FixedNumber Plus(FixedNumber a, int32_t b) {
    // b is a raw fixed value, not a whole number: 0x10000 adds 1. The sum is made unsigned because
    // signed overflow is undefined.
    return static_cast<int32_t>(static_cast<uint32_t>(a.raw) + static_cast<uint32_t>(b));
}
FixedNumber Minus(FixedNumber a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a.raw) - static_cast<uint32_t>(b));
}

// The camera stands on the side of the centre that axis and sign name, and columns are the axes of
// its rotation. The third column points the same way as the offset, so -z faces the centre; it is
// also the cross product of the first two, which any new row must keep.
struct PresetPlacement {
    int axis;  // 0 x, 1 y, 2 z
    int sign;
    FixedVector3 columns[3];
};

constexpr FixedNumber kOne = kFixedOne;
constexpr FixedNumber kMinusOne = -0x10000;

// Kinds 1 to 6: the camera 2 * size away along one axis, looking back along its -z axis.
constexpr PresetPlacement kPlacements[6] = {
    {2, +1, {{0, kOne, 0}, {kMinusOne, 0, 0}, {0, 0, kOne}}},
    {2, -1, {{0, kOne, 0}, {kOne, 0, 0}, {0, 0, kMinusOne}}},
    {0, +1, {{0, kOne, 0}, {0, 0, kOne}, {kOne, 0, 0}}},
    {0, -1, {{0, kMinusOne, 0}, {0, 0, kOne}, {kMinusOne, 0, 0}}},
    {1, +1, {{kMinusOne, 0, 0}, {0, 0, kOne}, {0, kOne, 0}}},
    {1, -1, {{kOne, 0, 0}, {0, 0, kOne}, {0, kMinusOne, 0}}},
};

FixedNumber& Axis(FixedVector3& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// A count of pixels as a fixed number, held to the range fixed numbers have.
FixedNumber Pixels(int32_t count) {
    // Held before the shift: 40000 becomes 32767, where shifting it as it is would give a negative
    // number.
    const int32_t held = count > 32767 ? 32767 : count < -32768 ? -32768 : count;
    return static_cast<int32_t>(static_cast<uint32_t>(held) << 16);
}

FixedNumber Quotient(FixedNumber a, FixedNumber b) {
    FixedNumber out;
    return *FixedDivide(&out, &a, &b);
}

}  // namespace

void TCamera::SaveForRestore() {
    // A transform already saved stays until Restore takes it, while the component's copy is
    // renewed at each call.
    if (savedTransform_ == nullptr)
        savedTransform_ = std::make_unique<TTransform>(GetGlobalTransform());
    if (component_ != nullptr)
        savedComponent_.reset(static_cast<TCameraComponent*>(component_->CloneWithMode(0)));
}

void TCamera::Restore() {
    // Both halves are needed; a camera that had no component when it was saved is left as it is.
    // Moving them out empties the saved state, so a later preset saves afresh.
    if (savedTransform_ == nullptr || savedComponent_ == nullptr) return;
    const std::unique_ptr<TTransform> transform = std::move(savedTransform_);
    const std::unique_ptr<TCameraComponent> component = std::move(savedComponent_);
    SetGlobalTransform(*transform, 0);
    SetCameraComponent(component.get());
}

void TCamera::Preset(int32_t kind, const FixedVector3& centre, FixedNumber size) {
    if (kind < 0 || kind > kRestorePreset) return;
    // While a preset direction is attached, the camera already stands where a preset put it, so
    // nothing is saved.
    const bool free = presetIndex_ < 0 || presetIndex_ >= kNoPreset;
    if (free && kind != kRestorePreset) SaveForRestore();
    // Doubles the raw value: a size of 10 gives 20. Sizes of 16384 and more wrap.
    const int32_t distance = static_cast<int32_t>(static_cast<uint32_t>(size.raw) << 1);
    if (kind == kRestorePreset) {
        Restore();
    } else if (kind == 0) {
        TTransform placed(GetGlobalTransform());
        FixedMatrix3 identity;
        placed.SetRotation(*identity.SetIdentity());
        placed.SetPosition(
            {Plus(centre.x, distance), Plus(centre.y, distance), Plus(centre.z, distance)});
        SetGlobalTransform(placed, 0);
        // Each coordinate moved by the distance, so size 10 around the origin puts the camera at
        // (20, 20, 20). From there the line to the centre makes 54.73561 degrees with the z axis,
        // the angle whose tangent is the square root of 2. The turn follows SetGlobalTransform,
        // which has just reset the rotation.
        SetOrientation(Radians(135), 0, Radians(54.73561), true);
    } else {
        // Kind 4 with size 5 around (1, 2, 3) takes row 3, axis x and sign -1: x becomes 1 - 10,
        // so the camera goes to (-9, 2, 3).
        const PresetPlacement& placement = kPlacements[kind - 1];
        TTransform placed(GetGlobalTransform());
        FixedMatrix3 rotation;
        rotation.SetColumns(&placement.columns[0], &placement.columns[1], &placement.columns[2]);
        placed.SetRotation(rotation);
        FixedVector3 position = centre;
        FixedNumber& coordinate = Axis(position, placement.axis);
        coordinate = placement.sign > 0 ? Plus(coordinate, distance) : Minus(coordinate, distance);
        placed.SetPosition(position);
        SetGlobalTransform(placed, 0);
    }
    // Restoring ends the move too, even when nothing was saved.
    EndMove();
}

void TCamera::GetRenderUVBox(CameraUVBox& box) {
    // These stand when the camera is in no scene.
    int32_t width = 640;
    int32_t height = 480;
    if (TSceneFace* scene = GetScene()) scene->GetProdFormat(width, height);
    GetRenderUVBox(box, width, height);
}

// The film's aspect against the picture's: the side that fits keeps the film's length,
// the other follows the picture.
void TCamera::GetRenderUVBox(CameraUVBox& box, int32_t width, int32_t height) {
    const FixedNumber pictureWidth = Pixels(width);
    const FixedNumber pictureHeight = Pixels(height);
    // Pixels per point along each side; the larger ratio sets the scale, so the box does not
    // exceed the film. A film of 102.05 by 68.03 with a 640 by 480 picture gives 6.27 and 7.06:
    // the height stays 68.03 and the width becomes 640 / 7.06, about 90.7.
    const FixedNumber rw = Quotient(pictureWidth, filmWidth_);
    const FixedNumber rh = Quotient(pictureHeight, filmHeight_);
    FixedNumber boxWidth = filmWidth_;
    FixedNumber boxHeight = filmHeight_;
    if (rh < rw)
        boxHeight = Quotient(pictureHeight, rw);
    else
        boxWidth = Quotient(pictureWidth, rh);
    // The same half goes to both sides, so the box stays centred on the offset; an odd raw length
    // loses its last bit.
    const int32_t halfWidth = boxWidth.raw >> 1;
    const int32_t halfHeight = boxHeight.raw >> 1;
    box.left = Minus(offset_.x, halfWidth);
    box.top = Minus(offset_.y, halfHeight);
    box.right = Plus(offset_.x, halfWidth);
    box.bottom = Plus(offset_.y, halfHeight);
}
