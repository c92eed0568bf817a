/*
 * Paints spans of pixels through a raster operation and a clip. Shapes are gathered in a PixelSet
 * or given as rectangles, and both are cut into rows for FillSpan. It picks between filling whole
 * runs and going pixel by pixel, depending on whether the paint is solid and the operation needs
 * the old pixels. Brushes are turned into device values beforehand by Paint::FromBrush, so the
 * inner loops combine plain numbers, and the results are cut to the map's ValueMask before they
 * are stored.
 */
#include "winsys/gdi/Raster.h"

#include <algorithm>

namespace {

uint32_t Hatch(int style, int32_t x, int32_t y) {
    bool horizontal = y == 0, vertical = x == 0;
    // In the 8 by 8 tile, forward runs from the top left corner down to the right and backward
    // from the top right corner down to the left.
    bool forward = x == y, backward = x + y == 7;
    switch (style) {
        case HS_HORIZONTAL:
            return horizontal;
        case HS_VERTICAL:
            return vertical;
        case HS_FDIAGONAL:
            return forward;
        case HS_BDIAGONAL:
            return backward;
        case HS_CROSS:
            return horizontal || vertical;
        default:
            return forward || backward;
    }
}

bool OutsideClip(const DrawTarget& target, int32_t y, int32_t x0, int32_t x1) {
    const RECT& bounds = target.ClipBounds();
    return y < bounds.top || y >= bounds.bottom || x1 <= bounds.left || x0 >= bounds.right;
}

int32_t Wrap(int32_t value, int32_t size) {
    // The remainder takes the sign of the value in C++: -3 % 8 is -3, which becomes 5, so tiles
    // continue evenly across zero.
    int32_t r = value % size;
    return r < 0 ? r + size : r;
}

}  // namespace

uint8_t Rop2Index(int rop2) {
    // The code less one is a 4-bit truth table over p and d. It is widened to 8 bits by giving
    // both source bits the same result: R2_XORPEN is 7, its table is 0110, and bits 1, 3, 4 and 6
    // make 0x5A.
    uint32_t table = static_cast<uint32_t>(rop2 - 1) & 0xF;
    uint8_t index = 0;
    for (int k = 0; k < 8; k++) {
        int p = (k >> 2) & 1, d = k & 1;
        if ((table >> (p * 2 + d)) & 1) index = static_cast<uint8_t>(index | (1 << k));
    }
    return index;
}

uint32_t ApplyRop(uint8_t index, uint32_t p, uint32_t s, uint32_t d) {
    switch (index) {
        case 0x00:
            return 0;
        case 0xFF:
            return ~0u;
        case 0xCC:
            return s;
        case 0xF0:
            return p;
        case 0xAA:
            return d;
        case 0x55:
            return ~d;
        case 0x5A:
            return p ^ d;
        case 0x66:
            return s ^ d;
        case 0x88:
            return s & d;
        case 0xEE:
            return s | d;
        default:
            break;
    }
    uint32_t result = 0;
    // Each set bit of the index adds the pixels where p, s and d have just that combination. Index
    // 0xC0 sets bits 6 and 7, so (p & s & ~d) | (p & s & d) leaves p & s. The result may have bits
    // above the depth of the map, which the span painters mask off.
    for (int k = 0; k < 8; k++) {
        if (!((index >> k) & 1)) continue;
        uint32_t term = (k & 4) ? p : ~p;
        term &= (k & 2) ? s : ~s;
        term &= (k & 1) ? d : ~d;
        result |= term;
    }
    return result;
}

Paint Paint::Solid(uint32_t value) {
    Paint paint;
    paint.values_ = {value};
    return paint;
}

bool Paint::FromBrush(const DrawTarget& target, HBRUSH handle, Paint* paint) {
    BrushObject* brush = FindBrush(handle);
    // False covers both a null brush and a bad handle, and leaves *paint untouched; FillRegion
    // looks the handle up again to tell them apart.
    if (!brush || brush->style == BS_NULL) return false;
    const DcState& state = target.State();
    *paint = Paint();
    if (brush->style == BS_SOLID) {
        paint->values_ = {target.ValueOf(brush->color)};
        return true;
    }
    if (brush->style == BS_HATCHED) {
        paint->width_ = paint->height_ = 8;
        uint32_t line = target.ValueOf(brush->color), back = target.ValueOf(state.bkColor);
        for (int32_t y = 0; y < 8; y++) {
            for (int32_t x = 0; x < 8; x++) {
                bool on = Hatch(brush->hatch, x, y);
                paint->values_.push_back(on ? line : back);
                // In transparent mode the gaps between the lines get 0 here, and At then tells the
                // caller to skip them.
                paint->opaque_.push_back(on || state.bkMode == OPAQUE);
            }
        }
        return true;
    }
    const PixelMap& tile = brush->pattern.map;
    ValueConverter convert(tile, target.Map());
    // This has an effect for a monochrome tile on a colour target, where 0 bits take the text
    // colour and 1 bits the background colour. It must come before the first Convert.
    convert.SetMonochromeColors(target.ValueOf(state.textColor), target.ValueOf(state.bkColor));
    paint->width_ = tile.width;
    paint->height_ = tile.height;
    for (int32_t y = 0; y < tile.height; y++) {
        for (int32_t x = 0; x < tile.width; x++)
            paint->values_.push_back(convert.Convert(tile.Read(x, y)));
    }
    return true;
}

bool Paint::SolidValue(uint32_t* value) const {
    // A tile of one pixel counts as solid too, since it has the same value everywhere.
    if (values_.size() != 1) return false;
    *value = values_[0];
    return true;
}

bool Paint::At(int32_t x, int32_t y, uint32_t* value) const {
    if (values_.size() == 1) {
        *value = values_[0];
        return true;
    }
    // Values are stored row by row. In an 8 by 8 tile, the point (-3, 9) wraps to column 5 of row
    // 1, which is index 1 * 8 + 5 = 13.
    size_t i = static_cast<size_t>(Wrap(y, height_)) * width_ + Wrap(x, width_);
    *value = values_[i];
    return opaque_.empty() || opaque_[i];
}

void FillSpan(DrawTarget& target, int32_t y, int32_t x0, int32_t x1, const Paint& paint,
              uint8_t rop) {
    uint32_t value;
    if (RopUsesDestination(rop) || !paint.SolidValue(&value)) {
        FillSpanPixels(target, y, x0, x1, paint, rop);
        return;
    }
    if (OutsideClip(target, y, x0, x1)) return;
    // The operation ignores the destination, so 0 can stand in for it and one result serves the
    // whole span.
    value = ApplyRop(rop, value, 0, 0) & target.Map().ValueMask();
    for (const ShortRect& r : target.Clip()) {
        // Stopping here relies on the clip rectangles being sorted by their top edge.
        if (r.top > y) break;
        if (y >= r.bottom) continue;
        target.FillRow(y, std::max<int32_t>(x0, r.left), std::min<int32_t>(x1, r.right), value);
    }
}

void FillSpanPixels(DrawTarget& target, int32_t y, int32_t x0, int32_t x1, const Paint& paint,
                    uint8_t rop) {
    if (OutsideClip(target, y, x0, x1)) return;
    uint32_t mask = target.Map().ValueMask();
    bool readsDestination = RopUsesDestination(rop);
    for (const ShortRect& r : target.Clip()) {
        if (r.top > y) break;
        if (y >= r.bottom) continue;
        int32_t from = std::max<int32_t>(x0, r.left), to = std::min<int32_t>(x1, r.right);
        for (int32_t x = from; x < to; x++) {
            uint32_t p;
            if (!paint.At(x, y, &p)) continue;
            // The old pixel is fetched only when it can change the result, as reading costs time.
            uint32_t d = readsDestination ? target.Read(x, y) : 0;
            target.Write(x, y, ApplyRop(rop, p, 0, d) & mask);
        }
    }
}

void FillDeviceRect(DrawTarget& target, const RECT& rect, const Paint& paint, uint8_t rop) {
    const RECT& bounds = target.ClipBounds();
    // Rows outside the clip are cut off before the loop, so a very tall rectangle costs no more
    // than its visible part.
    int32_t top = std::max(rect.top, bounds.top), bottom = std::min(rect.bottom, bounds.bottom);
    for (int32_t y = top; y < bottom; y++) FillSpan(target, y, rect.left, rect.right, paint, rop);
}

void PixelSet::Add(int32_t y, int32_t x0, int32_t x1) {
    if (x0 >= x1) return;
    rows_[y].emplace_back(x0, x1);
    normal_ = false;
}

void PixelSet::Normalize() const {
    if (normal_) return;
    for (auto& [y, spans] : rows_) {
        std::sort(spans.begin(), spans.end());
        std::vector<std::pair<int32_t, int32_t>> merged;
        for (const auto& span : spans) {
            // Spans that merely touch are joined as well: [0, 3) and [3, 5) become [0, 5). Sorting
            // by start makes it enough to compare with the last merged span.
            if (!merged.empty() && span.first <= merged.back().second) {
                merged.back().second = std::max(merged.back().second, span.second);
            } else {
                merged.push_back(span);
            }
        }
        spans = std::move(merged);
    }
    normal_ = true;
}

void PixelSet::Subtract(const PixelSet& other) {
    Normalize();
    other.Normalize();
    for (auto& [y, spans] : rows_) {
        auto found = other.rows_.find(y);
        if (found == other.rows_.end()) continue;
        std::vector<std::pair<int32_t, int32_t>> kept;
        // x0 is a copy that moves right past each cut. Taking [2, 4) and [6, 12) from [0, 10)
        // keeps [0, 2), then [4, 6), and stops as x0 reaches 12. The kept pieces stay sorted and
        // apart, so the set remains normal.
        for (auto [x0, x1] : spans) {
            for (const auto& [c0, c1] : found->second) {
                if (c1 <= x0 || c0 >= x1) continue;
                if (c0 > x0) kept.emplace_back(x0, c0);
                x0 = std::max(x0, c1);
                if (x0 >= x1) break;
            }
            if (x0 < x1) kept.emplace_back(x0, x1);
        }
        spans = std::move(kept);
    }
}

bool PixelSet::Contains(int32_t x, int32_t y) const {
    Normalize();
    auto found = rows_.find(y);
    if (found == rows_.end()) return false;
    for (const auto& [x0, x1] : found->second) {
        if (x >= x0 && x < x1) return true;
    }
    return false;
}

void PixelSet::Fill(DrawTarget& target, const Paint& paint, uint8_t rop) const {
    // The merged spans do not overlap, so an operation such as xor touches a pixel once and does
    // not undo itself.
    ForEach([&](int32_t y, int32_t x0, int32_t x1) { FillSpan(target, y, x0, x1, paint, rop); });
}
