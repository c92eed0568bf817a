// Union, intersection and subtraction of banded regions: one pass over the bands of
// both operands, a handler per pair of bands, and a merge of each new band with the one
// above it, so that the result comes out in its canonical form.
#include <algorithm>
#include <climits>

#include "foundation/geometry/RegionData.h"
#include "foundation/geometry/RegionStorage.h"
#include "foundation/memory/Memory.h"

namespace {

// The result of a merge while it is built. It owns its block until HandTo gives it to
// the result region, so a raise in the middle of a merge leaves the result untouched
// and frees the block.
class BandBuilder {
public:
    // The allocation may answer null; Failed reports that, and the merge must not be started then.
    explicit BandBuilder(int32_t capacity)
        : rects_(AllocateRegionArray(capacity)), capacity_(capacity) {}
    ~BandBuilder() {
        if (rects_ != nullptr) FreeMemory(rects_);
    }
    BandBuilder(const BandBuilder&) = delete;
    BandBuilder& operator=(const BandBuilder&) = delete;

    bool Failed() const { return rects_ == nullptr || failed_; }
    int32_t Count() const { return count_; }
    // Needs a Count above 0. A later Add may move the block, so the reference must not be kept
    // across one.
    ShortRect& Last() { return rects_[count_ - 1]; }

    // Adds nothing once the block could not grow; HandTo then reports the failure.
    void Add(int16_t top, int16_t left, int16_t bottom, int16_t right) {
        // Grows while one place is still free: with a capacity of 4, three rectangles fit and the
        // fourth doubles the block to 8 before it is written.
        if (count_ >= capacity_ - 1 && !Grow()) return;
        rects_[count_++] = {top, left, bottom, right};
    }

    // Lowers count_ by one band when the merge takes place, so later rectangles follow the merged
    // list directly.
    int32_t Coalesce(int32_t prevStart, int32_t curStart) {
        return RegionDataCoalesce(rects_, &count_, prevStart, curStart);
    }

    void HandTo(RegionData* out);

private:
    bool Grow();

    ShortRect* rects_;
    int32_t count_ = 0;
    int32_t capacity_;
    // Stays set after the first failed growth, so that a later Add cannot succeed and leave a list
    // with a gap in it.
    bool failed_ = false;
};

bool BandBuilder::Grow() {
    if (failed_) return false;
    void* larger = nullptr;
    // Doubling a larger capacity would overflow int32_t; that case ends as a failure, like a
    // refused allocation.
    if (capacity_ <= INT32_MAX / 2) {
        larger = ResizeMemory(rects_, static_cast<size_t>(capacity_) * 2 * sizeof(ShortRect));
    }
    // rects_ keeps the old block for the destructor to free, which relies on ResizeMemory leaving
    // the block alone when it answers null.
    if (larger == nullptr) {
        failed_ = true;
        return false;
    }
    rects_ = static_cast<ShortRect*>(larger);
    capacity_ *= 2;
    return true;
}

// Hands the block over, shrunk when less than half of it is used; no rectangle or one
// goes into the record's own slot.
void BandBuilder::HandTo(RegionData* out) {
    if (Failed()) {
        RegionDataMakeBroken(out);
        return;
    }
    // The block is not handed over here: rects_ stays set, and the destructor frees it once the
    // one rectangle has been copied to the slot.
    if (count_ <= 1) {
        RegionDataInstallArray(out, nullptr, 1, count_);
        if (count_ == 1) out->slot = rects_[0];
        return;
    }
    // With a capacity of 16, seven rectangles shrink the block and eight leave it as it is. When
    // shrinking is refused, the larger block is handed over instead.
    if (count_ < capacity_ / 2) {
        void* smaller = ResizeMemory(rects_, static_cast<size_t>(count_) * sizeof(ShortRect));
        if (smaller != nullptr) {
            rects_ = static_cast<ShortRect*>(smaller);
            capacity_ = count_;
        }
    }
    RegionDataInstallArray(out, rects_, capacity_, count_);
    // The region owns the block now; without this the destructor would free it under the region.
    rects_ = nullptr;
}

using OverlapHandler = void (*)(BandBuilder& result, const ShortRect* r1, const ShortRect* end1,
                                const ShortRect* r2, const ShortRect* end2, int16_t top,
                                int16_t bottom);
using NonOverlapHandler = void (*)(BandBuilder& result, const ShortRect* r, const ShortRect* end,
                                   int16_t top, int16_t bottom);

// Answers the first rectangle after the band. band must not be end, because the search begins one
// past it.
const ShortRect* BandEnd(const ShortRect* band, const ShortRect* end) {
    const ShortRect* next = band + 1;
    while (next != end && next->top == band->top) ++next;
    return next;
}

// Sweeps both bands from the left, adds what the two current spans share and steps past the one
// that ends first. Spans 0 to 10 and 5 to 20 give 5 to 10, and then the first band moves on, since
// the second span may still meet its next one. When both end at the same column, both move on.
void RegionIntersectBands(BandBuilder& result, const ShortRect* r1, const ShortRect* end1,
                          const ShortRect* r2, const ShortRect* end2, int16_t top, int16_t bottom) {
    while (r1 != end1 && r2 != end2) {
        const int16_t left = std::max(r1->left, r2->left);
        const int16_t right = std::min(r1->right, r2->right);
        if (left < right) result.Add(top, left, bottom, right);
        const int16_t end = right;
        if (r1->right == end) ++r1;
        if (r2->right == end) ++r2;
    }
}

// Takes the spans of both bands in order of their left edges and widens the last result span as
// long as the next one starts at or before its right edge. Touching spans join too: 0 to 5 and 5
// to 9 become 0 to 9, which keeps the strict gap between spans of a band.
void RegionUnionOverlap(BandBuilder& result, const ShortRect* r1, const ShortRect* end1,
                        const ShortRect* r2, const ShortRect* end2, int16_t top, int16_t bottom) {
    // Only spans added by this call may be widened; the rectangle before bandStart belongs to a
    // band higher up.
    const int32_t bandStart = result.Count();
    auto take = [&](const ShortRect& span) {
        if (result.Count() > bandStart && result.Last().right >= span.left) {
            result.Last().right = std::max(result.Last().right, span.right);
        } else {
            result.Add(top, span.left, bottom, span.right);
        }
    };
    while (r1 != end1 && r2 != end2) take(r1->left < r2->left ? *r1++ : *r2++);
    while (r1 != end1) take(*r1++);
    while (r2 != end2) take(*r2++);
}

// Copies the band's spans between top and bottom: the non-overlap handler of union for
// both operands and of subtraction for the first.
void RegionUnionNonOverlap(BandBuilder& result, const ShortRect* r, const ShortRect* end,
                           int16_t top, int16_t bottom) {
    for (; r != end; ++r) result.Add(top, r->left, bottom, r->right);
}

constexpr NonOverlapHandler RegionSubtractNonOverlap = RegionUnionNonOverlap;

// For each span of the first band, adds what the spans of the second leave of it; left
// is the cursor along the span.
void RegionSubtractOverlap(BandBuilder& result, const ShortRect* r1, const ShortRect* end1,
                           const ShortRect* r2, const ShortRect* end2, int16_t top,
                           int16_t bottom) {
    // Reads the span without a test, so the first band must hold at least one.
    int16_t left = r1->left;
    // The cursor has to restart with the new span, otherwise it would still hold a column of the
    // span just finished.
    auto nextSpan = [&] {
        if (++r1 != end1) left = r1->left;
    };
    // Span 0 to 20 less the spans 5 to 8 and 12 to 25 adds 0 to 5, moves the cursor to 8, adds 8
    // to 12 and then leaves the span, because the cursor at 25 is past its end.
    while (r1 != end1 && r2 != end2) {
        if (r2->right <= left) {
            ++r2;
        } else if (r2->left >= r1->right) {
            result.Add(top, left, bottom, r1->right);
            nextSpan();
        } else {
            if (r2->left > left) result.Add(top, left, bottom, r2->left);
            left = r2->right;
            // r2 stays where it is in this case, as the same span may also reach into the next
            // span of the first band.
            if (left >= r1->right) {
                nextSpan();
            } else {
                ++r2;
            }
        }
    }
    // No span of the second band is left to cut with, so the current span is kept from the cursor
    // on and the later ones whole.
    while (r1 != end1) {
        result.Add(top, left, bottom, r1->right);
        nextSpan();
    }
}

// Walks both lists downwards, with ybot as the lower edge of the rows already handled. A round
// takes the current band of both operands, gives the rows above the lower one to a non-overlap
// handler, gives the shared rows to the overlap handler, and moves past the bands that end at
// ybot. A null non-overlap handler drops its rows. Both operands need a rectangle, since BandEnd
// reads them before the loop condition is first tested.
void MergeBands(BandBuilder& result, const RegionData* a, const RegionData* b,
                OverlapHandler overlap, NonOverlapHandler nonOverlapA,
                NonOverlapHandler nonOverlapB) {
    const ShortRect* r1 = a->rects;
    const ShortRect* r2 = b->rects;
    const ShortRect* const end1 = r1 + a->count;
    const ShortRect* const end2 = r2 + b->count;
    int16_t ybot = std::min(a->bounds.top, b->bounds.top);
    int32_t prevBand = 0;
    int32_t curBand = 0;
    do {
        const ShortRect* band1End = BandEnd(r1, end1);
        const ShortRect* band2End = BandEnd(r2, end2);
        int16_t ytop;
        curBand = result.Count();
        if (r1->top < r2->top) {
            // Skips rows that an earlier round has handled. A band 0 to 10 in a against bands 4 to
            // 6 and 8 to 12 in b is treated as 0 to 4, 4 to 6, 6 to 8 and 8 to 10.
            const int16_t top = std::max(r1->top, ybot);
            const int16_t bottom = std::min(r1->bottom, r2->top);
            // The two are equal when the other band starts exactly at ybot; calling the handler
            // then would add empty rectangles.
            if (top != bottom && nonOverlapA != nullptr) {
                nonOverlapA(result, r1, band1End, top, bottom);
            }
            ytop = r2->top;
        } else if (r2->top < r1->top) {
            const int16_t top = std::max(r2->top, ybot);
            const int16_t bottom = std::min(r2->bottom, r1->top);
            if (top != bottom && nonOverlapB != nullptr) {
                nonOverlapB(result, r2, band2End, top, bottom);
            }
            ytop = r1->top;
        } else {
            ytop = r1->top;
        }
        // Coalesce reads the rectangle at curBand, so it may be called only after a handler has
        // added one.
        if (result.Count() != curBand) prevBand = result.Coalesce(prevBand, curBand);

        ybot = std::min(r1->bottom, r2->bottom);
        curBand = result.Count();
        // The bands need not share rows: for 0 to 3 against 5 to 9, ytop is 5 and ybot is 3, and
        // there is nothing to overlap.
        if (ytop < ybot) overlap(result, r1, band1End, r2, band2End, ytop, ybot);
        if (result.Count() != curBand) prevBand = result.Coalesce(prevBand, curBand);

        // A band that reaches below ybot stays current, and its remaining rows are taken in a
        // later round.
        if (r1->bottom == ybot) r1 = band1End;
        if (r2->bottom == ybot) r2 = band2End;
    } while (r1 != end1 && r2 != end2);

    curBand = result.Count();
    // When both lists end together, rest equals end2 and the loop below does nothing.
    const ShortRect* rest = r1 != end1 ? r1 : r2;
    const ShortRect* restEnd = r1 != end1 ? end1 : end2;
    NonOverlapHandler restHandler = r1 != end1 ? nonOverlapA : nonOverlapB;
    if (restHandler != nullptr) {
        while (rest != restEnd) {
            const ShortRect* bandEnd = BandEnd(rest, restEnd);
            // Only the first remaining band can start above ybot, having been partly used by the
            // loop above.
            restHandler(result, rest, bandEnd, std::max(rest->top, ybot), rest->bottom);
            rest = bandEnd;
        }
    }
    // One call is enough: the bands after the first remaining one are copied from a single
    // operand, where adjacent bands already differ.
    if (result.Count() != curBand) result.Coalesce(prevBand, curBand);
}

// a and b are not empty.
void RegionDataCombine(RegionData* out, const RegionData* a, const RegionData* b,
                       OverlapHandler overlap, NonOverlapHandler nonOverlapA,
                       NonOverlapHandler nonOverlapB) {
    // Twice the larger count is a first guess, formed in 64 bits so that it cannot overflow before
    // it is capped; the builder grows when the result needs more.
    const int64_t capacity = 2 * int64_t{std::max(a->count, b->count)};
    BandBuilder result(static_cast<int32_t>(std::min<int64_t>(capacity, INT32_MAX)));
    if (!result.Failed()) MergeBands(result, a, b, overlap, nonOverlapA, nonOverlapB);
    // out may be a or b, so it is changed only after the merge has read both. The bounds are left
    // for the caller to set.
    result.HandTo(out);
}

bool ContainsRect(const ShortRect& outer, const ShortRect& inner) {
    return inner.top >= outer.top && inner.left >= outer.left && inner.bottom <= outer.bottom &&
           inner.right <= outer.right;
}

// The comparisons are strict, so rectangles that merely share an edge do not overlap.
bool Overlap(const ShortRect& a, const ShortRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// With one rectangle the bounds are the area itself, which makes the test exact; with more, they
// may take in gaps.
bool IsSingleRectCovering(const RegionData* region, const ShortRect& area) {
    return region->count == 1 && ContainsRect(region->bounds, area);
}

}  // namespace

int32_t RegionDataCoalesce(ShortRect* rects, int32_t* count, int32_t prevStart, int32_t curStart) {
    const int32_t bandSize = curStart - prevStart;
    // The size is 0 for the first band of a result, where both starts are 0 and there is nothing
    // above to merge with.
    if (bandSize == 0 || rects[prevStart].bottom != rects[curStart].top) return curStart;
    int32_t curEnd = curStart;
    while (curEnd < *count && rects[curEnd].top == rects[curStart].top) ++curEnd;
    if (curEnd - curStart != bandSize) return curStart;
    for (int32_t i = 0; i < bandSize; ++i) {
        const ShortRect& above = rects[prevStart + i];
        const ShortRect& below = rects[curStart + i];
        if (above.left != below.left || above.right != below.right) return curStart;
    }
    const int16_t bottom = rects[curStart].bottom;
    // Bands 0 to 4 and 4 to 6 with the same span become one band 0 to 6.
    for (int32_t i = prevStart; i < curStart; ++i) rects[i].bottom = bottom;
    // Moves any later bands up over the merged one. The ranges may overlap, which std::copy
    // permits because the target begins before the source.
    std::copy(rects + curEnd, rects + *count, rects + curStart);
    *count -= bandSize;
    return prevStart;
}

void RegionDataUnion(const RegionData* a, const RegionData* b, RegionData* out) {
    if (a == b || a->count == 0) return RegionDataCopy(out, b);
    if (b->count == 0 || IsSingleRectCovering(a, b->bounds)) return RegionDataCopy(out, a);
    if (IsSingleRectCovering(b, a->bounds)) return RegionDataCopy(out, b);
    // The bounds of a union follow from those of the operands, so the result need not be walked as
    // after an intersection or subtraction.
    const ShortRect bounds = {
        std::min(a->bounds.top, b->bounds.top), std::min(a->bounds.left, b->bounds.left),
        std::max(a->bounds.bottom, b->bounds.bottom), std::max(a->bounds.right, b->bounds.right)};
    RegionDataCombine(out, a, b, RegionUnionOverlap, RegionUnionNonOverlap, RegionUnionNonOverlap);
    // A broken result is empty and has to keep its all-zero bounds.
    if (!RegionDataIsBroken(out)) out->bounds = bounds;
}

void RegionDataUnionRect(const ShortRect& rect, const RegionData* in, RegionData* out) {
    RegionData one;
    RegionDataSetRect(&one, rect);
    RegionDataUnion(in, &one, out);
}

void RegionDataIntersect(const RegionData* a, const RegionData* b, RegionData* out) {
    if (a->count == 0 || b->count == 0 || !Overlap(a->bounds, b->bounds)) {
        return RegionDataSetEmpty(out);
    }
    if (IsSingleRectCovering(a, b->bounds)) return RegionDataCopy(out, b);
    if (IsSingleRectCovering(b, a->bounds)) return RegionDataCopy(out, a);
    // The null handlers drop the rows that only one operand covers.
    RegionDataCombine(out, a, b, RegionIntersectBands, nullptr, nullptr);
    // Overlapping bounds do not guarantee a shared cell, so the list may come out empty; the
    // bounds then become all zero.
    RegionDataComputeBounds(out);
}

void RegionDataSubtract(const RegionData* a, const RegionData* b, RegionData* out) {
    if (a->count == 0 || b->count == 0 || !Overlap(a->bounds, b->bounds)) {
        return RegionDataCopy(out, a);
    }
    if (IsSingleRectCovering(b, a->bounds)) return RegionDataSetEmpty(out);
    // Rows that only a covers are copied, and rows that only b covers are dropped.
    RegionDataCombine(out, a, b, RegionSubtractOverlap, RegionSubtractNonOverlap, nullptr);
    RegionDataComputeBounds(out);
}
