#pragma once
#include <cstdint>

#include "drawing2d/values/DrawingRecords.h"
#include "foundation/geometry/FixedVector.h"

class TTextBox;
class TGlyphRecord;
class TTextStyle;

// The mark of an editor handle. Kinds: 0 filled square, 1 hollow square (its inside
// erased first), 2 and 5 filled circle, 3 and 4 hollow circle (3 with a 2-pixel pen);
// other kinds draw nothing.
struct HandleMark {
    void SetKind(int32_t newKind) { kind = newKind; }

    int32_t kind = 0;
};

// The interface every 2D drawing travels through, as an ordered stream of calls; the
// receiver decides what the stream becomes. Points are in drawing coordinates.
//
// Calling grammar, which every sender produces and every receiver may rely on:
// - a drawing is BeginDrawing, elements, EndDrawing; BeginUpdate, when used, comes first;
// - an element is a group (BeginGroup, elements, EndGroup; groups nest), a text
//   (BeginText, font runs, EndText; a run is BeginFontRun, glyphs, EndFontRun; a glyph is
//   BeginGlyph, EndGlyph), a path, a gradient definition (BeginGradient, AddGradientStop
//   per stop in ramp order, EndGradient), a pattern definition (BeginPattern, the
//   elements of its tile, EndPattern) or a layer (BeginLayer, elements, EndLayer);
//   definitions come before the paths that name them;
// - a path is BeginPath, any number of LineTo, QuadraticTo and CubicTo, each starting
//   where the last one ended, then EndPath; it is closed when its last point equals its
//   start point;
// - the feedback calls (DrawHandle, DrawLine, DrawTangentMark, DrawCircle) may come
//   anywhere, also outside a drawing;
// - BeginHitTest and EndHitTest bracket ordinary drawing calls.
// Receivers that build something check the grammar (failure 1013); painters and writers
// do not.
//
// Every operation of this class does nothing; EndHitTest and SupportsPaintKind answer
// false. The slot order is fixed.
class TDrawingPort {
public:
    static constexpr int32_t kGradientFills = 0;
    static constexpr int32_t kPatternFills = 1;

    virtual ~TDrawingPort() = default;
    virtual bool SupportsPaintKind(int32_t kind);
    virtual void BeginUpdate(const FixedVector2& corner1, const FixedVector2& corner2);
    virtual void BeginDrawing(const TDrawingHeader& header);
    virtual void BeginGroup(const TShapeAttributes& attributes);
    virtual void BeginText(const TShapeAttributes& attributes, const TTextBox& box);
    virtual void BeginPath(const FixedVector2& start, const TPaintStyle& style);
    virtual void LineTo(const FixedVector2& end);
    virtual void QuadraticTo(const FixedVector2& control, const FixedVector2& end);
    virtual void CubicTo(const FixedVector2& control1, const FixedVector2& control2,
                         const FixedVector2& end);
    virtual void EndPath();
    virtual void DrawHandle(const FixedVector2& point, const HandleMark& mark);
    virtual void DrawLine(const FixedVector2& from, const FixedVector2& to);
    virtual void DrawTangentMark(const FixedVector2& point, const FixedVector2& direction,
                                 uint8_t small);
    virtual void BeginFontRun(const TTextStyle& textStyle, const TPaintStyle& paintStyle);
    virtual void BeginGlyph(const TGlyphRecord& glyph);
    virtual void EndGlyph();
    virtual void EndFontRun();
    virtual void DrawCircle(const FixedVector2& centre, FixedNumber radius);
    virtual void SpareNotification();
    virtual void EndText();
    virtual void EndGroup();
    virtual void EndDrawing();
    // From now on, note whether what is drawn covers the device point.
    virtual void BeginHitTest(int16_t h, int16_t v);
    // Whether anything drawn since BeginHitTest covered the point.
    virtual bool EndHitTest();
    // The base maps device (h, v) to (h, v) in drawing units.
    virtual void DeviceToDrawing(FixedVector2& out, int32_t h, int32_t v);
    // The base answers the integer parts (the values shifted right by 16).
    virtual void DrawingToDevice(int16_t& h, int16_t& v, const FixedVector2& point);
    virtual void SpareNotificationWithArgument(int32_t argument);
    virtual void BeginGradient(const TGradient& gradient);
    virtual void AddGradientStop(const TGradientStop& stop);
    virtual void EndGradient();
    virtual void BeginPattern(const TPattern& pattern);
    virtual void EndPattern();
    virtual void BeginLayer(const TLayer& layer);
    virtual void EndLayer();
};
