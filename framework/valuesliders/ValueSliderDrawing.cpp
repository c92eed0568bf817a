/*
 * Paints the track, knob icons and text for the sliders' DrawContents, using the colours of the UI
 * settings and the shared icon cache. Callers convert rectangles to the port's coordinates first.
 */
#include "framework/valuesliders/ValueSliderDrawing.h"

#include "foundation/utilities/UISettings.h"
#include "framework/valuesliders/ValueSliderUnit.h"
#include "platform/icons/RIconCache.h"
#include "platform/ports/Bevels.h"
#include "platform/ports/RGDPort.h"

namespace {

constexpr int kFaceColor = 0;
constexpr int kButtonTextColor = 10;
constexpr int32_t kSingleCentredLine = 2 | 4;

}  // namespace

void DrawActiveTrack(RGDPort* port, const ShortRect& rect, bool threeDLook) {
    if (threeDLook) {
        port->FillRectWithColor(rect, 0xFFFF, 0xFFFF, 0xFFFF);
    } else {
        const RGB16& face = GetUISettings().colors[kFaceColor];
        port->FillRectWithColor(rect, face.red, face.green, face.blue);
        port->SetPen(RGDPort::kPenCopy, 0, 1, 0xFFFF, 0xFFFF, 0xFFFF);
        // Inset by a pixel so that the frame drawn last does not cover it: a track from 10 to 110
        // gets a line from 11 to 108.
        port->DrawLine(static_cast<int16_t>(rect.left + 1), static_cast<int16_t>(rect.top + 1),
                       static_cast<int16_t>(rect.right - 2), static_cast<int16_t>(rect.top + 1));
        // Keeps the white pen from carrying over into later drawing.
        port->ResetPen();
    }
    DrawSunkenFrameOrRect(port, rect);
}

void DrawKnobIcon(RGDPort* port, ShortRect rect, int32_t iconID, bool darkened) {
    RIconCache* cache = GetIconCache();
    // Without a cache the knob is left undrawn, while the track and text still appear.
    if (cache == nullptr) return;
    const int32_t key = ValueSliderIconKey(iconID);
    if (darkened)
        cache->DrawIconDarkenedOnButtonFace(port, rect, key);
    else
        cache->DrawIconOnButtonFace(port, rect, key);
}

void DrawKnobText(RGDPort* port, const ShortRect& rect, const RString& text,
                  int32_t justification) {
    port->SetForeColor(GetUISettings().colors[kButtonTextColor]);
    port->DrawTextInRect(rect, text, justification, kSingleCentredLine);
}
