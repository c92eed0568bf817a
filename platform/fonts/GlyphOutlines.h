#pragma once
#include "drawing2d/text/GlyphRecord.h"

class TTextStyle;

// The outline of one character of a style's family at its size, traced into the path
// (points in points, y up), and the character's advance. By the style's technology:
// TrueType outlines from GetGlyphOutlineA, Type 1 outlines from the Type Manager; any
// other technology traces nothing and advances (0, 0). Character codes below 256 are the
// program's 8-bit text; larger ones are Unicode code points.
//
// A font that cannot be made traces nothing and advances (0, 0); a character without an
// outline only advances. The path's own failures pass through after the font, the context
// and the outline's memory are released.
FixedVector2 GetGlyphOutline(const TGlyphRecord& glyph, const TTextStyle& style,
                             TPathCallbacks& path);
FixedVector2 GetTrueTypeGlyphOutline(const TGlyphRecord& glyph, const TTextStyle& style,
                                     TPathCallbacks& path);
FixedVector2 GetTypeManagerGlyphOutline(const TGlyphRecord& glyph, const TTextStyle& style,
                                        TPathCallbacks& path);

// Passes the Type Manager's outline records on to a path: each contour starts with flag 1,
// and a close path that does not end at the contour's start draws the line back to it.
class TypeManagerOutlineTrace {
public:
    explicit TypeManagerOutlineTrace(TPathCallbacks& path) : path_(path) {}

    static bool MoveTo(const FixedVector2& point, void* trace);
    static bool LineTo(const FixedVector2& point, void* trace);
    static bool CurveTo(const FixedVector2& control1, const FixedVector2& control2,
                        const FixedVector2& end, void* trace);
    static bool ClosePath(void* trace);

private:
    TPathCallbacks& path_;
    FixedVector2 start_;
    FixedVector2 current_;
};
