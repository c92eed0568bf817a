#pragma once
#include <cstdint>

#include "drawing2d/values/ColorValue.h"
#include "drawing2d/values/Transform2D.h"
#include "foundation/strings/FixedStrings.h"

// The paint records of paths and texts. Each stores itself as a tagged block under its
// owner's tag; unknown tags are skipped, and a name longer than 31 characters fails with
// -7 when read.

// One colour of a gradient ramp: 'colo', 'midP', 'ramp'.
class TGradientStop : public RStreamable {
public:
    TGradientStop();
    void ReadTag(uint32_t tag, RStream& stream) override;
    void WriteFields(RStream& stream) override;

    ColorValue colour;
    FixedNumber midpoint;
    FixedNumber rampPosition;
};

// A gradient definition's header, or a paint style's reference to a named gradient; an
// empty name means no gradient. Type 1 is linear, 2 radial. Stored as 'oriX', 'oriY',
// 'angl', 'leng', 'name', 'type'; the transform is not stored.
class TGradient : public RStreamable {
public:
    TGradient();
    void ReadTag(uint32_t tag, RStream& stream) override;
    void WriteFields(RStream& stream) override;

    FixedNumber originH;
    FixedNumber originV;
    FixedNumber angle;  // radians
    FixedNumber length;
    int32_t type;
    RString31 name;
    TTransform2D transform;
};

// A pattern definition's header or a reference to a named pattern; an empty name means no
// pattern. Stored as 'min ', 'max ', 'name'; the transform is not stored.
class TPattern : public RStreamable {
public:
    TPattern();
    void ReadTag(uint32_t tag, RStream& stream) override;
    void WriteFields(RStream& stream) override;

    RString31 name;
    FixedVector2 tileMinimum;
    FixedVector2 tileMaximum;
    TTransform2D transform;
};

// How a path, a text run or a group is painted. Stored as 'hasF', then 'colF' and 'fill'
// (the fill rule) when filled; 'hasS', then 'colS', 'widt', 'cap ', 'join' when stroked,
// and 'mitL' only for the mitred join 0. The dotted flag, pattern and gradient are not
// stored.
class TPaintStyle : public RStreamable {
public:
    TPaintStyle();
    void ReadTag(uint32_t tag, RStream& stream) override;
    void WriteFields(RStream& stream) override;

    ColorValue fillColour;
    ColorValue strokeColour;
    FixedNumber strokeWidth;
    FixedNumber miterLimit;
    uint8_t hasStroke;
    uint8_t hasFill;
    int16_t lineCap;
    int16_t lineJoin;
    int16_t fillRule;
    int16_t dotted;
    TPattern pattern;
    TGradient gradient;
};
