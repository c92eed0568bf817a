/*
 * Builds, indexes, measures and copies a grid of points held in memory segments, with one array of
 * knots per direction. SetGrid and CopyGridTo first empty the mesh they fill, build the knots in
 * local arrays, and store the cell counts and knots last, once the points exist. Cell counts above
 * zero therefore go with points and both knot arrays. Element turns a running number into a
 * segment address, and Point and PointAt build on it. Computing natural knots and the bounding box
 * both walk the stored positions.
 */
#include "scene/primitives/GridMeshBase.h"

#include <cstring>
#include <optional>

#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"
#include "scene/primitives/UVSpaceRecord.h"

namespace {

FixedNumber Distance(const FixedVector3* a, const FixedVector3* b) {
    FixedVector3 d;
    FixedVector3Subtract(&d, b, a);
    FixedNumber length;
    return *d.Length(&length);
}

// The failure that ended the points' allocation; -108 when it ended short without one.
void RaiseAgain(const std::optional<CaughtFailure>& failure) {
    if (failure)
        RaiseFailure(failure->code, failure->message);
    else
        RaiseFailure(kFailOutOfMemory, 0);
}

}  // namespace

void TGridMeshBase::FreeKnots::operator()(FixedNumber* knots) const {
    FreeMemory(knots);
}

// The array comes cleared, so new knots are zero, and FreeKnots returns it through FreeMemory.
// Callers test the result for null before they use it.
TGridMeshBase::KnotArray TGridMeshBase::NewKnots(int32_t count) {
    KnotArray knots(static_cast<FixedNumber*>(AllocateClearedArray(count, sizeof(FixedNumber))));
    if (knots == nullptr) RaiseFailure(kFailNullObject, 0);
    return knots;
}

// elementSize must leave room for a FixedVector3, since each element is addressed as one.
TGridMeshBase::TGridMeshBase(int32_t step, uint16_t elementSize)
    : step_(step), elementSize_(elementSize), points_(elementSize, kSegmentBytes) {}

TGridMeshBase::~TGridMeshBase() = default;

// The closed, computed-normals and natural-knots flags survive. With zero cells, Columns() and
// Rows() answer 1, so HasPoints is the test for an empty mesh.
void TGridMeshBase::FreeGrid() {
    points_.Reset();
    uKnots_.reset();
    vKnots_.reset();
    nu_ = 0;
    nv_ = 0;
}

// Pointers from PointAt do not outlive a successful call. With a step of 3, 2 x 1 cells make 7 x 4
// = 28 points, 3 u knots and 2 v knots; 0 x 0 cells still make one point.
bool TGridMeshBase::SetGrid(int32_t nu, int32_t nv) {
    const int64_t columns = int64_t{step_} * nu + 1;
    const int64_t rows = int64_t{step_} * nv + 1;
    // Each side is checked before the multiplication, so the product of two sides of at most
    // 16,000,000 fits in 64 bits.
    if (nu < 0 || nv < 0 || columns > kMaxPoints || rows > kMaxPoints ||
        columns * rows > kMaxPoints) {
        RaiseFailure(kFailIO, 0);
        return false;
    }
    // The old grid goes before anything new is allocated, so the two never take memory together; a
    // later failure cannot bring it back.
    FreeGrid();
    KnotArray uKnots = NewKnots(nu + 1);
    KnotArray vKnots = uKnots != nullptr ? NewKnots(nv + 1) : nullptr;
    if (vKnots == nullptr) return false;
    const auto count = static_cast<int32_t>(columns * rows);
    std::optional<CaughtFailure> failure = CatchFailure([&] { points_.SetCount(count, true); });
    if (failure || points_.Count() != count) {
        points_.Reset();
        RaiseAgain(failure);
        return false;
    }
    // Elements are contiguous only within a segment, so each segment is cleared by itself,
    // including the bytes after each position.
    for (int32_t s = 1; s <= points_.SegmentCount(); ++s) {
        ElementArray* segment = points_.Segment(s);
        if (segment->Count() > 0)
            std::memset(segment->At(1), 0, size_t{segment->Stride()} * segment->Count());
    }
    nu_ = nu;
    nv_ = nv;
    uKnots_ = std::move(uKnots);
    vKnots_ = std::move(vKnots);
    return true;
}

// The index runs from 0, while segments and their elements count from 1: with 100 elements per
// segment, index 250 is element 51 of segment 3.
FixedVector3* TGridMeshBase::Element(int32_t index) const {
    const int32_t perSegment = points_.ElementsPerSegment();
    return static_cast<FixedVector3*>(
        points_.Segment(index / perSegment + 1)->At(index % perSegment + 1));
}

FixedVector3* TGridMeshBase::Point(int32_t column, int32_t row) const {
    return Element(row * Columns() + column);
}

FixedVector3* TGridMeshBase::PointAt(int32_t i, int32_t j, int32_t a, int32_t b) {
    // The last boundary has no cell after it, so i == nu_ allows only a == 0, and likewise in v.
    // With a step of 3 and nu_ = 2, (1, 1, 2, 0) is column 5, row 3, index 26.
    const bool inside = i >= 0 && i <= nu_ && j >= 0 && j <= nv_ && a >= 0 && a < step_ && b >= 0 &&
                        b < step_ && (i < nu_ || a == 0) && (j < nv_ || b == 0);
    if (!inside) {
        RaiseFailure(kFailBadIndex, 0);
        return nullptr;
    }
    return HasPoints() ? Point(i * step_ + a, j * step_ + b) : nullptr;
}

namespace {

// A knot of the array, checked against its last index; none without an array.
FixedNumber* KnotSlot(FixedNumber* knots, int32_t last, int32_t index) {
    // A mesh without knots has a last index of 0, so index 0 passes here and gets null, while
    // other indexes raise.
    if (index < 0 || index > last) {
        RaiseFailure(kFailBadIndex, 0);
        return nullptr;
    }
    return knots != nullptr ? &knots[index] : nullptr;
}

}  // namespace

void TGridMeshBase::SetUKnot(int32_t index, FixedNumber value) {
    if (FixedNumber* knot = KnotSlot(uKnots_.get(), nu_, index)) *knot = value;
}

void TGridMeshBase::SetVKnot(int32_t index, FixedNumber value) {
    if (FixedNumber* knot = KnotSlot(vKnots_.get(), nv_, index)) *knot = value;
}

FixedNumber TGridMeshBase::GetUKnot(int32_t index) {
    const FixedNumber* knot = KnotSlot(uKnots_.get(), nu_, index);
    return knot != nullptr ? *knot : kFixedZero;
}

FixedNumber TGridMeshBase::GetVKnot(int32_t index) {
    const FixedNumber* knot = KnotSlot(vKnots_.get(), nv_, index);
    return knot != nullptr ? *knot : kFixedZero;
}

// Only the FixedVector3 at the start of each element is copied; any data after it keeps its own
// values on both sides of the seam.
void TGridMeshBase::CloseSeams() {
    if (!HasPoints()) return;
    if (closedU_ != 0)
        for (int32_t row = 0; row < Rows(); ++row) *Point(Columns() - 1, row) = *Point(0, row);
    if (closedV_ != 0)
        for (int32_t column = 0; column < Columns(); ++column)
            *Point(column, Rows() - 1) = *Point(column, 0);
}

void TGridMeshBase::ComputeNaturalKnots() {
    // Set before the test for points, so an empty mesh keeps the flag too.
    naturalKnots_ = 1;
    if (!HasPoints()) return;
    ComputeKnots(true);
    ComputeKnots(false);
}

// One grid line gives the knots for all lines of its direction. On equal lengths the first line
// wins.
void TGridMeshBase::ComputeKnots(bool inU) {
    const int32_t lines = inU ? Rows() : Columns();
    const int32_t length = inU ? Columns() : Rows();
    auto at = [&](int32_t line, int32_t k) { return inU ? Point(k, line) : Point(line, k); };
    // The sums are compared whole; the knots wrap as the walk's fixed-point sums do.
    int32_t longest = 0;
    int64_t longestSum = -1;
    for (int32_t line = 0; line < lines; ++line) {
        int64_t sum = 0;
        for (int32_t k = 0; k + 1 < length; ++k) sum += Distance(at(line, k), at(line, k + 1));
        if (sum > longestSum) {
            longestSum = sum;
            longest = line;
        }
    }
    FixedNumber* knots = inU ? uKnots_.get() : vKnots_.get();
    int32_t walked = 0;
    for (int32_t k = 0; k < length; ++k) {
        // The last k is a multiple of the step, so the final knot is written too. With a step of 3
        // and points 1.0 apart, k = 0, 3 and 6 give knots 0, 3.0 and 6.0.
        if (k % step_ == 0) knots[k / step_] = walked;
        if (k + 1 < length) walked = WrapAdd(walked, Distance(at(longest, k), at(longest, k + 1)));
    }
}

void TGridMeshBase::GetUVSpace(int32_t, ShadingUVInfo* out) {
    // Starts from the caller's record so that fields not set below come back as they were.
    UVSpaceInfo info = ToUVSpaceInfo(*out);
    info.min.Set(GetUKnot(0), GetVKnot(0));
    info.max.Set(GetUKnot(nu_), GetVKnot(nv_));
    info.wrapU = closedU_;
    info.wrapV = closedV_;
    *out = ToShadingUVInfo(info);
}

void TGridMeshBase::GetBB(FixedBBox3* box) {
    box->SetEmpty();
    // This changes stored points: seam positions are overwritten before they are measured, so
    // stale ones cannot stretch the box.
    CloseSeams();
    SegmentedArrayIterator points(&points_);
    for (void* point = points.First(); point != nullptr; point = points.Next())
        box->ExtendToPoint(static_cast<const FixedVector3*>(point));
    box->ClearInvertedAxes();
}

// The target must be another mesh, since its grid is freed before this one is read, and must have
// the same step, which is not copied and gives the cell counts their meaning.
void TGridMeshBase::CopyGridTo(int32_t mode, TGridMeshBase* target) {
    CopyTo(mode, target);
    target->FreeGrid();
    target->closedU_ = closedU_;
    target->closedV_ = closedV_;
    target->computedNormals_ = computedNormals_;
    target->naturalKnots_ = naturalKnots_;
    // An empty source leaves the target empty, with the flags already taken over.
    if (!HasPoints()) return;
    KnotArray uKnots = NewKnots(nu_ + 1);
    KnotArray vKnots = uKnots != nullptr ? NewKnots(nv_ + 1) : nullptr;
    if (vKnots == nullptr) return;
    std::memcpy(uKnots.get(), uKnots_.get(), sizeof(FixedNumber) * (nu_ + 1));
    std::memcpy(vKnots.get(), vKnots_.get(), sizeof(FixedNumber) * (nv_ + 1));
    std::optional<CaughtFailure> failure = CatchFailure([&] { points_.CopyTo(&target->points_); });
    // A count that differs is treated as a failure, so the target never keeps part of the points;
    // its cell counts are still zero here.
    if (failure || target->points_.Count() != points_.Count()) {
        target->points_.Reset();
        RaiseAgain(failure);
        return;
    }
    target->nu_ = nu_;
    target->nv_ = nv_;
    target->uKnots_ = std::move(uKnots);
    target->vKnots_ = std::move(vKnots);
}
