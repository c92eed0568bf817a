// The plain fills that stand for gradients and patterns: colour bands, nested discs and
// repeated tiles.
#include <algorithm>
#include <cstdlib>

#include "drawing2d/ports/BezierShapes.h"
#include "drawing2d/ports/TPaintExpandingPort.h"
#include "drawing2d/ports/TransformInverse.h"

namespace {

// Keeps the low 32 bits, so a coordinate out of range wraps round instead of being clamped.
FixedNumber Wrapped(int64_t value) {
    return static_cast<int32_t>(static_cast<uint64_t>(value));
}

// The ramp's colour at s (0 .. 1.0), the stops spaced evenly; their ramp positions and
// midpoints are not used.
ColorValue ColourAt(const std::vector<TGradientStop>& stops, FixedNumber s) {
    const auto count = static_cast<int64_t>(stops.size());
    // In 16.16, the whole part is the index of the stop and the fraction the blend towards the
    // next. With three stops, s = 0.75 gives 1.5, halfway between stops 1 and 2.
    const int64_t scaled = int64_t{s} * (count - 1);
    // The list must hold at least one stop. A single stop has no partner to blend with, and a
    // product that does not fit 32 bits also falls back to the first colour.
    if (count == 1 || s < 0 || scaled != static_cast<int32_t>(scaled)) return stops.front().colour;
    if (s > kFixedOne) return stops.back().colour;
    int64_t index = scaled >> 16;
    // At s = 1.0 the index would be that of the last stop, which has no successor; stepping back
    // one makes the fraction 1.0 and yields the last colour.
    if (index >= count - 1) index = count - 2;
    const FixedNumber fraction = static_cast<int32_t>(scaled - (index << 16));
    ColorValue colour;
    ColorValue::Interpolate(&colour, &fraction, &stops[index].colour, &stops[index + 1].colour);
    return colour;
}

// Gradient coordinates of a linear gradient: u along it, v across, in lengths.
struct LinearFrame {
    explicit LinearFrame(const TGradient& gradient)
        : originX(gradient.originH), originY(gradient.originV), length(gradient.length) {
        FixedSinCos(gradient.angle, &sine, &cosine);
    }

    // Turns the offset from the origin back by the gradient's angle and divides by its length.
    // With origin (0, 0), angle 0 and length 200, the point (50, 20) becomes (0.25, 0.1).
    FixedVector2 ToFrame(const FixedVector2& p) const {
        const int64_t dx = int64_t{p.x} - originX;
        const int64_t dy = int64_t{p.y} - originY;
        const FixedNumber along = Wrapped((dx * cosine + dy * sine) >> 16);
        const FixedNumber across = Wrapped((dy * cosine - dx * sine) >> 16);
        return {FixedQuotient(along, length), FixedQuotient(across, length)};
    }

    // The inverse of ToFrame, up to rounding: scales by the length, turns by the angle and adds
    // the origin, so (0.25, 0.1) goes back to (50, 20) in the same example.
    FixedVector2 FromFrame(FixedNumber u, FixedNumber v) const {
        const int64_t along = (int64_t{u} * length) >> 16;
        const int64_t across = (int64_t{v} * length) >> 16;
        return {Wrapped(originX + ((along * cosine - across * sine) >> 16)),
                Wrapped(originY + ((along * sine + across * cosine) >> 16))};
    }

    int64_t originX, originY;
    FixedNumber length;
    FixedNumber sine, cosine;
};

void Widen(FixedVector2& minimum, FixedVector2& maximum, const FixedVector2& p) {
    if (p.x < minimum.x) minimum.x = p.x;
    if (p.y < minimum.y) minimum.y = p.y;
    if (p.x > maximum.x) maximum.x = p.x;
    if (p.y > maximum.y) maximum.y = p.y;
}

// Finds the upright box around the four mapped corners. For an affine map, this contains the image
// of the whole box, turned or skewed as it may be.
template <typename Map>
void MappedBox(const FixedVector2& minimum, const FixedVector2& maximum, Map map,
               FixedVector2& outMinimum, FixedVector2& outMaximum) {
    // The box starts inside out, so the first corner sets all four sides.
    outMinimum = {kFixedMax, kFixedMax};
    outMaximum = {kFixedMin, kFixedMin};
    const FixedVector2 corners[] = {
        minimum, {maximum.x, minimum.y}, maximum, {minimum.x, maximum.y}};
    for (const FixedVector2& corner : corners) Widen(outMinimum, outMaximum, map(corner));
}

// Plain fill, no stroke; the colour is the band's.
TPaintStyle BandStyle() {
    TPaintStyle style;
    style.hasFill = 1;
    style.hasStroke = 0;
    return style;
}

// Rounds down for either sign, so tiles left of or below zero get the right number: -3 / 10 is -1,
// not 0.
int64_t FloorDivide(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

void TPaintExpandingPort::SendBand(const FixedVector2 corners[4], const TPaintStyle& style) {
    BeginPath(corners[0], style);
    for (int32_t i = 1; i < 4; ++i) LineTo(corners[i]);
    LineTo(corners[0]);
    EndPath();
}

void TPaintExpandingPort::FillGradient(const GradientDefinition& definition,
                                       const FixedVector2& minimum, const FixedVector2& maximum) {
    const TGradient& gradient = definition.gradient;
    TShapeAttributes attributes;
    attributes.transform.CopyFrom(&gradient.transform);
    // Everything up to EndGroup is drawn under the gradient's own transform, which is why the area
    // is first taken through the inverse. A transform that cannot be inverted leaves an empty
    // group, still properly closed.
    BeginGroup(attributes);
    // The area grows by a sixteenth of its size on each side: a box 160 wide gains 10 on the left
    // and 10 on the right.
    const int64_t marginX = (int64_t{maximum.x} - minimum.x) / 16;
    const int64_t marginY = (int64_t{maximum.y} - minimum.y) / 16;
    const FixedVector2 grownMinimum{Wrapped(minimum.x - marginX), Wrapped(minimum.y - marginY)};
    const FixedVector2 grownMaximum{Wrapped(maximum.x + marginX), Wrapped(maximum.y + marginY)};
    TTransform2D inverse;
    if (InvertTransform2D(gradient.transform, &inverse)) {
        FixedVector2 areaMinimum, areaMaximum;
        MappedBox(
            grownMinimum, grownMaximum,
            [&](const FixedVector2& p) { return ApplyTransform2D(&inverse, &p); }, areaMinimum,
            areaMaximum);
        if (gradient.type == 1) FillLinear(definition, areaMinimum, areaMaximum);
        if (gradient.type == 2) FillRadial(definition, areaMinimum, areaMaximum);
    }
    EndGroup();
}

void TPaintExpandingPort::FillLinear(const GradientDefinition& definition,
                                     const FixedVector2& minimum, const FixedVector2& maximum) {
    const LinearFrame frame(definition.gradient);
    FixedVector2 low, high;
    // From here on, low and high are frame coordinates: x runs along the gradient in lengths, y
    // across it.
    MappedBox(
        minimum, maximum, [&](const FixedVector2& p) { return frame.ToFrame(p); }, low, high);
    TPaintStyle style = BandStyle();
    const auto band = [&](FixedNumber u0, FixedNumber u1, FixedNumber at) {
        // Each band spans the full extent of the area across the gradient, so only its limits
        // along u differ.
        const FixedVector2 corners[4] = {frame.FromFrame(u0, low.y), frame.FromFrame(u1, low.y),
                                         frame.FromFrame(u1, high.y), frame.FromFrame(u0, high.y)};
        style.fillColour = ColourAt(definition.stops, at);
        SendBand(corners, style);
    };
    // The area before the gradient's start is one band in the first colour; the part beyond its
    // end gets the last colour after the loop.
    if (low.x < 0) band(low.x, 0, 0);
    const int32_t n = CountBands(static_cast<int32_t>(definition.stops.size()));
    const int32_t width = kFixedOne / n;
    for (int32_t i = 0; i < n; ++i) {
        const FixedNumber u0 = i * width;
        // The width is rounded down, so the last band is stretched to exactly 1.0. With n = 3 the
        // width is 21845, and three of them end at 65535, one unit short.
        const FixedNumber u1 = i == n - 1 ? kFixedOne.raw : u0 + width;
        if (u1 <= low.x || u0 >= high.x) continue;
        // A band takes the colour at its middle: of four bands, the first covers 0 .. 0.25 and is
        // coloured at 0.125.
        band(u0, u1, (u0 + u1) / 2);
    }
    if (high.x > kFixedOne) band(kFixedOne, high.x, kFixedOne);
}

void TPaintExpandingPort::FillRadial(const GradientDefinition& definition,
                                     const FixedVector2& minimum, const FixedVector2& maximum) {
    const TGradient& gradient = definition.gradient;
    const FixedVector2 corners[4] = {
        minimum, {maximum.x, minimum.y}, maximum, {minimum.x, maximum.y}};
    TPaintStyle style = BandStyle();
    // The whole area gets the last stop's colour first. The discs are then painted over it from
    // the outside in, each covering the middle of the one before, so the order matters. A length
    // of 0 or less draws no disc and leaves just this colour.
    style.fillColour = ColourAt(definition.stops, kFixedOne);
    SendBand(corners, style);
    const int32_t n = CountBands(static_cast<int32_t>(definition.stops.size()));
    // A step that rounds to nothing would never reach the centre.
    const int32_t step = gradient.length / n > 0 ? gradient.length / n : 1;
    const TTransform2D identity;
    for (int32_t r = gradient.length; r > 0;) {
        style.fillColour = ColourAt(definition.stops, FixedQuotient(r, gradient.length));
        r = r - step > 0 ? r - step : 0;
        const FixedVector2 low{WrapSubtract(gradient.originH, r),
                               WrapSubtract(gradient.originV, r)};
        const FixedVector2 high{WrapAdd(gradient.originH, r), WrapAdd(gradient.originV, r)};
        BezierOval(*this, low, high, style, identity);
    }
}

namespace {

struct TileSpan {
    int64_t first, last;  // column or row numbers, both drawn
};

// The columns (or rows) over low .. high, one more on either side.
TileSpan SpanOf(int64_t low, int64_t high, int64_t size) {
    // Tile 0 starts at coordinate 0. For -5 .. 25 and size 10 the plain numbers are -1 .. 2,
    // widened to -2 .. 3.
    return {FloorDivide(low, size) - 1, FloorDivide(high, size) + 1};
}

int64_t Blocks(const TileSpan& span, int64_t block) {
    // Counts the steps that the loops of FillTiles make over the span: columns -2 .. 3 take 6
    // steps with a block of 1 and 2 steps with a block of 4.
    return (span.last - span.first) / block + 1;
}

// Narrows low .. high to the box's corners mapped into tile coordinates; false when
// nothing is left.
bool Narrow(int64_t& lowX, int64_t& highX, int64_t& lowY, int64_t& highY,
            const FixedVector2& minimum, const FixedVector2& maximum, const TTransform2D& map) {
    FixedVector2 low, high;
    MappedBox(
        minimum, maximum, [&](const FixedVector2& p) { return ApplyTransform2D(&map, &p); }, low,
        high);
    lowX = std::max<int64_t>(lowX, low.x);
    highX = std::min<int64_t>(highX, high.x);
    lowY = std::max<int64_t>(lowY, low.y);
    highY = std::min<int64_t>(highY, high.y);
    // A range that has shrunk to a single coordinate still counts as something left.
    return lowX <= highX && lowY <= highY;
}

// The largest block the scale of a placed tile can hold.
constexpr int64_t kLargestBlock = 32767;

}  // namespace

bool TPaintExpandingPort::GetClipBox(FixedVector2&, FixedVector2&) {
    // Without a clip box, FillTiles covers the whole area between its corners. The arguments stay
    // untouched, so they may be read only after a true result.
    return false;
}

int64_t TPaintExpandingPort::TileBlockSize(const TTransform2D& drawingToTiles, int64_t sizeX,
                                           int64_t sizeY, int64_t columns, int64_t rows) {
    // Tests columns * rows against kMostTiles without a product that could overflow; rows must not
    // be 0. A block of 1 means that tiles are drawn at their own size.
    if (columns <= kMostTiles / rows) return 1;
    // A device pixel's sides in tile coordinates.
    FixedVector2 origin, across, down;
    DeviceToDrawing(origin, 0, 0);
    DeviceToDrawing(across, 1, 0);
    DeviceToDrawing(down, 0, 1);
    const FixedVector2 corners[] = {origin, across, down};
    int64_t pixel = 0;
    // The pixel's size is the largest extent, in either tile coordinate, of its two mapped edges.
    for (int i = 1; i < 3; ++i) {
        const FixedVector2 a = ApplyTransform2D(&drawingToTiles, &corners[0]);
        const FixedVector2 b = ApplyTransform2D(&drawingToTiles, &corners[i]);
        pixel = std::max({pixel, std::abs(int64_t{b.x} - a.x), std::abs(int64_t{b.y} - a.y)});
    }
    const int64_t tile = std::min(sizeX, sizeY);
    // The division rounds up, so that a block is no smaller than a device pixel: a pixel of 35
    // over tiles of 10 needs 4.
    int64_t block = std::max<int64_t>(2, (pixel + tile - 1) / tile);
    // Blocks looks only at the difference, so spans from 0 stand in for the real ones.
    const TileSpan wide{0, columns - 1};
    const TileSpan high{0, rows - 1};
    while (block <= kLargestBlock && Blocks(wide, block) > kMostTiles / Blocks(high, block))
        block += std::max<int64_t>(1, block / 8);
    return block;
}

void TPaintExpandingPort::FillTiles(const PatternDefinition& definition,
                                    const TTransform2D& transform, const FixedVector2& corner1,
                                    const FixedVector2& corner2,
                                    const TTransform2D& drawingToTiles) {
    const FixedVector2& m = definition.pattern.tileMinimum;
    const int64_t sizeX = int64_t{definition.pattern.tileMaximum.x} - m.x;
    const int64_t sizeY = int64_t{definition.pattern.tileMaximum.y} - m.y;
    // SpanOf and TileBlockSize divide by these sizes, so a tile without extent must stop here.
    if (sizeX <= 0 || sizeY <= 0) return;
    // The corners may come in either order. They are in tile coordinates, which is why the clip
    // box is mapped before it narrows them.
    int64_t lowX = std::min(corner1.x, corner2.x), highX = std::max(corner1.x, corner2.x);
    int64_t lowY = std::min(corner1.y, corner2.y), highY = std::max(corner1.y, corner2.y);
    FixedVector2 clipMinimum, clipMaximum;
    if (GetClipBox(clipMinimum, clipMaximum) &&
        !Narrow(lowX, highX, lowY, highY, clipMinimum, clipMaximum, drawingToTiles))
        return;
    const TileSpan columns = SpanOf(lowX, highX, sizeX);
    const TileSpan rows = SpanOf(lowY, highY, sizeY);
    const int64_t block = TileBlockSize(drawingToTiles, sizeX, sizeY, Blocks(columns, 1),
                                        Blocks(rows, 1));
    if (block > kLargestBlock) return;
    const FixedNumber scale = static_cast<int32_t>(block << 16);
    const FixedNumber zero = 0;
    // One enlarged tile stands for block by block tiles, and the last one may reach past the end
    // of the span.
    for (int64_t column = columns.first; column <= columns.last; column += block) {
        for (int64_t row = rows.first; row <= rows.last; row += block) {
            // Scaling moves the tile's minimum to block * m, and the offset takes it on to the
            // start of the column. With m.x = 5, sizeX = 10, block 2 and column 3, the offset is
            // 30 - 10 = 20; the tile's edges 5 and 15 land on 30 and 50, covering columns 3 and 4.
            const FixedVector2 offset{Wrapped(column * sizeX - block * m.x),
                                      Wrapped(row * sizeY - block * m.y)};
            TTransform2D shift;
            shift.SetMatrix(&scale, &zero, &zero, &scale, &offset);
            TTransform2D placed;
            ComposeTransforms2D(&placed, &transform, &shift);
            definition.tile->ReplayTransformed(*this, placed);
        }
    }
}
