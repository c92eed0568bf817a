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

int32_t RectMinus(const ShortRect& a, const ShortRect& b, ShortRect out[4]) {
    const ShortRect common = Intersection(a, b);
    if (common == a) return 0;
    if (IsEmptyRect(common)) {
        out[0] = a;
        return 1;
    }
    const ShortRect middle = {b.top, a.left, b.bottom, a.right};
    const ShortRect pieces[4] = {
        {a.top, a.left, b.top, a.right},
        {b.bottom, a.left, a.bottom, a.right},
        Intersection({a.top, a.left, a.bottom, b.left}, middle),
        Intersection({a.top, b.right, a.bottom, a.right}, middle),
    };
    int32_t count = 0;
    for (const ShortRect& piece : pieces) {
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
        if (fRects != nullptr) FreeMemory(fRects);
    }
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;

    void Append(const ShortRect& rect) {
        if (fCount == fCapacity && !Grow()) return;
        fRects[fCount++] = rect;
    }

private:
    friend class CellSet;

    bool Grow() {
        if (fFailed || fCapacity > INT32_MAX / 2) {
            fFailed = true;
            return false;
        }
        const int32_t capacity = std::max(8, fCapacity * 2);
        const size_t size = static_cast<size_t>(capacity) * sizeof(ShortRect);
        void* block = fRects != nullptr ? ResizeMemory(fRects, size) : AllocateMemory(size);
        if (block == nullptr) {
            fFailed = true;
            return false;
        }
        fRects = static_cast<ShortRect*>(block);
        fCapacity = capacity;
        return true;
    }

    ShortRect* fRects = nullptr;
    int32_t fCount = 0;
    int32_t fCapacity = 0;
    bool fFailed = false;
};

void CellSet::Adopt(Builder& builder) {
    if (builder.fFailed) return;
    if (fRects != nullptr) FreeMemory(fRects);
    fRects = builder.fRects;
    fCount = builder.fCount;
    fCapacity = builder.fCapacity;
    builder.fRects = nullptr;
}

void CellSet::CutOut(Builder& builder, const ShortRect& rect) const {
    for (int32_t i = 0; i < fCount; ++i) {
        ShortRect pieces[4];
        const int32_t count = RectMinus(fRects[i], rect, pieces);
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
    if (fRects != nullptr) FreeMemory(fRects);
    fRects = nullptr;
    fCount = 0;
    fCapacity = 0;
}

void CellSet::CopyFrom(const CellSet& other) {
    if (&other == this) return;
    Builder builder;
    for (int32_t i = 0; i < other.fCount; ++i) builder.Append(other.fRects[i]);
    Adopt(builder);
}

void CellSet::AddRect(const ShortRect& rect) {
    if (IsEmptyRect(rect)) return;
    Builder builder;
    CutOut(builder, rect);
    builder.Append(rect);
    Adopt(builder);
}

void CellSet::SubtractRect(const ShortRect& rect) {
    if (IsEmptyRect(rect)) return;
    Builder builder;
    CutOut(builder, rect);
    Adopt(builder);
}

void CellSet::AddSet(const CellSet& other) {
    if (&other == this) {
        const CellSet snapshot(other);
        return AddSet(snapshot);
    }
    for (int32_t i = 0; i < other.fCount; ++i) AddRect(other.fRects[i]);
}

void CellSet::SubtractSet(const CellSet& other) {
    if (&other == this) {
        const CellSet snapshot(other);
        return SubtractSet(snapshot);
    }
    for (int32_t i = 0; i < other.fCount; ++i) SubtractRect(other.fRects[i]);
}

void CellSet::Intersect(const ShortRect& rect) {
    for (int32_t i = 0; i < fCount; ++i) fRects[i] = Intersection(fRects[i], rect);
    RemoveEmpty();
}

void CellSet::RemoveEmpty() {
    fCount = static_cast<int32_t>(std::remove_if(fRects, fRects + fCount, IsEmptyRect) - fRects);
}

bool CellSet::Contains(ShortPoint cell) const {
    return std::any_of(fRects, fRects + fCount, [cell](const ShortRect& r) {
        return r.left <= cell.h && cell.h < r.right && r.top <= cell.v && cell.v < r.bottom;
    });
}

void CellSet::GetBounds(ShortRect* out) const {
    ShortRect bounds = kZeroShortRect;
    for (int32_t i = 0; i < fCount; ++i) bounds = Union(bounds, fRects[i]);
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

void CellSet::Inset(int16_t dLeft, int16_t dTop, int16_t dRight, int16_t dBottom) {
    for (int32_t i = 0; i < fCount; ++i) {
        ShortRect& r = fRects[i];
        r.left = ClampToInt16(int32_t{r.left} + dLeft);
        r.top = ClampToInt16(int32_t{r.top} + dTop);
        r.right = ClampToInt16(int32_t{r.right} - dRight);
        r.bottom = ClampToInt16(int32_t{r.bottom} - dBottom);
    }
}

const ShortRect* CellSet::RectAt(int32_t index) const {
    return index >= 1 && index <= fCount ? &fRects[index - 1] : nullptr;
}
