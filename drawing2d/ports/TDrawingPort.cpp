/*
 * Supplies a do-nothing body for the whole drawing interface, so that a receiver overrides just
 * the calls it cares about and the rest of the stream passes without effect. The queries answer
 * false, and the pair of coordinate conversions does the only arithmetic, between whole device
 * units and fixed-point values with 16 fraction bits. No state is kept between calls.
 */
#include "drawing2d/ports/TDrawingPort.h"

// TPaintExpandingPort takes this false as the need to turn gradient or pattern paint into plain
// calls, so a receiver that paints a kind itself must answer true for it.
bool TDrawingPort::SupportsPaintKind(int32_t) {
    return false;
}

void TDrawingPort::BeginUpdate(const FixedVector2&, const FixedVector2&) {}
void TDrawingPort::BeginDrawing(const TDrawingHeader&) {}
void TDrawingPort::BeginGroup(const TShapeAttributes&) {}
void TDrawingPort::BeginText(const TShapeAttributes&, const TTextBox&) {}
void TDrawingPort::BeginPath(const FixedVector2&, const TPaintStyle&) {}
void TDrawingPort::LineTo(const FixedVector2&) {}
void TDrawingPort::QuadraticTo(const FixedVector2&, const FixedVector2&) {}
void TDrawingPort::CubicTo(const FixedVector2&, const FixedVector2&, const FixedVector2&) {}
void TDrawingPort::EndPath() {}
void TDrawingPort::DrawHandle(const FixedVector2&, const HandleMark&) {}
void TDrawingPort::DrawLine(const FixedVector2&, const FixedVector2&) {}
void TDrawingPort::DrawTangentMark(const FixedVector2&, const FixedVector2&, uint8_t) {}
void TDrawingPort::BeginFontRun(const TTextStyle&, const TPaintStyle&) {}
void TDrawingPort::BeginGlyph(const TGlyphRecord&) {}
void TDrawingPort::EndGlyph() {}
void TDrawingPort::EndFontRun() {}
void TDrawingPort::DrawCircle(const FixedVector2&, FixedNumber) {}
void TDrawingPort::SpareNotification() {}
void TDrawingPort::EndText() {}
void TDrawingPort::EndGroup() {}
void TDrawingPort::EndDrawing() {}
void TDrawingPort::BeginHitTest(int16_t, int16_t) {}

bool TDrawingPort::EndHitTest() {
    return false;
}

void TDrawingPort::DeviceToDrawing(FixedVector2& out, int32_t h, int32_t v) {
    // One unit is 65536, so h = 3 becomes 196608.
    out.Set(WrapShiftLeft(h, 16), WrapShiftLeft(v, 16));
}

void TDrawingPort::DrawingToDevice(int16_t& h, int16_t& v, const FixedVector2& point) {
    // The shift drops the fraction toward the lower integer, not toward zero: 98304 (1.5) gives 1,
    // and -32768 (-0.5) gives -1.
    h = static_cast<int16_t>(point.x >> 16);
    v = static_cast<int16_t>(point.y >> 16);
}

void TDrawingPort::SpareNotificationWithArgument(int32_t) {}
void TDrawingPort::BeginGradient(const TGradient&) {}
void TDrawingPort::AddGradientStop(const TGradientStop&) {}
void TDrawingPort::EndGradient() {}
void TDrawingPort::BeginPattern(const TPattern&) {}
void TDrawingPort::EndPattern() {}
void TDrawingPort::BeginLayer(const TLayer&) {}
void TDrawingPort::EndLayer() {}
