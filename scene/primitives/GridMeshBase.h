#pragma once
#include <cstdint>
#include <memory>

#include "foundation/containers/SegmentedArray.h"
#include "scene/primitives/PrimBase.h"

// A primitive master that stores a rectangular grid of control points: nu x nv cells
// (patches), each su x sv point steps, with a knot (FixedNumber) at every cell boundary in
// u and in v. The grid holds (su * nu + 1) x (sv * nv + 1) points, u varying fastest: the
// point of cell (i, j) at sub-index (a, b) has the element number, from 1,
// (b + j * sv) * (su * nu + 1) + i * su + a + 1. Every point starts with its position;
// the class decides what follows (its element size) and the step, which never change.
//
// A new mesh has no points until SetGrid. The accessors check their indexes (-8): the
// extensions reach them through host callbacks.
class TGridMeshBase : public TPrimBase {
public:
    static constexpr int32_t kSegmentBytes = 32768;
    // Larger grids are refused when set or read.
    static constexpr int64_t kMaxPoints = 16'000'000;

    static constexpr uint32_t kCellsUTag = FourCharCode("nelu");
    static constexpr uint32_t kCellsVTag = FourCharCode("nelv");
    static constexpr uint32_t kStepUTag = FourCharCode("natu");
    static constexpr uint32_t kStepVTag = FourCharCode("natv");
    static constexpr uint32_t kClosedUTag = FourCharCode("cldu");
    static constexpr uint32_t kClosedVTag = FourCharCode("cldv");
    static constexpr uint32_t kComputedNormalsTag = FourCharCode("nroo");
    static constexpr uint32_t kNaturalKnotsTag = FourCharCode("uvoo");
    static constexpr uint32_t kMeshTag = FourCharCode("mesh");
    static constexpr uint32_t kPointTag = FourCharCode("mv  ");
    static constexpr uint32_t kUKnotsTag = FourCharCode("kntu");
    static constexpr uint32_t kVKnotsTag = FourCharCode("kntv");

    ~TGridMeshBase() override;

    // Frees the old grid, then makes nu x nv cells of zero points and zero knots. Negative
    // counts or more than kMaxPoints points raise -36 and keep the old grid; missing
    // memory raises -5 (knots) or -108 (points) and leaves the mesh without points. False
    // when it raised.
    bool SetGrid(int32_t nu, int32_t nv);

    int32_t GetCellsU() const { return nu_; }
    int32_t GetCellsV() const { return nv_; }
    int32_t GetStep() const { return step_; }
    bool HasPoints() const { return points_.Count() > 0; }
    int32_t CountPoints() const { return points_.Count() > 0 ? points_.Count() : 0; }

    // The point of cell (i, j) at sub-index (a, b): i <= nu, j <= nv, a and b below the
    // step, and the last boundary only with sub-index 0; -8 otherwise. Null without points.
    FixedVector3* PointAt(int32_t i, int32_t j, int32_t a, int32_t b);
    // Knot indexes run 0..nu (0..nv); -8 outside. Without knots a get answers 0 and a set
    // does nothing.
    void SetUKnot(int32_t index, FixedNumber value);
    void SetVKnot(int32_t index, FixedNumber value);
    FixedNumber GetUKnot(int32_t index);
    FixedNumber GetVKnot(int32_t index);

    bool IsClosedU() const { return closedU_ != 0; }
    bool IsClosedV() const { return closedV_ != 0; }
    void SetClosed(bool inU, bool inV) {
        closedU_ = inU ? 1 : 0;
        closedV_ = inV ? 1 : 0;
    }
    bool HasNaturalKnots() const { return naturalKnots_ != 0; }
    bool HasComputedNormals() const { return computedNormals_ != 0; }

    // Master interface.
    // A closed grid's last column (row) takes the first one's positions.
    virtual void CloseSeams();
    // Sets the natural-knots flag, then the chord-length knots in u, then in v.
    virtual void ComputeNaturalKnots();
    // One point's 'mv  ' value into the element, and from it.
    virtual void ReadPoint(RStream& stream, FixedVector3* point) = 0;
    virtual void WritePoint(RStream& stream, const FixedVector3* point) = 0;

    // u from knot 0 to knot nu, v from knot 0 to knot nv, wrapping where closed; the
    // record's other fields are left alone.
    void GetUVSpace(int32_t index, ShadingUVInfo* out) override;
    // The seams closed, then the box of every position (axes it does not reach: 0..0).
    void GetBB(FixedBBox3* box) override;

    // Persistent interface.
    void ReadFrom(RStream& stream) override;
    void ReadTag(uint32_t tag, RStream& stream) override;
    void ReadListItem(uint32_t tag, RStream& stream, PointerList* list) override;
    void WriteFields(RStream& stream) override;

protected:
    // step: points per cell in u and in v; elementSize: bytes per point.
    TGridMeshBase(int32_t step, uint16_t elementSize);

    // Unchecked: column 0..step * nu, row 0..step * nv, with points.
    FixedVector3* Point(int32_t column, int32_t row) const;
    int32_t Columns() const { return step_ * nu_ + 1; }
    int32_t Rows() const { return step_ * nv_ + 1; }
    // nu + 1 and nv + 1 knots, with points.
    const FixedNumber* UKnots() const { return uKnots_.get(); }
    const FixedNumber* VKnots() const { return vKnots_.get(); }

    void SetComputedNormals(bool computed) { computedNormals_ = computed ? 1 : 0; }
    // The primitive master's data, the grid and its flags.
    void CopyGridTo(int32_t mode, TGridMeshBase* target);

private:
    struct FreeKnots {
        void operator()(FixedNumber* knots) const;
    };
    using KnotArray = std::unique_ptr<FixedNumber[], FreeKnots>;
    static KnotArray NewKnots(int32_t count);

    void FreeGrid();
    FixedVector3* Element(int32_t index) const;
    void ReadMesh(RStream& stream);
    void ReadKnots(RStream& stream, FixedNumber* knots, int32_t count);
    // The knots of one direction: along the longest grid line of that direction.
    void ComputeKnots(bool inU);

    const int32_t step_;
    const uint16_t elementSize_;
    int32_t nu_ = 0;
    int32_t nv_ = 0;
    uint8_t closedU_ = 0;
    uint8_t closedV_ = 0;
    uint8_t computedNormals_ = 0;
    uint8_t naturalKnots_ = 0;
    SegmentedArray points_;
    KnotArray uKnots_;
    KnotArray vKnots_;

    // The block being read: the cell counts read so far, whether its 'mesh' came, and how
    // many of its points were read.
    struct BlockReading {
        int32_t nu = 0;
        int32_t nv = 0;
        bool meshRead = false;
        int32_t pointsRead = 0;
    } reading_;
};
