// The inverse of the domain mappings: which line through the object crosses its surface
// where the surface maps to a given (u, v).

#include "scene/shading/BoxFaceLayout.h"
#include "scene/shading/DomainMapping.h"
#include "scene/shading/MappingFrame.h"

using BoxFaces::Along;
using BoxFaces::Component;
using BoxFaces::FaceLayout;

namespace {

FixedVector3 Sum(const FixedVector3& a, const FixedVector3& b) {
    FixedVector3 out;
    FixedVector3Add(&out, &a, &b);
    return out;
}

FixedVector3 Difference(const FixedVector3& a, const FixedVector3& b) {
    FixedVector3 out;
    FixedVector3Subtract(&out, &a, &b);
    return out;
}

// The line from a point reach along the direction back towards the inner point. Taken
// by value: the caller's own points may be the ones replaced.
void SetLine(FixedVector3 innerPoint, FixedVector3 direction, FixedNumber reach,
             FixedVector3* origin, FixedVector3* inner) {
    FixedVector3 step;
    direction.Scaled(&step, &reach);
    *origin = Sum(innerPoint, step);
    *inner = innerPoint;
}

// Which face of the unfolded layout holds (u, v); the comparisons are strict.
int16_t UnfoldedFaceAt(FixedNumber u, FixedNumber v, const FixedVector3& size) {
    const int32_t band = WrapAdd(size.y, size.z);
    if (v.raw < size.y.raw) return TShadingDomainMapping::kFaceMinusZ;
    if (v.raw >= band) return TShadingDomainMapping::kFacePlusZ;
    if (u.raw < size.x.raw) return TShadingDomainMapping::kFaceMinusY;
    if (u.raw < WrapAdd(size.x, size.y)) return TShadingDomainMapping::kFacePlusX;
    if (u.raw < WrapAdd(WrapShiftLeft(size.x, 1), size.y)) return TShadingDomainMapping::kFacePlusY;
    return TShadingDomainMapping::kFaceMinusX;
}

}  // namespace

int16_t TShadingDomainMapping::MapUVToRay(FixedNumber u, FixedNumber v, FixedVector3* origin,
                                          FixedVector3* inner) const {
    FixedNumber largest;
    box_.GetLargestSide(&largest);
    FixedNumber reach = WrapShiftLeft(largest, 1);
    FixedVector3 innerPoint;
    FixedVector3 outward;
    int16_t face = static_cast<int16_t>(facesOrAxis_);
    switch (kind_) {
        case kBox:
            face = BoxRay(u, v, &innerPoint, &outward);
            break;
        case kCylindrical:
            CylinderRay(u, v, &innerPoint, &outward);
            break;
        case kSpherical:
            SphereRay(u, v, &innerPoint, &outward);
            break;
        default:
            // No mapping of its own: the line beyond the caller's inner point, back
            // towards its origin.
            SetLine(*origin, Difference(*inner, *origin), reach, origin, inner);
            return face;
    }
    // Twice the largest side beyond the inner point's distance from the centre puts the
    // origin outside the mapping box, however small the box.
    FixedVector3 centre;
    box_.GetCenter(&centre);
    FixedNumber fromCentre;
    Difference(innerPoint, centre).Length(&fromCentre);
    SetLine(innerPoint, outward, WrapAdd(reach, fromCentre), origin, inner);
    return face;
}

int16_t TShadingDomainMapping::BoxRay(FixedNumber u, FixedNumber v, FixedVector3* inner,
                                      FixedVector3* outward) const {
    FixedVector3 size;
    box_.GetSize(&size);
    const bool single = IsSingleFace();
    const FaceLayout* face =
        single ? BoxFaces::Find(BoxFaces::kSingleFaces, facesOrAxis_)
               : BoxFaces::Find(BoxFaces::kUnfoldedFaces, UnfoldedFaceAt(u, v, size));
    // Halfway in along the normal, the face coordinates on the other two axes.
    FixedVector3 offset;
    Component(offset, face->normal.axis) = Component(size, face->normal.axis) >> 1;
    Component(offset, face->u.axis) =
        Along(face->u, WrapSubtract(u, BoxFaces::Start(face->uStart, size)), size);
    Component(offset, face->v.axis) =
        Along(face->v, WrapSubtract(v, BoxFaces::Start(face->vStart, size)), size);
    *outward = BoxFaces::UnitAlong(face->normal);
    if (single && facesOrAxis_ != kFaceOriented) {
        *inner = Sum(offset, box_.min);
        return face->face;
    }
    // The free orientation measures the turned point from the box minimum; the unfolded
    // box turns the offset from it.
    const MappingFrame frame(kAxisOriented);
    *inner = single ? frame.ToObject(Sum(offset, box_.min), inverseOrientation_)
                    : Sum(box_.min, frame.ToObject(offset, inverseOrientation_));
    *outward = frame.ToObject(*outward, inverseOrientation_);
    return face->face;
}

void TShadingDomainMapping::CylinderRay(FixedNumber u, FixedNumber v, FixedVector3* inner,
                                        FixedVector3* outward) const {
    const MappingFrame frame(facesOrAxis_);
    FixedNumber theta;
    FixedDivide(&theta, &u, &kMappingInversePi);
    FixedNumber sn;
    FixedNumber cs;
    theta.GetSinCos(&sn, &cs);
    // On the axis the forward mapping turns about, at the height it measures.
    const FixedNumber height = WrapAdd(Component(box_.min, frame.axis), v);
    *inner = frame.ToObject({kFixedZero, kFixedZero, height}, inverseOrientation_);
    *outward = frame.ToObject({cs, sn, kFixedZero}, inverseOrientation_);
}

void TShadingDomainMapping::SphereRay(FixedNumber u, FixedNumber v, FixedVector3* inner,
                                      FixedVector3* outward) const {
    const MappingFrame frame(facesOrAxis_);
    FixedNumber theta;
    FixedDivide(&theta, &u, &kMappingInversePi);
    FixedNumber elevation = WrapSubtract(v, kFixedOne);
    FixedNumber phi;
    FixedDivide(&phi, &elevation, &kMappingTwoOverPi);
    FixedNumber sinTheta;
    FixedNumber cosTheta;
    theta.GetSinCos(&sinTheta, &cosTheta);
    FixedNumber sinPhi;
    FixedNumber cosPhi;
    phi.GetSinCos(&sinPhi, &cosPhi);
    box_.GetCenter(inner);
    *outward =
        frame.ToObject({FixedProduct(cosTheta, cosPhi), FixedProduct(sinTheta, cosPhi), sinPhi},
                       inverseOrientation_);
}
