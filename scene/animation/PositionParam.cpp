/*
 * Implements the shared base of position and scale parameters, which differ here only in their
 * type codes. DescribeParams ties each coordinate to a numbered track, and SetCoordinates stores
 * new values and marks the tracks that need a key. One process-wide switch decides whether the
 * three tracks are marked together.
 */
#include "scene/animation/PositionParam.h"

#include "components/AnimationModule.h"
#include "foundation/utilities/ValueRecords.h"

namespace {

constexpr uint32_t kFixedValue = FourCharCode("qfix");
constexpr int32_t kFirstCoordinateName = 2;

// Objects keep a pointer to their kind, so these records must outlive them, as statics do.
const TCoordinateParams::Kind kPositionKind = {
    FourCharCode("3QFI"), {FourCharCode("XCOO"), FourCharCode("YCOO"), FourCharCode("ZCOO")}};
const TCoordinateParams::Kind kScaleKind = {
    FourCharCode("3QFS"), {FourCharCode("ScaX"), FourCharCode("ScaY"), FourCharCode("ScaZ")}};

bool gKeyedTogether = true;

}  // namespace

bool AreCoordinatesKeyedTogether() {
    return gKeyedTogether;
}

void SetCoordinatesKeyedTogether(bool together) {
    gKeyedTogether = together;
}

void TCoordinateParams::DescribeParams() {
    SetType(kind_->groupType, nullptr);
    FixedNumber* coordinates[] = {&x, &y, &z};
    // Ties index 0 to name 2 and the first id, and so on; SetCoordinates relies on this order when
    // it marks parameters 1 to 3.
    for (int32_t i = 0; i < 3; ++i) {
        RString255 name = GetParamName(kFirstCoordinateName + i);
        SetParam(coordinates[i], name.GetBuffer(), kind_->ids[i], kFixedValue);
    }
}

FixedVector3 TCoordinateParams::GetCoordinates() const {
    FixedVector3 v;
    v.Set(x, y, z);
    return v;
}

void TCoordinateParams::CopyTo(int32_t mode, TCoordinateParams* target) {
    CopyData(mode, target);
    target->x = x;
    target->y = y;
    target->z = z;
}

void TCoordinateParams::SetCoordinates(const FixedVector3& value) {
    if (gKeyedTogether) {
        // Compares raw values exactly, so storing an equal position marks nothing.
        if (x.raw == value.x.raw && y.raw == value.y.raw && z.raw == value.z.raw) return;
        x = value.x;
        y = value.y;
        z = value.z;
        // Changing only x marks all three tracks here, whereas the separate path below marks track
        // 1 alone.
        for (int16_t n = 1; n <= 3; ++n) MarkModified(n);
        return;
    }
    FixedNumber* coordinates[] = {&x, &y, &z};
    const FixedNumber wanted[] = {value.x, value.y, value.z};
    for (int16_t i = 0; i < 3; ++i) {
        if (coordinates[i]->raw == wanted[i].raw) continue;
        *coordinates[i] = wanted[i];
        MarkModified(static_cast<int16_t>(i + 1));
    }
}

TPositionParam::TPositionParam() : TCoordinateParams(kPositionKind) {}

TScaleParam::TScaleParam() : TCoordinateParams(kScaleKind) {}
