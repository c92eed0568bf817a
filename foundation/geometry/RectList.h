#pragma once
#include <cstdint>

#include "foundation/geometry/ShortRect.h"

// The pieces of a that b does not cover, in the order top, bottom, left, right (the
// left and right pieces cut to b's rows); answers how many were written (0 to 4).
int32_t RectMinus(const ShortRect& a, const ShortRect& b, ShortRect out[4]);

// A set of table cells (h = column, v = row; right and bottom excluded) as a list of
// rectangles that never share a cell. Adding a rectangle first cuts it out of every
// rectangle already present; subtracting replaces each rectangle by the pieces that
// remain. Rectangles stay in the order they were added or produced. The inset
// operations may leave rectangles overlapping or empty; RemoveEmpty drops the empty.
//
// Every change is built in a new array before the old one is freed, so a failure to
// get memory leaves the set as it was.
class CellSet {
public:
    CellSet() = default;
    CellSet(const CellSet& other);
    CellSet& operator=(const CellSet&) = delete;
    ~CellSet();

    void Clear();
    void CopyFrom(const CellSet& other);
    bool IsEmpty() const { return count_ == 0; }
    bool IsSingleRect() const { return count_ == 1; }

    // An empty rectangle cuts nothing out but is appended all the same; it holds no cell
    // and stays until RemoveEmpty or Intersect drops it.
    void AddRect(const ShortRect& rect);
    void AddSet(const CellSet& other);
    void SubtractRect(const ShortRect& rect);
    void SubtractSet(const CellSet& other);
    void Intersect(const ShortRect& rect);
    void RemoveEmpty();

    bool Contains(ShortPoint cell) const;
    // All zero for an empty set.
    void GetBounds(ShortRect* out) const;
    void GetTopLeft(ShortPoint* out) const;
    void GetBottomRight(ShortPoint* out) const;

    // Each edge moves inwards by its amount (outwards when negative), held within the
    // 16-bit range.
    void InsetAll(int16_t dh, int16_t dv);
    void Inset(int16_t dLeft, int16_t dTop, int16_t dRight, int16_t dBottom);

    // Frame or paint every rectangle through a graphics port (RGDPort) with its current
    // pen or fill. The port type is left open because ports belong to a later layer.
    template <typename Port>
    void DrawEach(Port* port) const {
        for (int32_t i = 0; i < count_; ++i) port->FrameRect(rects_[i]);
    }
    template <typename Port>
    void PaintEach(Port* port) const {
        for (int32_t i = 0; i < count_; ++i) port->PaintRect(rects_[i]);
    }

    int32_t Count() const { return count_; }
    // 1-based; null outside 1..Count.
    const ShortRect* RectAt(int32_t index) const;

private:
    class Builder;
    void Adopt(Builder& builder);
    void CutOut(Builder& builder, const ShortRect& rect) const;

    ShortRect* rects_ = nullptr;
    int32_t count_ = 0;
    int32_t capacity_ = 0;
};
