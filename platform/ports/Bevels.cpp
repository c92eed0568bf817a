/*
 * Builds frames from one-pixel rings whose colours make them look raised, sunken or etched.
 * DrawBevel does the line work; the functions after it mostly just choose its colours from the UI
 * settings, in the order outer top-left, inner top-left, inner bottom-right, outer bottom-right.
 * The frame functions test the 3D look setting first and fall back to plain lines in the reset
 * pen, while the bevel functions draw their shading whatever that setting says.
 */
#include "platform/ports/Bevels.h"

#include "foundation/utilities/UISettings.h"
#include "platform/ports/RGDPort.h"

namespace {

// Indexes of the button colours in the UI settings.
constexpr int kButtonHighlight = 2;
constexpr int kButtonShadow = 3;
constexpr int kDarkShadow = 4;
constexpr int kLight = 5;

const RGB16& SettingsColor(int index) {
    return GetUISettings().colors[index];
}

bool ThreeDLook() {
    return GetUISettings().threeDLook != 0;
}

void UseColor(RGDPort* port, const RGB16& color) {
    port->SetPen(RGDPort::kPenCopy, RGDPort::kPenSolid, 1, color.red, color.green, color.blue);
}

// Takes 32-bit coordinates so that callers can work out edges such as right - 1 freely; they are
// narrowed just before the port gets them.
void Line(RGDPort* port, int32_t h1, int32_t v1, int32_t h2, int32_t v2) {
    port->DrawLine(WrapShort(h1), WrapShort(v1), WrapShort(h2), WrapShort(v2));
}

void DrawPlainFrame(RGDPort* port, const ShortRect& rect) {
    port->ResetPen();
    port->FrameRect(rect);
}

}  // namespace

void DrawBevel(RGDPort* port, const ShortRect& rect, bool withInnerRing, const RGB16& outerTopLeft,
               const RGB16& innerTopLeft, const RGB16& innerBottomRight,
               const RGB16& outerBottomRight, bool omitTop) {
    const int32_t top = rect.top, left = rect.left, bottom = rect.bottom, right = rect.right;
    UseColor(port, outerTopLeft);
    if (!omitTop) Line(port, left, top, right - 1, top);
    Line(port, left, top, left, bottom - 1);
    UseColor(port, outerBottomRight);
    // These two lines run on to right and bottom, while the top-left pair stops one short, so the
    // two shared corners take this colour.
    Line(port, left, bottom - 1, right, bottom - 1);
    Line(port, right - 1, top, right - 1, bottom);
    if (!withInnerRing) return;
    UseColor(port, innerBottomRight);
    // For a rectangle from 0 to 10 the inner lines lie at 1 and 8. Here the top-left colour comes
    // last, so its lines end at right - 2 and bottom - 2 to leave the corners to the bottom-right
    // colour.
    Line(port, left + 1, bottom - 2, right - 1, bottom - 2);
    Line(port, right - 2, top + 1, right - 2, bottom - 1);
    UseColor(port, innerTopLeft);
    if (!omitTop) Line(port, left + 1, top + 1, right - 2, top + 1);
    Line(port, left + 1, top + 1, left + 1, bottom - 2);
}

void DrawSunkenBevel(RGDPort* port, const ShortRect& rect, bool withInnerRing) {
    DrawBevel(port, rect, withInnerRing, SettingsColor(kButtonShadow), SettingsColor(kDarkShadow),
              SettingsColor(kLight), SettingsColor(kButtonHighlight), false);
}

void DrawRaisedBevel(RGDPort* port, const ShortRect& rect, bool withInnerRing) {
    DrawBevel(port, rect, withInnerRing, SettingsColor(kButtonHighlight), SettingsColor(kLight),
              SettingsColor(kButtonShadow), SettingsColor(kDarkShadow), false);
}

// Differs from the sunken bevel in the top-left pair alone: the dark shadow is outside and the
// button shadow inside.
void DrawPushedButtonBevel(RGDPort* port, const ShortRect& rect) {
    DrawBevel(port, rect, true, SettingsColor(kDarkShadow), SettingsColor(kButtonShadow),
              SettingsColor(kLight), SettingsColor(kButtonHighlight), false);
}

void DrawButtonBevel(RGDPort* port, const ShortRect& rect) {
    DrawRaisedBevel(port, rect, true);
}

void DrawSunkenFrameOrRect(RGDPort* port, const ShortRect& rect) {
    if (!ThreeDLook()) return DrawPlainFrame(port, rect);
    DrawSunkenBevel(port, rect, true);
}

// Alternating shadow and highlight puts a light line beside a dark one on all four sides, which
// reads as a groove.
void DrawEtchedFrame(RGDPort* port, const ShortRect& rect) {
    if (!ThreeDLook()) return DrawPlainFrame(port, rect);
    DrawBevel(port, rect, true, SettingsColor(kButtonShadow), SettingsColor(kButtonHighlight),
              SettingsColor(kButtonShadow), SettingsColor(kButtonHighlight), false);
}

void DrawThinSunkenFrame(RGDPort* port, const ShortRect& rect) {
    if (!ThreeDLook()) return DrawPlainFrame(port, rect);
    // Without the inner ring DrawBevel returns before it reads the inner colours, so their value
    // does not matter.
    const RGB16 unused{};
    DrawBevel(port, rect, false, SettingsColor(kButtonShadow), unused, unused,
              SettingsColor(kButtonHighlight), false);
}

void DrawOpenTopFrame(RGDPort* port, const ShortRect& rect) {
    if (ThreeDLook()) {
        DrawBevel(port, rect, true, SettingsColor(kButtonHighlight), SettingsColor(kLight),
                  SettingsColor(kButtonShadow), SettingsColor(kDarkShadow), true);
        return;
    }
    // The plain form is three joined lines, down, across and up, because FrameRect would draw the
    // top edge too.
    const int32_t top = rect.top, left = rect.left, bottom = rect.bottom, right = rect.right;
    port->ResetPen();
    Line(port, left, top, left, bottom - 1);
    Line(port, left, bottom - 1, right - 1, bottom - 1);
    Line(port, right - 1, bottom - 1, right - 1, top);
}
