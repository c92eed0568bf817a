/*
 * Grows and queries the shape model's rectangles and prepares the record that a hit test compares
 * shapes with. The record gets its drawing position last, because that is worked out from the view
 * position the port fills in first.
 */
#include "drawing2d/shapes/ShapeTypes.h"

#include <algorithm>

#include "drawing2d/ports/TDrawingPort.h"

void ShapeRect::Add(FixedNumber x, FixedNumber y) {
    minX = std::min(minX.raw, x.raw);
    maxX = std::max(maxX.raw, x.raw);
    minY = std::min(minY.raw, y.raw);
    maxY = std::max(maxY.raw, y.raw);
}

void ShapeRect::Add(const ShapeRect& other) {
    minX = std::min(minX.raw, other.minX.raw);
    maxX = std::max(maxX.raw, other.maxX.raw);
    minY = std::min(minY.raw, other.minY.raw);
    maxY = std::max(maxY.raw, other.maxY.raw);
}

bool ShapeRect::Contains(const FixedVector2& p) const {
    return minX <= p.x && p.x <= maxX && minY <= p.y && p.y <= maxY;
}

// Subtracts in 64 bits because the span from -32767.0 to +32767.0 does not fit a FixedNumber; the
// empty rectangle gives a negative side.
int64_t ShapeRect::LargerSide() const {
    return std::max(int64_t{maxX} - minX, int64_t{maxY} - minY);
}

ShapeHitRecord::ShapeHitRecord(int16_t h, int16_t v, TDrawingPort& port, TPointMapper* mapper)
    : deviceH(h), deviceV(v), viewPosition{}, inverseValues{}, drawingPosition{}, mapper(mapper) {
    port.DeviceToDrawing(viewPosition, h, v);
    if (mapper == nullptr) {
        drawingPosition = viewPosition;
        return;
    }
    mapper->MapFromView(viewPosition, inverseValues, drawingPosition);
}

void FailNotImplemented() {
    RaiseFailure(kFailNotImplemented, 0);
}
