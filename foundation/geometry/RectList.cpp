/*
 * Maintains a set of cells as a list of 16-bit rectangles whose right and bottom edges are
 * excluded. Adding or subtracting a rectangle first cuts it out of the stored ones with RectMinus
 * and collects the remains in a Builder; adding then appends the rectangle itself. Adopt swaps the
 * finished list in, or keeps the old one if memory ran out. Intersect and Inset change the stored
 * rectangles in place.
 */
#include "foundation/geometry/RectList.h"

#include <algorithm>
#include <climits>

#include "foundation/memory/Memory.h"

namespace {

bool IsEmptyRect(const ShortRect& r) {
    return r.left >= r.right || r.top >= r.bottom;
}

// The common part of two rectangles; all zero when they do not overlap.
ShortRect Intersection(const ShortRect& a, const ShortRect& b) {
    ShortRect result;
    return *a.Intersection(&result, b);
}

// The bounding rectangle; an all-zero rectangle counts as none.
ShortRect Union(const ShortRect& a, const ShortRect& b) {
    ShortRect result;
    return *a.Union(&result, b);
}

int16_t ClampToInt16(int32_t value) {
    return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

}  // namespace

// Writes the parts of a outside b, at most four, and returns their number. Full-width bands above
// and below b come first, then the parts left and right of it. For a = {0, 0, 10, 10} and b = {2,
// 3, 5, 6} (top, left, bottom, right) they are {0, 0, 2, 10}, {5, 0, 10, 10}, {2, 0, 5, 3} and {2,
// 6, 5, 10}.
int32_t RectMinus(const ShortRect& a, const ShortRect& b, ShortRect out[4]) {
    const ShortRect common = Intersection(a, b);
    if (common == a) return 0;
    if (IsEmptyRect(common)) {
        out[0] = a;
        return 1;
    }
    // The rows of b across the width of a. They may reach beyond a, but the intersections below
    // cut them back.
    const ShortRect middle = {b.top, a.left, b.bottom, a.right};
    const ShortRect pieces[4] = {
        {a.top, a.left, b.top, a.right},
        {b.bottom, a.left, a.bottom, a.right},
        Intersection({a.top, a.left, a.bottom, b.left}, middle),
        Intersection({a.top, b.right, a.bottom, a.right}, middle),
    };
    int32_t count = 0;
    for (const ShortRect& piece : pieces) {
        // Where b reaches past an edge of a, the piece on that side is empty or inverted and is
        // dropped.
        if (!IsEmptyRect(piece)) out[count++] = piece;
    }
    return count;
}

// The new list of a change. It owns its block until the set adopts it; when the block
// cannot grow, the change is dropped whole.
class CellSet::Builder {
public:
    Builder() = default;
    ~Builder() {
        if (rects_ != nullptr) FreeMemory(rects_);
    }
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;

    // After a failed Grow this and later rectangles are ignored; failed_ then makes Adopt reject
    // the whole list.
    void Append(const ShortRect& rect) {
        if (count_ == capacity_ && !Grow()) return;
        rects_[count_++] = rect;
    }

private:
    friend class CellSet;

    bool Grow() {
        // Stops before doubling could overflow int32_t. A failure is final, so later calls return
        // without trying to allocate again.
        if (failed_ || capacity_ > INT32_MAX / 2) {
            failed_ = true;
            return false;
        }
        const int32_t capacity = std::max(8, capacity_ * 2);
        const size_t size = static_cast<size_t>(capacity) * sizeof(ShortRect);
        void* block = rects_ != nullptr ? ResizeMemory(rects_, size) : AllocateMemory(size);
        if (block == nullptr) {
            failed_ = true;
            return false;
        }
        rects_ = static_cast<ShortRect*>(block);
        capacity_ = capacity;
        return true;
    }

    ShortRect* rects_ = nullptr;
    int32_t count_ = 0;
    int32_t capacity_ = 0;
    bool failed_ = false;
};

// On failure the set stays unchanged and the builder frees its own block. On success the builder's
// pointer is cleared, or its destructor would free the list the set now uses.
void CellSet::Adopt(Builder& builder) {
    if (builder.failed_) return;
    if (rects_ != nullptr) FreeMemory(rects_);
    rects_ = builder.rects_;
    count_ = builder.count_;
    capacity_ = builder.capacity_;
    builder.rects_ = nullptr;
}

void CellSet::CutOut(Builder& builder, const ShortRect& rect) const {
    for (int32_t i = 0; i < count_; ++i) {
        ShortRect pieces[4];
        const int32_t count = RectMinus(rects_[i], rect, pieces);
        for (int32_t piece = 0; piece < count; ++piece) builder.Append(pieces[piece]);
    }
}

CellSet::CellSet(const CellSet& other) {
    CopyFrom(other);
}

CellSet::~CellSet() {
    Clear();
}

void CellSet::Clear() {
    if (rects_ != nullptr) FreeMemory(rects_);
    rects_ = nullptr;
    count_ = 0;
    capacity_ = 0;
}

void CellSet::CopyFrom(const CellSet& other) {
    if (&other == this) return;
    Builder builder;
    for (int32_t i = 0; i < other.count_; ++i) builder.Append(other.rects_[i]);
    Adopt(builder);
}

// Cutting rect out before appending it keeps its cells from being listed twice. Both steps fill
// one builder, so the change happens completely or not at all.
void CellSet::AddRect(const ShortRect& rect) {
    Builder builder;
    CutOut(builder, rect);
    builder.Append(rect);
    Adopt(builder);
}

void CellSet::SubtractRect(const ShortRect& rect) {
    Builder builder;
    CutOut(builder, rect);
    Adopt(builder);
}

void CellSet::AddSet(const CellSet& other) {
    // AddRect replaces the list the loop would be reading, so adding a set to itself works from a
    // copy.
    if (&other == this) {
        const CellSet snapshot(other);
        return AddSet(snapshot);
    }
    // Each rectangle is a separate change: if memory runs out midway, those already added stay.
    for (int32_t i = 0; i < other.count_; ++i) AddRect(other.rects_[i]);
}

void CellSet::SubtractSet(const CellSet& other) {
    if (&other == this) {
        const CellSet snapshot(other);
        return SubtractSet(snapshot);
    }
    for (int32_t i = 0; i < other.count_; ++i) SubtractRect(other.rects_[i]);
}

// Rectangles outside rect become all zero and are then removed. Nothing is allocated, so this
// cannot fail for lack of memory.
void CellSet::Intersect(const ShortRect& rect) {
    for (int32_t i = 0; i < count_; ++i) rects_[i] = Intersection(rects_[i], rect);
    RemoveEmpty();
}

// Keeps the order of the remaining rectangles and the block's capacity.
void CellSet::RemoveEmpty() {
    count_ = static_cast<int32_t>(std::remove_if(rects_, rects_ + count_, IsEmptyRect) - rects_);
}

bool CellSet::Contains(ShortPoint cell) const {
    return std::any_of(rects_, rects_ + count_, [cell](const ShortRect& r) {
        return r.left <= cell.h && cell.h < r.right && r.top <= cell.v && cell.v < r.bottom;
    });
}

void CellSet::GetBounds(ShortRect* out) const {
    // Union treats the all-zero start as no rectangle, so the origin is not drawn into the bounds.
    // An empty set yields all zeros.
    ShortRect bounds = kZeroShortRect;
    for (int32_t i = 0; i < count_; ++i) bounds = Union(bounds, rects_[i]);
    *out = bounds;
}

void CellSet::GetTopLeft(ShortPoint* out) const {
    ShortRect bounds;
    GetBounds(&bounds);
    *out = {bounds.left, bounds.top};
}

void CellSet::GetBottomRight(ShortPoint* out) const {
    ShortRect bounds;
    GetBounds(&bounds);
    *out = {bounds.right, bounds.bottom};
}

void CellSet::InsetAll(int16_t dh, int16_t dv) {
    Inset(dh, dv, dh, dv);
}

// Positive amounts shrink and negative ones enlarge. Rectangles that vanish stay in the list: left
// 0 and right 4 inset by 3 become 3 and 1, until RemoveEmpty drops them.
void CellSet::Inset(int16_t dLeft, int16_t dTop, int16_t dRight, int16_t dBottom) {
    for (int32_t i = 0; i < count_; ++i) {
        ShortRect& r = rects_[i];
        r.left = ClampToInt16(int32_t{r.left} + dLeft);
        r.top = ClampToInt16(int32_t{r.top} + dTop);
        r.right = ClampToInt16(int32_t{r.right} - dRight);
        r.bottom = ClampToInt16(int32_t{r.bottom} - dBottom);
    }
}

// Indexes start at 1; others give null. The pointer refers to the set's own block, so it does not
// survive a change that adopts a new list.
const ShortRect* CellSet::RectAt(int32_t index) const {
    return index >= 1 && index <= count_ ? &rects_[index - 1] : nullptr;
}
