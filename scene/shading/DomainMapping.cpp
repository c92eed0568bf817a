/*
 * Turns a hit position into (u, v) for box, cylindrical and spherical mappings, and describes the
 * UV space those coordinates lie in. MapPoint picks the mapping by kind, lets it fill the hit,
 * then has GetUVSpace fill the matching extents; with no mapping it can hand back coordinates
 * saved earlier by StoreCoordinates. The box, the orientation and its inverse are shared state:
 * the orientation takes positions into the mapping's frame and the inverse brings the u and v
 * directions back. Box, orientation and kind must therefore be set before a point is mapped.
 */
#include "scene/shading/DomainMapping.h"

#include <cstdlib>

#include "foundation/failure/Failure.h"
#include "foundation/failure/FailureCodes.h"
#include "scene/shading/BoxFaceLayout.h"
#include "scene/shading/MappingFrame.h"

using BoxFaces::Along;
using BoxFaces::Component;
using BoxFaces::FaceLayout;

namespace {

constexpr FixedNumber kThreeHalvesPi{kFixedPi.raw + kFixedHalfPi.raw};

// The faces of each axis for the unfolded box; +z also stands for the free orientation.
struct AxisFaces {
    // Bits that allow the positive side; it differs from the face reported only on z, where 2 or
    // 64 gives face 2.
    int32_t positiveMask;
    int16_t positive;
    int16_t negative;
};
// Indexed by axis number, x, y, z; the face bits must agree with the normals in BoxFaceLayout.h.
constexpr AxisFaces kAxisFaces[] = {{4, 4, 32}, {1, 1, 8}, {2 | 64, 2, 16}};

// True for exactly one bit from 1 to 64. Zero and combinations such as 63 (all six sides) mean an
// unfolded box.
bool IsOneFace(int32_t faces) {
    return faces == 1 || faces == 2 || faces == 4 || faces == 8 || faces == 16 || faces == 32 ||
           faces == 64;
}

bool WantsDirections(const ShadingFlags* flags) {
    return flags->needsUDirection != 0 || flags->needsVDirection != 0;
}

FixedVector3 Difference(const FixedVector3& a, const FixedVector3& b) {
    FixedVector3 out;
    FixedVector3Subtract(&out, &a, &b);
    return out;
}

// The angle in half turns, matching the u extent of 2.0: a quarter turn gives 0.5 and three
// quarters give 1.5.
FixedNumber Angle(FixedNumber y, FixedNumber x) {
    return FixedProduct(FixedAtan2(y, x), kMappingInversePi);
}

}  // namespace

FixedMatrix3 TShadingDomainMapping::Identity() {
    FixedMatrix3 m;
    m.SetIdentity();
    return m;
}

FixedBBox3 TShadingDomainMapping::EmptyBox() {
    FixedBBox3 box;
    box.SetEmpty();
    return box;
}

void TShadingDomainMapping::SetMapping(int32_t kind, int32_t facesOrAxis) {
    kind_ = kind;
    facesOrAxis_ = facesOrAxis;
}

void TShadingDomainMapping::SetOrientation(const FixedMatrix3* orientation) {
    FixedVector3 columns[3];
    orientation->GetColumns(&columns[0], &columns[1], &columns[2]);
    // Unit columns keep any scale in the given matrix from stretching the coordinates. The inverse
    // is taken from the normalised matrix, so that the stored pair belongs together.
    for (FixedVector3& column : columns) column.NormalizeInPlace();
    FixedMatrix3 normalised;
    normalised.SetColumns(&columns[0], &columns[1], &columns[2]);
    FixedMatrix3 inverse;
    bool ok = false;
    normalised.Inverted(&inverse, &ok);
    orientation_ = normalised;
    inverseOrientation_ = inverse;
}

bool TShadingDomainMapping::IsSingleFace() const {
    return IsOneFace(facesOrAxis_);
}

bool TShadingDomainMapping::IsOrientedOrUnfolded() const {
    if (kind_ == kCylindrical || kind_ == kSpherical) return facesOrAxis_ == kAxisOriented;
    // For a box these are the cases in which MapBox applies orientation_.
    return kind_ == kBox && (facesOrAxis_ == kFaceOriented || !IsSingleFace());
}

void TShadingDomainMapping::StoreCoordinates(const ShadingHit* hit, const ShadingUVInfo* info) {
    // MapPoint returns these values when there is no mapping and its useStored argument is
    // nonzero.
    storedU_ = hit->u;
    storedV_ = hit->v;
    storedInfo_ = *info;
}

void TShadingDomainMapping::TakeMappingSettingsFrom(const TShadingDomainMapping* source) {
    kind_ = source->kind_;
    facesOrAxis_ = source->facesOrAxis_;
    boxFlag_ = source->boxFlag_;
}

void TShadingDomainMapping::CopyMappingTo(TShadingDomainMapping* target) const {
    target->TakeMappingSettingsFrom(this);
    // Beyond the settings only the orientation pair is copied; the target keeps its own box and
    // stored coordinates.
    target->orientation_ = orientation_;
    target->inverseOrientation_ = inverseOrientation_;
}

int16_t TShadingDomainMapping::SelectBoxFace(const FixedVector3* point) const {
    if (kind_ != kBox || IsSingleFace()) return static_cast<int16_t>(facesOrAxis_);
    // The axis farthest out wins among those whose face is allowed; ties go to the later
    // axis.
    int64_t best = 0;
    // Stays kNoFace when each coordinate is zero or points to a side that is not allowed.
    int16_t face = kNoFace;
    for (int32_t axis = 0; axis < 3; ++axis) {
        // Widened to 64 bits so that the absolute value of the most negative raw number does not
        // overflow.
        const int64_t c = Component(*point, axis).raw;
        const AxisFaces& faces = kAxisFaces[axis];
        // With all six sides allowed, (3, -3, 1) first takes face 4 with best 3, then the tie on y
        // moves it to face 8, and z is too small to change that.
        if (c == 0 || std::llabs(c) < best) continue;
        if (c > 0 && (facesOrAxis_ & faces.positiveMask) != 0) {
            face = faces.positive;
        } else if (c < 0 && (facesOrAxis_ & faces.negative) != 0) {
            face = faces.negative;
        } else {
            // A forbidden side leaves best alone, so a nearer axis can still win: (5, 2, 0)
            // without bit 4 gives face 1.
            continue;
        }
        best = std::llabs(c);
    }
    return face;
}

void TShadingDomainMapping::GetUVSpace(ShadingUVInfo* info) const {
    FixedVector3 size;
    box_.GetSize(&size);
    FixedNumber uExtent = 2 * kFixedOne;
    FixedNumber vExtent = 2 * kFixedOne;
    switch (kind_) {
        case kBox:
            if (IsSingleFace()) {
                // The table has an entry for each value that IsSingleFace accepts, so the result
                // is used without a null test. A face added to one must be added to the other.
                const FaceLayout* face = BoxFaces::Find(BoxFaces::kSingleFaces, facesOrAxis_);
                uExtent = Component(size, face->u.axis);
                vExtent = Component(size, face->v.axis);
            } else {
                // Four side faces go round the box and two y depths stand above and below them. A
                // box of 4 by 2 by 3 gives u = 2 * (4 + 2) = 12 and v = 3 + 2 * 2 = 7.
                uExtent = WrapShiftLeft(WrapAdd(size.x, size.y), 1);
                vExtent = WrapAdd(size.z, WrapShiftLeft(size.y, 1));
            }
            break;
        case kCylindrical:
            // Here v is a length along the cylinder's axis, while u keeps the extent of 2.0 for a
            // full turn.
            vExtent = Component(size, MappingFrame(facesOrAxis_).axis);
            break;
        case kSpherical:
            break;
        default:
            // A silent cancel would hide a caller that asks without a mapping.
            RaiseFailure(kFailGeneral, 0);
            return;
    }
    info->uOrigin = kFixedZero;
    info->vOrigin = kFixedZero;
    info->uExtent = uExtent;
    info->vExtent = vExtent;
    // Cylinder and sphere close on themselves in u; v has ends in each mapping.
    info->uWraps = kind_ == kBox ? 0 : 1;
    info->vWraps = 0;
}

void TShadingDomainMapping::MapPoint(ShadingHit* hit, ShadingUVInfo* info,
                                     const ShadingFlags* flags, uint8_t useStored) const {
    switch (kind_) {
        case kBox:
            MapBox(hit, flags);
            break;
        case kCylindrical:
            MapCylinder(hit, flags);
            break;
        case kSpherical:
            MapSphere(hit, flags);
            break;
        default:
            // Without a mapping and without useStored, both the hit and the record stay as the
            // caller passed them.
            if (useStored != 0) {
                hit->u = storedU_;
                hit->v = storedV_;
                *info = storedInfo_;
            }
            return;
    }
    hit->uvSpace = 0;
    // Only origins, extents and wraps are set; the record's other fields keep their former
    // contents.
    GetUVSpace(info);
}

void TShadingDomainMapping::MapBox(ShadingHit* hit, const ShadingFlags* flags) const {
    const FixedVector3& p = hit->position;
    FixedVector3 size;
    box_.GetSize(&size);
    const FixedVector3 q = Difference(p, box_.min);
    const FaceLayout* face = nullptr;
    FixedVector3 offset;  // from the box minimum, in the face's frame
    bool oriented = true;
    if (!IsSingleFace()) {
        face = BoxFaces::Find(BoxFaces::kUnfoldedFaces, SelectBoxFace(&p));
        // The offset from the box minimum is turned here, whereas the free single face below turns
        // the position first and subtracts the minimum afterwards. The two orders give different
        // results once the orientation is not the identity.
        FixedMatrix3MultiplyVector(&offset, &orientation_, &q);
    } else if (facesOrAxis_ == kFaceOriented) {
        face = BoxFaces::Find(BoxFaces::kSingleFaces, kFaceOriented);
        FixedMatrix3MultiplyVector(&offset, &orientation_, &p);
        offset.SubtractInPlace(&box_.min);
    } else {
        face = BoxFaces::Find(BoxFaces::kSingleFaces, facesOrAxis_);
        offset = q;
        oriented = false;
    }
    // Only an unfolded box gets here, when no allowed side fits the point. Both coordinates get
    // the lowest fixed value as a mark, and the directions are left unset.
    if (face == nullptr) {
        hit->u = kFixedMin;
        hit->v = kFixedMin;
        return;
    }
    // For a box of 4 by 2 by 3 and offset (1, 2, 1) on the +y face, u runs against x: (4 - 1) + (4
    // + 2) = 9, and v = 1 + 2 = 3.
    hit->u = WrapAdd(Along(face->u, Component(offset, face->u.axis), size),
                     BoxFaces::Start(face->uStart, size));
    hit->v = WrapAdd(Along(face->v, Component(offset, face->v.axis), size),
                     BoxFaces::Start(face->vStart, size));
    if (!WantsDirections(flags)) return;
    // Must follow the branch taken above: coordinates turned by orientation_ need directions from
    // the oriented frame, and a plain face does not.
    const MappingFrame frame(oriented ? kAxisOriented : kAxisZ);
    hit->uDirection = frame.ToObject(BoxFaces::UnitAlong(face->u), inverseOrientation_);
    hit->vDirection = frame.ToObject(BoxFaces::UnitAlong(face->v), inverseOrientation_);
}

void TShadingDomainMapping::MapCylinder(ShadingHit* hit, const ShadingFlags* flags) const {
    const MappingFrame frame(facesOrAxis_);
    const FixedVector3 r = frame.FromObject(hit->position, orientation_);
    const FixedNumber x = r.x;
    const FixedNumber y = r.y;
    hit->u = Angle(y, x);
    // Height is counted from the box minimum on the frame's axis, so it starts at 0 and fits the
    // extent from GetUVSpace.
    hit->v = WrapSubtract(r.z, Component(box_.min, frame.axis));
    if (!WantsDirections(flags)) return;
    // The tangent of the circle through the point, as long as the radius and not normalised: at
    // (2, 0) it is (0, 2, 0).
    hit->uDirection = frame.ToObject({WrapNegate(y), x, kFixedZero}, inverseOrientation_);
    hit->vDirection = frame.ToObject({kFixedZero, kFixedZero, kFixedOne}, inverseOrientation_);
}

void TShadingDomainMapping::MapSphere(ShadingHit* hit, const ShadingFlags* flags) const {
    FixedVector3 centre;
    box_.GetCenter(&centre);
    const MappingFrame frame(facesOrAxis_);
    // The centre is subtracted before the frame is applied, so an orientation turns the sphere
    // about the middle of its box.
    const FixedVector3 d = frame.FromObject(Difference(hit->position, centre), orientation_);
    const FixedNumber a = d.x;
    const FixedNumber b = d.y;
    const FixedNumber c = d.z;
    hit->u = Angle(b, a);
    // The point projected onto the equator plane; its length r is the distance from the polar
    // axis.
    const FixedVector3 flat{a, b, kFixedZero};
    FixedNumber r;
    flat.Length(&r);
    // Elevation -pi/2 .. pi/2 as 0 .. pi: atan2 gives 3pi/2 .. 2pi below the equator.
    FixedNumber e = FixedAtan2(c, r);
    // For c = -1 and r = 1, atan2 gives 7pi/4, and taking off 3pi/2 leaves pi/4, so v is 0.5. The
    // equator comes out at v = 1 and the upper pole at 2.
    e = e.raw > kFixedPi.raw ? WrapSubtract(e, kThreeHalvesPi) : WrapAdd(e, kFixedHalfPi);
    hit->v = FixedProduct(e, kMappingTwoOverPi);
    if (!WantsDirections(flags)) return;
    FixedNumber length;
    FixedVector3 unit;
    flat.Normalized(&length, &unit);
    // Towards the pole: up by r, inwards by c.
    const FixedVector3 up{WrapNegate(FixedProduct(c, unit.x)), WrapNegate(FixedProduct(c, unit.y)),
                          r};
    // Its length is r, so it shrinks to zero at the poles, where u has no direction.
    hit->uDirection = frame.ToObject({WrapNegate(b), a, kFixedZero}, inverseOrientation_);
    hit->vDirection = frame.ToObject(up, inverseOrientation_);
}
