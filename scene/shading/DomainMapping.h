#pragma once
#include <cstdint>

#include "foundation/geometry/FixedBBox.h"
#include "foundation/geometry/FixedMatrix.h"
#include "hostapi/ShadingRecords.h"

class RStream;

// How a shading domain turns the points of its object into (u, v): the object's own
// coordinates, the faces of a box (one face, or the chosen faces unfolded side by side),
// a cylinder or a sphere, each about one of the object's axes or in a free orientation.
// The mapping box is the object's bounds, which the object keeps up to date: faces and
// heights are measured from its minimum, the sphere about its centre.
//
// All arithmetic is 16.16 and wraps where it leaves that range; nothing divides by a size
// of the box, so a box read from a file or an object of no thickness never makes a
// mapping fail. Surface directions are given in the object's coordinates, also in the
// free orientation. The inverse (MapUVToRay) answers the 3D paint tools: a line from a
// point outside the mapping box whose crossing with the surface maps back to the given
// (u, v). The unfolded box picks its face by the point as it stands, so there the crossing
// has the answered face when the box is a cube centred on the origin and not turned.
class TShadingDomainMapping {
public:
    enum Kind : int32_t { kUnset = -1, kObjectUV = 0, kBox = 1, kCylindrical = 2, kSpherical = 3 };
    // Box faces, named by the outward normal; several of them make the unfolded box.
    enum Face : int16_t {
        kNoFace = -1,
        kFacePlusY = 1,
        kFacePlusZ = 2,
        kFacePlusX = 4,
        kFaceMinusY = 8,
        kFaceMinusZ = 16,
        kFaceMinusX = 32,
        kFaceOriented = 64,  // +z in the free orientation
    };
    // Axes of cylinders and spheres; any other value is the free orientation.
    enum Axis : int32_t { kAxisX = 1, kAxisY = 2, kAxisZ = 4, kAxisOriented = 64 };

    int32_t GetMappingKind() const { return kind_; }
    int32_t GetFacesOrAxis() const { return facesOrAxis_; }
    uint8_t GetBoxFlag() const { return boxFlag_; }
    void SetMapping(int32_t kind, int32_t facesOrAxis);
    void SetBoxFlag(uint8_t flag) { boxFlag_ = flag; }

    void SetMappingBox(const FixedBBox3* box) { box_ = *box; }
    void GetMappingBox(FixedBBox3* box) const { *box = box_; }
    void GetOrientation(FixedMatrix3* orientation) const { *orientation = orientation_; }
    // Each column is normalised; the inverse is kept beside it.
    void SetOrientation(const FixedMatrix3* orientation);

    // The hit's (u, v) in this mapping, its directions when the flags ask for one, and
    // the description of the UV space. Without a mapping of its own, useStored gives the
    // stored coordinates back.
    void MapPoint(ShadingHit* hit, ShadingUVInfo* info, const ShadingFlags* flags,
                  uint8_t useStored) const;
    // Origin, extent and wrapping of this mapping's UV space; -1 without a mapping.
    void GetUVSpace(ShadingUVInfo* info) const;
    // The box face for a point measured from the object's origin; kNoFace when none of
    // the unfolded faces is allowed there. Not a box: the faces-or-axis value.
    int16_t SelectBoxFace(const FixedVector3* point) const;
    // Fills origin and inner point (in the object's coordinates) of the line whose
    // crossing with the surface maps to (u, v); answers the face code the crossing must
    // have. Without a mapping the caller's two points are turned into the line instead.
    int16_t MapUVToRay(FixedNumber u, FixedNumber v, FixedVector3* origin,
                       FixedVector3* inner) const;
    bool IsOrientedOrUnfolded() const;

    // The hit's (u, v) and UV description as they arrived at the layered shading.
    void StoreCoordinates(const ShadingHit* hit, const ShadingUVInfo* info);

    // Kind, faces and box flag; CopyMappingTo adds the orientation.
    void TakeMappingSettingsFrom(const TShadingDomainMapping* source);
    void CopyMappingTo(TShadingDomainMapping* target) const;

    // The fields in the domain's tagged text: 'mapk', 'mapd', 'mapn', 'mapt'.
    void WriteMappingFields(RStream& stream) const;
    // True when the tag is one of them, which it then read.
    bool ReadMappingTag(uint32_t tag, RStream& stream);

private:
    bool IsSingleFace() const;
    void MapBox(ShadingHit* hit, const ShadingFlags* flags) const;
    void MapCylinder(ShadingHit* hit, const ShadingFlags* flags) const;
    void MapSphere(ShadingHit* hit, const ShadingFlags* flags) const;
    // The inner point of the line and its outward unit direction, in the object's
    // coordinates; the box answers the face the line must cross.
    int16_t BoxRay(FixedNumber u, FixedNumber v, FixedVector3* inner, FixedVector3* outward) const;
    void CylinderRay(FixedNumber u, FixedNumber v, FixedVector3* inner,
                     FixedVector3* outward) const;
    void SphereRay(FixedNumber u, FixedNumber v, FixedVector3* inner, FixedVector3* outward) const;

    int32_t kind_ = kUnset;
    int32_t facesOrAxis_ = kFacePlusX;
    uint8_t boxFlag_ = 1;
    FixedMatrix3 orientation_ = Identity();
    FixedMatrix3 inverseOrientation_ = Identity();
    FixedBBox3 box_ = EmptyBox();
    FixedNumber storedU_{};
    FixedNumber storedV_{};
    ShadingUVInfo storedInfo_{};

    static FixedMatrix3 Identity();
    static FixedBBox3 EmptyBox();
};

// The mapping's constants, the quotients 2.0 / 2 pi and 2.0 / pi truncated as FixedDivide
// gives them: atan2's 0 .. 2 pi times the first runs from 0 to 2.
inline constexpr FixedNumber kMappingInversePi{
    static_cast<int32_t>(int64_t{2 * 65536} * 65536 / kFixedTwoPi.raw)};
inline constexpr FixedNumber kMappingTwoOverPi{
    static_cast<int32_t>(int64_t{2 * 65536} * 65536 / kFixedPi.raw)};
