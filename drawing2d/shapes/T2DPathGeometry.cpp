// The geometry of a whole path: reversal, orientation, parallel outlines, inflections,
// small segments and the splicing of holes. The algorithms live in drawing2d/geometry/.
#include <utility>
#include <vector>

#include "drawing2d/geometry/Inflections.h"
#include "drawing2d/geometry/SegmentOffset.h"
#include "drawing2d/geometry/TurningNumber.h"
#include "drawing2d/shapes/T2DPath.h"

namespace {

// Deletes segments joined end to start, each point once.
void DeleteChain(const std::vector<T2DSegment*>& chain) {
    // A later segment's start is the end of the one before it, so only the first start is deleted
    // by itself; the loop from 1 covers controls and end.
    for (size_t i = 0; i < chain.size(); ++i) {
        T2DSegment* segment = chain[i];
        if (i == 0) delete segment->GetStart();
        for (int32_t p = 1; p < segment->PointCount(); ++p) delete segment->StoredPoint(p);
        delete segment;
    }
}

}  // namespace

void T2DPath::Reverse() {
    const int32_t count = CountSegments();
    // With an odd count the middle segment keeps its place. The next loop turns the segments
    // themselves, so A-B, B-C becomes C-B, B-A and the ends still meet.
    for (int32_t i = 1, j = count; i < j; ++i, --j) {
        void* front = segments_.At(i);
        segments_.SetAt(i, segments_.At(j));
        segments_.SetAt(j, front);
    }
    for (int32_t i = 1; i <= count; ++i) SegmentAtIndex(i)->Reverse();
    if (!closed_) {
        std::swap(startHandle_, endHandle_);
        startPoint_ = GetFirstPoint();
    }
    // Drawing runs a flagged path backward, so flipping the flag along with the order leaves the
    // drawn direction as it was.
    reversed_ = !reversed_;
    InvalidateBounds();
}

int32_t T2DPath::TurningNumber() const {
    return PathTurningNumber(*this);
}

bool T2DPath::RunsForward() const {
    const int32_t turning = TurningNumber();
    // A turning number of 0 answers false for an unflagged path and true for a reversed one.
    return reversed_ ? turning < 1 : turning > 0;
}

void T2DPath::OrientPaths(bool direction, bool reverse) {
    if (!closed_) return;
    // A turning number of 1 with direction 1 sets the flag; with reverse set, Reverse then turns
    // the segments and clears it again. A turning number of 0 counts as positive.
    reversed_ = TurningNumber() < 0 ? !direction : direction;
    if (reverse && reversed_) Reverse();
}

void T2DPath::Offset(FixedNumber distance) {
    const int32_t count = CountSegments();
    if (count == 0) return;
    if (reversed_) distance = WrapNegate(distance);
    std::vector<T2DSegment*> copies;
    // Reserving the room first means push_back cannot fail and lose a copy that is not yet in the
    // chain.
    copies.reserve(static_cast<size_t>(count));
    PointerList joined;
    try {
        for (int32_t i = 1; i <= count; ++i) {
            T2DSegment* copy =
                SegmentAtIndex(i)->OffsetCopy(SegmentBefore(i), SegmentAfter(i), distance);
            // A copy comes with its own start point. It is replaced by the previous copy's end, so
            // that consecutive segments share one object again.
            if (!copies.empty()) {
                delete copy->GetStart();
                copy->SetStart(copies.back()->GetEnd());
            }
            copies.push_back(copy);
        }
        // Still inside the try: until the list is complete the path is untouched, and a failure
        // frees the copies.
        for (T2DSegment* copy : copies) joined.Append(copy);
    } catch (...) {
        DeleteChain(copies);
        throw;
    }
    if (closed_) {
        // Closes the ring in the same way. With a single segment, front and back are the same
        // copy, whose start becomes its own end.
        delete copies.front()->GetStart();
        copies.front()->SetStart(copies.back()->GetEnd());
    }
    const uint8_t closed = closed_;
    Clear();
    closed_ = closed;
    segments_ = std::move(joined);
    UpdateEndHandles();
    InvalidateBounds();
}

void T2DPath::SplitAtInflections() {
    SplitPathAtInflections(*this);
}

void T2DPath::RemoveSmallSegments(FixedNumber fraction) {
    RemovePathSmallSegments(*this, fraction);
}

void T2DPath::SpliceHole(T2DPath* hole, int32_t holeIndex, int32_t outlineIndex) {
    T2DSegment* leaving = SegmentAtIndex(outlineIndex);
    T2DSegment* entering = hole->SegmentAtIndex(holeIndex);
    PathPoint* p = leaving->GetStart();
    PathPoint* q = entering->GetStart();
    auto* there = new T2DLineSegment(p, q);
    auto* back = new T2DLineSegment(q->Clone(), p->Clone());
    // The outline now resumes from the copy of p and the hole's last segment ends on the copy of
    // q, so each point object joins just two segments.
    leaving->SetStart(back->GetEnd());
    hole->SegmentBefore(holeIndex)->SetEnd(back->GetStart());
    int32_t at = outlineIndex - 1;
    segments_.InsertAfter(at++, there);
    const int32_t holeCount = hole->CountSegments();
    // The hole's segments are taken in ring order from holeIndex: with 4 segments and holeIndex 2
    // they go in as 2, 3, 4, 1. With outlineIndex 3 the bridge is segment 3, these are 4 to 7, and
    // the way back is 8.
    for (int32_t k = 0; k < holeCount; ++k)
        segments_.InsertAfter(at++, hole->SegmentAtIndex((holeIndex - 1 + k) % holeCount + 1));
    segments_.InsertAfter(at, back);
    // The hole must let go of its segments before it is deleted, as they now belong to this path.
    hole->segments_.RemoveRange(1, holeCount);
    delete hole;
    InvalidateBounds();
}
