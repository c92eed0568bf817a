#pragma once
#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "hostapi/GeometryRecords.h"
#include "hostapi/ShadingRecords.h"
#include "scene/masters/InstanciableBase.h"

namespace tessellation_test {

// A master whose every UV space is the one set here; it logs the indexes asked for.
class TUVSpaceMaster : public TInstanciableBase {
public:
    void GetUVSpace(int32_t index, ShadingUVInfo* out) override {
        asked.push_back(index);
        *out = space;
    }

    ShadingUVInfo space{};
    std::vector<int32_t> asked;
};

// A plane placed in space: the point (s, t) of the plane lies at origin + s u + t v.
struct Frame {
    std::array<double, 3> origin;
    std::array<double, 3> u;
    std::array<double, 3> v;

    FixedVector3 At(double s, double t) const;
    // u x v, of unit length: the side the patch normal must point to.
    std::array<double, 3> Normal() const;
};

// The twelve boundary control points in order around the patch: P0, P4, P8, P12, P13,
// P14, P15, P11, P7, P3, P2, P1. The interior points are the bilinear blend of the corners.
PatchRecord PatchFromBoundary(const std::array<FixedVector3, 12>& boundary, int16_t uvSpace = 0);

// The square of side 2.0 in the frame, counter-clockwise in (s, t), its controls on the
// ends of its edges.
PatchRecord StraightSquare(const Frame& frame);

// A jittered square of side 4.0 in the frame whose edges bend in or out by up to a sixth
// of the side at random, or one edge bent inwards by up to half the side (its neighbours
// straight): concave outlines as often as convex ones, never crossing themselves.
PatchRecord RandomPlanarPatch(std::mt19937& random, const Frame& frame);

std::vector<FacetRecord> Tessellate(const PatchRecord& patch, FixedNumber tolerance,
                                    TInstanciableBase& primitive);

std::array<double, 3> ToDoubles(const FixedVector3& p);
// Twice the area of the triangle, signed by the side of the unit normal n.
double TwiceSignedArea(const FacetRecord& triangle, const std::array<double, 3>& n);

}  // namespace tessellation_test
