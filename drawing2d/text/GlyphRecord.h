#pragma once
#include <cstdint>

#include "foundation/geometry/FixedVector.h"
#include "foundation/objects/RObject.h"
#include "foundation/text/RStreamable.h"

class TTextStyle;

// Where a traced outline goes: contours in drawing coordinates (points at the style's
// size, y up). A contour starts with MoveTo, whose flag is 0 for TrueType contours and 1
// for Type Manager contours, and ends with ClosePath after a line back to its start point
// whenever the last piece ended elsewhere.
class TPathCallbacks {
public:
    virtual ~TPathCallbacks() = default;
    virtual void MoveTo(const FixedVector2& point, int16_t flag) = 0;
    virtual void LineTo(const FixedVector2& point) = 0;
    virtual void QuadraticTo(const FixedVector2& control, const FixedVector2& end) = 0;
    virtual void CubicTo(const FixedVector2& control1, const FixedVector2& control2,
                         const FixedVector2& end) = 0;
    virtual void ClosePath() = 0;
};

// One character of a text run. Stored only through the drawing tokens.
class TGlyphRecord : public RObject, public RStreamable {
public:
    // Traces the character in the style's font through the platform's font services and
    // answers its advance; nothing is traced and the advance is zero without them.
    FixedVector2 GetOutline(const TTextStyle& style, TPathCallbacks& path) const;

    using RObject::ReadFrom;
    void ReadFrom(RStream&) override {}
    void WriteTo(RStream&) override {}

    uint16_t characterCode = 0;
    // Not stored.
    FixedNumber penH;
    FixedNumber penV;
};
