/*
 * Moves a rectangle of pixels from a source map to a DrawTarget, within the target's clip. Signed
 * positions and lengths first become two Axis values, one per dimension. A plain copy of equal
 * size that needs no conversion goes row by row. The rest goes through a snapshot: the source
 * rectangle is converted to destination values, then each clipped destination pixel picks or
 * combines entries and applies the raster operation. The snapshot is complete before the first
 * write, so source and destination may overlap in one map.
 */
#include "winsys/gdi/Blit.h"

#include <algorithm>

namespace {

// Largest source area StretchEachPixel accepts, in pixels: 67,108,864, or 8192 by 8192. The
// snapshot needs four bytes and a flag for each.
constexpr int64_t kMaxSnapshot = int64_t{1} << 26;

// One dimension of a blit, with lengths made positive by MakeAxis. Map and Range take an index
// counted from destStart and answer indices counted from sourceStart. Both divide by destLength,
// so IsEmpty has to be ruled out first.
struct Axis {
    int32_t destStart, destLength, sourceStart, sourceLength;
    bool mirrored;
    // Source index for a destination index: the source pixel under the destination
    // pixel's centre.
    int32_t Map(int32_t i) const {
        // Stretching 2 source pixels to 4 gives 0, 0, 1, 1, or 1, 1, 0, 0 when mirrored. For i = 2
        // that is 5 * 2 / 8 = 1.
        int32_t k =
            static_cast<int32_t>((int64_t{2} * i + 1) * sourceLength / (int64_t{2} * destLength));
        return mirrored ? sourceLength - 1 - k : k;
    }
    // The source indices a destination pixel covers when shrinking.
    std::pair<int32_t, int32_t> Range(int32_t i) const {
        // Neighbouring ranges meet without gap or overlap: 5 source pixels on 2 give 0 to 2 and 2
        // to 5, the end excluded. Mirrored, the first becomes 3 to 5.
        int32_t a = static_cast<int32_t>(int64_t{i} * sourceLength / destLength);
        int32_t b = static_cast<int32_t>(int64_t{i + 1} * sourceLength / destLength);
        b = std::max(b, a + 1);
        if (!mirrored) return {a, b};
        return {sourceLength - b, sourceLength - a};
    }
};

// A negative length runs back from the start: d = 10 with dl = -4 becomes start 6, length 4. The
// image is mirrored only when the signs differ; two negative lengths cancel out.
Axis MakeAxis(int32_t d, int32_t dl, int32_t s, int32_t sl) {
    Axis axis;
    axis.mirrored = (dl < 0) != (sl < 0);
    axis.destStart = dl < 0 ? d + dl : d;
    axis.destLength = dl < 0 ? -dl : dl;
    axis.sourceStart = sl < 0 ? s + sl : s;
    axis.sourceLength = sl < 0 ? -sl : sl;
    return axis;
}

// The source rectangle in destination values; a missing entry marks a pixel outside the
// source map.
struct Snapshot {
    int32_t width = 0;
    std::vector<uint32_t> values;
    std::vector<bool> present;
};

// Source values to destination values as a blit between the two takes them.
ValueConverter BlitConverter(const DrawTarget& target, const BlitSource& source) {
    const DcState& state = target.State();
    ValueConverter convert(*source.map, target.Map());
    // The two settings come from different sides: text and background colours from the destination
    // DC, the key colour from the source DC.
    convert.SetMonochromeColors(target.ValueOf(state.textColor), target.ValueOf(state.bkColor));
    convert.SetMonochromeKey(source.background);
    return convert;
}

Snapshot TakeSnapshot(DrawTarget& target, const BlitSource& source, const Axis& ax,
                      const Axis& ay) {
    Snapshot snap;
    snap.width = ax.sourceLength;
    size_t size = static_cast<size_t>(ax.sourceLength) * ay.sourceLength;
    snap.values.assign(size, 0);
    snap.present.assign(size, false);
    ValueConverter convert = BlitConverter(target, source);
    for (int32_t j = 0; j < ay.sourceLength; j++) {
        int32_t my = ay.sourceStart + j + source.origin.y;
        for (int32_t i = 0; i < ax.sourceLength; i++) {
            int32_t mx = ax.sourceStart + i + source.origin.x;
            // Such a pixel keeps present = false, and this is how the destination pixel is later
            // left alone.
            if (!source.map->Contains(mx, my)) continue;
            size_t k = static_cast<size_t>(j) * snap.width + i;
            snap.values[k] = convert.Convert(source.map->Read(mx, my));
            snap.present[k] = true;
        }
    }
    return snap;
}

// One destination pixel's source value under the stretch mode.
bool SourceValue(const DrawTarget& target, const Snapshot& snap, const Axis& ax, const Axis& ay,
                 int32_t i, int32_t j, uint32_t* value) {
    int mode = target.State().stretchMode;
    // Shrinking on one axis is enough to combine pixels. The other axis then adds a single index
    // through Map.
    bool shrinking = ax.sourceLength > ax.destLength || ay.sourceLength > ay.destLength;
    if (!shrinking || mode == COLORONCOLOR) {
        size_t k = static_cast<size_t>(ay.Map(j)) * snap.width + ax.Map(i);
        *value = snap.values[k];
        return snap.present[k];
    }
    auto [x0, x1] =
        ax.sourceLength > ax.destLength ? ax.Range(i) : std::pair{ax.Map(i), ax.Map(i) + 1};
    auto [y0, y1] =
        ay.sourceLength > ay.destLength ? ay.Range(j) : std::pair{ay.Map(j), ay.Map(j) + 1};
    // The starting value must not affect the result: all ones for AND, zero for OR. Both work on
    // the bits of the pixel values, while HALFTONE averages the colour channels, so reds of 10 and
    // 20 give 15.
    uint32_t combined = mode == BLACKONWHITE ? ~0u : 0;
    uint64_t r = 0, g = 0, b = 0, n = 0;
    for (int32_t sy = y0; sy < y1; sy++) {
        for (int32_t sx = x0; sx < x1; sx++) {
            size_t k = static_cast<size_t>(sy) * snap.width + sx;
            if (!snap.present[k]) continue;
            uint32_t v = snap.values[k];
            combined = mode == BLACKONWHITE ? combined & v : combined | v;
            COLORREF c = target.ColorOf(v);
            r += GetRValue(c), g += GetGValue(c), b += GetBValue(c), n++;
        }
    }
    // Pixels outside the source map are not counted. Only when all the covered ones are missing
    // does the destination pixel stay, and the division below cannot be by zero.
    if (n == 0) return false;
    if (mode == HALFTONE) {
        *value = target.Map().ColorToValue(RGB(BYTE(r / n), BYTE(g / n), BYTE(b / n)));
    } else {
        *value = combined & target.Map().ValueMask();
    }
    return true;
}

bool IsEmpty(const Axis& ax, const Axis& ay) {
    return ax.destLength == 0 || ay.destLength == 0 || ax.sourceLength == 0 || ay.sourceLength == 0;
}

// True when copying bytes gives the same result as the pixel path. The stretch mode need not be
// asked, since equal lengths do not shrink.
bool CopiesRows(const DrawTarget& target, const BlitSource& source, const Axis& ax, const Axis& ay,
                DWORD rop) {
    if (Rop3Index(rop) != Rop3Index(SRCCOPY) || ax.mirrored || ay.mirrored) return false;
    if (ax.destLength != ax.sourceLength || ay.destLength != ay.sourceLength) return false;
    return BlitConverter(target, source).Identity();
}

// The clipped part of destination row dy, cut further to the columns the source map has.
void CopyClippedRow(DrawTarget& target, const BlitSource& source, const Axis& ax, int32_t sourceRow,
                    int32_t dy) {
    const PixelMap& map = *source.map;
    // Destination x minus map x.
    int32_t shift = ax.destStart - (ax.sourceStart + source.origin.x);
    // shift is the destination x of map column 0. With destStart 10 and a source starting at
    // column -2 it is 12, so columns 10 and 11 have no source and are left alone.
    int32_t left = std::max(ax.destStart, shift);
    int32_t right = static_cast<int32_t>(
        std::min<int64_t>(int64_t{ax.destStart} + ax.destLength, int64_t{shift} + map.width));
    for (const ShortRect& r : target.Clip()) {
        // Relies on the clip rectangles being sorted by top: once one starts below the row, the
        // later ones do too.
        if (r.top > dy) break;
        if (dy >= r.bottom) continue;
        int32_t from = std::max<int32_t>(left, r.left), to = std::min<int32_t>(right, r.right);
        if (from < to) target.CopyRow(map, from - shift, sourceRow, from, dy, to - from);
    }
}

void CopyRows(DrawTarget& target, const BlitSource& source, const Axis& ax, const Axis& ay) {
    const RECT& bounds = target.ClipBounds();
    int32_t top = std::max(ay.destStart, bounds.top);
    int32_t bottom = std::min<int64_t>(int64_t{ay.destStart} + ay.destLength, bounds.bottom);
    // Destination row minus map row, so dy - shift is the row to read.
    int32_t shift = ay.destStart - (ay.sourceStart + source.origin.y);
    // Within one map, rows moving down are copied from the bottom so that none is
    // overwritten before it is read.
    bool upwards = source.map->top == target.Map().top && target.Origin().y + shift > 0;
    for (int32_t k = 0; k < bottom - top; k++) {
        // Copying rows 0 to 4 onto 2 to 6 gives shift 2 and starts with row 6, read from row 4.
        // From the top, row 2 would be overwritten before it is read for row 4.
        int32_t dy = upwards ? bottom - 1 - k : top + k;
        int32_t sourceRow = dy - shift;
        if (sourceRow >= 0 && sourceRow < source.map->height)
            CopyClippedRow(target, source, ax, sourceRow, dy);
    }
}

}  // namespace

bool StretchPixels(DrawTarget& target, int32_t x, int32_t y, int32_t width, int32_t height,
                   const BlitSource& source, int32_t xSrc, int32_t ySrc, int32_t srcWidth,
                   int32_t srcHeight, DWORD rop) {
    Axis ax = MakeAxis(x, width, xSrc, srcWidth), ay = MakeAxis(y, height, ySrc, srcHeight);
    if (IsEmpty(ax, ay)) return false;
    if (!CopiesRows(target, source, ax, ay, rop)) {
        // The signed arguments go on unchanged, because the callee builds its own axes and needs
        // the signs to find mirroring.
        return StretchEachPixel(target, x, y, width, height, source, xSrc, ySrc, srcWidth,
                                srcHeight, rop);
    }
    CopyRows(target, source, ax, ay);
    return true;
}

bool StretchEachPixel(DrawTarget& target, int32_t x, int32_t y, int32_t width, int32_t height,
                      const BlitSource& source, int32_t xSrc, int32_t ySrc, int32_t srcWidth,
                      int32_t srcHeight, DWORD rop) {
    Axis ax = MakeAxis(x, width, xSrc, srcWidth), ay = MakeAxis(y, height, ySrc, srcHeight);
    if (IsEmpty(ax, ay)) return false;
    // Refused before anything is drawn, so a failing call leaves the target unchanged.
    if (int64_t{ax.sourceLength} * ay.sourceLength > kMaxSnapshot) return false;
    uint8_t index = Rop3Index(rop);
    Snapshot snap = TakeSnapshot(target, source, ax, ay);
    Paint pattern = Paint::Solid(0);
    // The brush is asked only when the operation needs one; if it yields no paint, value 0 stands
    // in.
    if (RopUsesPattern(index) && !Paint::FromBrush(target, target.State().brush, &pattern)) {
        pattern = Paint::Solid(0);
    }
    uint32_t mask = target.Map().ValueMask();
    const RECT& bounds = target.ClipBounds();
    int32_t top = std::max(ay.destStart, bounds.top);
    int32_t bottom = std::min<int64_t>(int64_t{ay.destStart} + ay.destLength, bounds.bottom);
    for (int32_t dy = top; dy < bottom; dy++) {
        for (const ShortRect& r : target.Clip()) {
            if (r.top > dy) break;
            if (dy >= r.bottom) continue;
            int32_t from = std::max<int32_t>(ax.destStart, r.left);
            int32_t to = static_cast<int32_t>(
                std::min<int64_t>(int64_t{ax.destStart} + ax.destLength, r.right));
            for (int32_t dx = from; dx < to; dx++) {
                uint32_t s, p;
                if (!SourceValue(target, snap, ax, ay, dx - ax.destStart, dy - ay.destStart, &s))
                    continue;
                // Where the pattern has no value the destination pixel stays.
                if (!pattern.At(dx, dy, &p)) continue;
                uint32_t d = RopUsesDestination(index) ? target.Read(dx, dy) : 0;
                // The operation works on 32 bits, so inverting can set bits above the pixel's
                // depth; the mask cuts them off.
                target.Write(dx, dy, ApplyRop(index, p, s, d) & mask);
            }
        }
    }
    return true;
}
