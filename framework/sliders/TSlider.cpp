/*
 * Keeps one stored integer, value_, as the thumb position and turns mouse, key and typed input
 * into changes of it. Input ends in the virtual SetValue, so a subclass can override it together
 * with GetValue to put positions and values on different scales. Drawing and hit testing share the
 * same track and thumb rectangles. Formatting the value text also refreshes step_ and
 * displayFactor_, which nudging and the value dialog use afterwards.
 */
#include "framework/sliders/TSlider.h"

#include <algorithm>
#include <cmath>

#include "foundation/events/REvent.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/objects/RObjectStream.h"
#include "foundation/strings/RHeapString.h"
#include "foundation/utilities/UISettings.h"
#include "framework/application/RApplication.h"
#include "framework/dialogitems/ItemTexts.h"
#include "framework/drawing/OffscreenBuffer.h"
#include "framework/sliders/SliderGeometry.h"
#include "framework/sliders/SliderUnit.h"
#include "framework/sliders/SliderValueDialog.h"
#include "framework/sliders/VisiblePart.h"
#include "platform/icons/RIconCache.h"
#include "platform/ports/Bevels.h"
#include "platform/ports/RGDPort.h"
#include "platform/toolbox/ToolboxInput.h"

namespace {

constexpr int16_t kDefaultThumbHeight = 6;
constexpr int32_t kTrackingInterval = 15;
constexpr int32_t kValueTextJustification = 0;
constexpr int32_t kValueTextFlags = 14;
constexpr int kFaceColor = 0;
constexpr int kShadowColor = 3;
constexpr int kButtonTextColor = 10;
constexpr double kLargestTyped = 32767.0;

// Character codes compared with the event's character. The digits must stay consecutive, because
// DoKeyEvent computes key - kZero.
enum Key : uint16_t {
    kHome = 1,
    kEnd = 4,
    kPageUp = 11,
    kPageDown = 12,
    kLeft = 28,
    kRight = 29,
    kUp = 30,
    kDown = 31,
    kPlus = 43,
    kMinus = 45,
    kZero = 48,
    kOne = 49,
    kNine = 57,
};

// Takes 64 bits so that callers can pass sums that overflow 32. The minimum is tested last and
// wins if the bounds are crossed.
int32_t ClampToRange(int64_t value, int32_t minimum, int32_t maximum) {
    if (value > maximum) value = maximum;
    if (value < minimum) value = minimum;
    return static_cast<int32_t>(value);
}

}  // namespace

TSlider::TSlider() {
    SetKeyboardTarget(true);
}

void TSlider::ReadFields(RObjectStream& stream) {
    RStaticText::ReadFields(stream);
    if (GetTemplateValue() != 0)
        SetTextFromList(static_cast<int16_t>(GetTemplateValue()), 1, false);
    // These two fields are read only to bring the stream to the initial value; dropping a read
    // would shift everything after it.
    stream.ReadShort();
    stream.ReadLong();
    // The initial value precedes its limits in the stream, so it waits in a local. Set before both
    // limits are known, it would be clamped to the wrong range.
    const int32_t initial = stream.ReadLong();
    minimum_ = stream.ReadLong();
    maximum_ = stream.ReadLong();
    SetValue(initial, false);
}

void TSlider::FinishCreate(RDocument* document) {
    RStaticText::FinishCreate(document);
    RHeapString text;
    GetText(&text);
    // The marker is looked for once, here. A text set later does not change whether the slider
    // reserves room for a value.
    valueText_ = slider_geometry::FindMarker(text) != 0;
    thumbHeight_ = kDefaultThumbHeight;
    SetWantsTarget(true);
    SetInset({}, false);
}

void TSlider::SetValue(int32_t value, bool redraw) {
    // A maximum below the minimum counts as equal to it: with limits 10 and 5 the value is 10.
    value_ = ClampToRange(value, minimum_, std::max(minimum_, maximum_));
    SetMixed(false, false);
    if (redraw) RedrawNow();
}

int32_t TSlider::GetFixedValue() {
    const int32_t value = GetValue();
    if (GetKind() != kKindInteger) return value;
    // The shift goes through unsigned because shifting a negative signed value left is not well
    // defined in older C++. A whole 3 becomes 0x00030000; numbers outside -32768 to 32767 lose
    // their high bits.
    return static_cast<int32_t>(static_cast<uint32_t>(value) << 16);
}

void TSlider::SetFixedValue(int32_t value, bool redraw) {
    if (GetKind() == kKindInteger)
        value = static_cast<int32_t>((static_cast<int64_t>(value) + 0x8000) >> 16);
    SetValue(value, redraw);
}

void TSlider::SetRange(int32_t minimum, int32_t maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
    SetValue(minimum, false);
}

void TSlider::Nudge(bool up) {
    int64_t step = step_;
    if ((GetModifierKeys() & kShiftKeyDown) != 0) step *= 10;
    // The sum is formed in 64 bits and cut to 32 before SetValue applies the slider's own limits.
    // From 5 with a step of 1, Shift and up give 15. The event goes out even when the value was
    // already at its limit.
    const int64_t next = static_cast<int64_t>(GetValue()) + (up ? step : -step);
    SetValue(static_cast<int32_t>(std::clamp<int64_t>(next, INT32_MIN, INT32_MAX)), true);
    SendEvent(kValueChangedEvent);
}

void TSlider::SetHilite(uint8_t state, bool redraw) {
    StoreHilite(state);
    if (redraw) RedrawNow();
}

void TSlider::RedrawHilite() {
    SetHilite(GetHilite() != 0 ? 0 : 1, true);
}

void TSlider::BecomeTarget() {
    RedrawNow();
    RStaticText::BecomeTarget();
}

void TSlider::ResignTarget() {
    RedrawNow();
    RStaticText::ResignTarget();
}

void TSlider::RedrawNow() {
    if (CanDrawNow()) Redraw();
}

int32_t TSlider::ValueAtPosition(int32_t position) {
    const int32_t stored = value_;
    // The position is put into value_ just long enough for the virtual GetValue to convert it,
    // then the old one is restored. An override of GetValue must therefore work from the stored
    // value.
    value_ = position;
    const int32_t value = GetValue();
    value_ = stored;
    return value;
}

bool TSlider::MoveThumbTo(int32_t position) {
    // Positions are compared here, not values. SetValue below gets the converted value, so an
    // override can map it back to a position.
    if (position == value_) return false;
    SetValue(ValueAtPosition(position), true);
    return true;
}

bool TSlider::DoKeyEvent(REvent* event) {
    const uint16_t key = event->character;
    int32_t value;
    if (key == kHome || key == kPageUp) {
        value = minimum_;
    } else if (key == kEnd || key == kPageDown || key == kZero) {
        value = maximum_;
    } else if (key >= kOne && key <= kNine) {
        // Digits pick tenths of the maximum, not of the span between the limits: with a maximum of
        // 200, key 5 gives 100. The product is 64 bits wide to avoid overflow, and SetValue raises
        // results below the minimum.
        value = static_cast<int32_t>(static_cast<int64_t>(key - kZero) * maximum_ * 10 / 100);
    } else if (key == kLeft || key == kDown || key == kMinus) {
        Nudge(false);
        return true;
    } else if (key == kRight || key == kUp || key == kPlus) {
        Nudge(true);
        return true;
    } else {
        return RView::DoKeyEvent(event);
    }
    // The keys name values, so a scaled slider's thumb goes where the value lies.
    if (value != GetValue()) {
        SetValue(value, true);
        // A key press reports like a short drag: the changing event unless silent, then the final
        // one.
        if (!silent_) SendEvent(kValueChangingEvent);
        SendEvent(kValueChangedEvent);
    }
    return true;
}

int16_t TSlider::ValueAreaWidth() {
    if (!valueText_) return 0;
    return ScaleSliderWidth(slider_geometry::kValueAreaWidth);
}

void TSlider::GetTrackRect(ShortRect* track) {
    ShortRect extent;
    GetExtentInWindow(&extent);
    *track = slider_geometry::TrackRect(extent, ValueAreaWidth(), thumbHeight_);
}

void TSlider::GetThumbRect(ShortRect* thumb) {
    ShortRect extent, track;
    GetExtentInWindow(&extent);
    GetTrackRect(&track);
    // The stored value_ is used rather than GetValue, because the thumb sits at the position even
    // where a subclass reports another value for it.
    const int16_t x = slider_geometry::ThumbPosition(value_, minimum_, maximum_, track);
    *thumb = slider_geometry::ThumbRect(extent, x);
}

void TSlider::FormatValue(RString* text) {
    RHeapString pattern;
    GetText(&pattern);
    const slider_geometry::ValueText shown =
        slider_geometry::FormatValueText(pattern, GetFixedValue(), GetValue(), GetKind(), text);
    // A step of 0 means the text names none, so the one from SetStep stays. The factor is replaced
    // at each call.
    if (shown.step != 0) step_ = shown.step;
    displayFactor_ = shown.factor;
}

void TSlider::Draw(const LongRect&) {
    RGDPort* port = GetPort();
    if (port == nullptr) return;
    ShortRect extent, area;
    GetExtentInWindow(&extent);
    // From here on, area is the visible part while extent stays the full rectangle, so the layout
    // does not shift when the slider is partly hidden.
    if (!GetVisiblePart(this, extent, &area)) return;
    OffscreenBuffer buffer;
    buffer.Begin(area);
    if (buffer.GetPort() == nullptr) return;
    DrawInto(buffer.GetPort(), extent);
    buffer.CopyToPort(port, area);
}

void TSlider::DrawInto(RGDPort* port, const ShortRect& extent) {
    ShortRect track;
    GetTrackRect(&track);
    RGB16 background;
    GetEraseColor(&background);
    // The background covers the whole extent, so it has to come before the text, the track and the
    // thumb, which lies on top.
    port->FillRectWithColor(extent, background.red, background.green, background.blue);
    port->SetTextStyle(GetTextStyle());
    // A mixed slider has no single value to show, so its text is left out. A dimmed one keeps its
    // text but loses its thumb below.
    if (valueText_ && !IsMixed()) DrawValueText(port, extent);
    DrawTrack(port, track, slider_geometry::ThumbPosition(value_, minimum_, maximum_, track));
    if (!IsDimmed()) DrawThumb(port, extent);
}

void TSlider::DrawValueText(RGDPort* port, const ShortRect& extent) {
    RHeapString text;
    FormatValue(&text);
    const UISettings& settings = GetUISettings();
    port->SetForeColor(settings.colors[IsDimmed() ? kShadowColor : kButtonTextColor]);
    port->DrawTextInRect(slider_geometry::ValueArea(extent, ValueAreaWidth()), text,
                         kValueTextJustification, kValueTextFlags);
}

void TSlider::DrawTrack(RGDPort* port, const ShortRect& track, int16_t thumbPosition) {
    const UISettings& settings = GetUISettings();
    if (settings.threeDLook != 0) {
        port->FillRectWithColor(track, 0xFFFF, 0xFFFF, 0xFFFF);
    } else {
        const RGB16& face = settings.colors[kFaceColor];
        const RGB16& shadow = settings.colors[kShadowColor];
        port->FillRectWithColor(track, face.red, face.green, face.blue);
        // The white line runs along the second row of the whole track. The fill drawn after it
        // starts on that same row, so the line stays visible only to the right of the thumb.
        port->SetPen(RGDPort::kPenCopy, 0, 1, 0xFFFF, 0xFFFF, 0xFFFF);
        port->DrawLine(track.left, static_cast<int16_t>(track.top + 1), track.right,
                       static_cast<int16_t>(track.top + 1));
        port->ResetPen();
        // The order is top, left, bottom, right. The fill ends one past the thumb position but
        // stays inside the frame: for a track from 10 to 110, a thumb at 50 gives 11 to 51, and
        // one at 110 stops at 109.
        ShortRect filled = {static_cast<int16_t>(track.top + 1),
                            static_cast<int16_t>(track.left + 1),
                            static_cast<int16_t>(track.bottom - 1),
                            std::min<int16_t>(static_cast<int16_t>(thumbPosition + 1),
                                              static_cast<int16_t>(track.right - 1))};
        if (filled.right > filled.left)
            port->FillRectWithColor(filled, shadow.red, shadow.green, shadow.blue);
    }
    DrawSunkenFrameOrRect(port, track);
}

void TSlider::DrawThumb(RGDPort* port, const ShortRect& extent) {
    ShortRect thumb;
    GetThumbRect(&thumb);
    RIconCache* cache = GetIconCache();
    const bool target = IsTarget();
    if (cache != nullptr) {
        const int32_t key = GetSliderThumbKey();
        // The mixed state is tested first, so it decides the icon even when the slider is the
        // target.
        if (IsMixed())
            cache->DrawIconDimmedOnButtonFace(port, thumb, key);
        else if (target)
            cache->DrawIconDarkenedOnButtonFace(port, thumb, key);
        else
            cache->DrawIconOnButtonFace(port, thumb, key);
    }
    // The dotted frame marks the keyboard target and is drawn even if there is no icon cache.
    if (!target) return;
    port->SetPen(RGDPort::kPenCopy, RGDPort::kPenDot, 1, 0, 0, 0);
    port->FrameRect({static_cast<int16_t>(extent.top + 1), static_cast<int16_t>(extent.left + 1),
                     static_cast<int16_t>(extent.bottom - 1),
                     static_cast<int16_t>(extent.right - 1)});
    port->ResetPen();
}

void TSlider::MouseDown(const LongPoint& localPoint, REvent* event, void*) {
    if (event != nullptr && event->clickCount == 2) return RunValueDialog();
    ShortPoint point;
    LocalToWindowPoint(localPoint, &point);
    ShortRect thumb, track;
    GetThumbRect(&thumb);
    GetTrackRect(&track);
    // The grip reaches one pixel beyond the thumb at the top and sides and three below, so a near
    // miss still takes hold of it.
    const ShortRect grip = {
        static_cast<int16_t>(thumb.top - 1), static_cast<int16_t>(thumb.left - 1),
        static_cast<int16_t>(thumb.bottom + 3), static_cast<int16_t>(thumb.right + 1)};
    if (grip.ContainsPoint(point))
        return TrackThumb(point.h - ((thumb.left + thumb.right + 1) >> 1), false);
    // A click elsewhere on the track brings the thumb's middle to the mouse without waiting for a
    // movement.
    if (track.ContainsPoint(point)) TrackThumb(0, true);
}

void TSlider::TrackThumb(int32_t offset, bool moveAtOnce) {
    const InputHooks& input = GetFoundationHooks().input;
    SetHilite(1, true);
    bool changed = false;
    bool first = true;
    // Starting at the window origin makes the first pass count as a movement unless the mouse is
    // exactly there; moveAtOnce covers that case for track clicks.
    ShortPoint last = {};
    // Polls until the button is released or the view can no longer be focused.
    while (input.isMouseButtonDown() && Focus(true)) {
        ShortPoint screen;
        input.getMouseLocation(&screen);
        LongPoint local;
        ScreenToLocal(screen, &local);
        ShortPoint point;
        LocalToWindowPoint(local, &point);
        // Yields on every pass, moved or not, so that other threads run while the button is held.
        input.yieldToThreads(kTrackingInterval);
        const bool moved = point.h != last.h || point.v != last.v;
        if (!moved && !(first && moveAtOnce)) {
            first = false;
            continue;
        }
        first = false;
        last = point;
        ShortRect track;
        GetTrackRect(&track);
        if (MoveThumbTo(
                slider_geometry::PositionValue(point.h - offset, minimum_, maximum_, track))) {
            // Stays set even if the thumb is dragged back to where it began, so the final event is
            // still sent.
            changed = true;
            if (!silent_) SendEvent(kValueChangingEvent);
        }
    }
    SetHilite(0, true);
    if (changed) SendEvent(kValueChangedEvent);
}

void TSlider::RunValueDialog() {
    RHeapString text, minimum, maximum;
    // Called for its side effect: it brings displayFactor_ up to date before it is read. The text
    // itself is not used.
    FormatValue(&text);
    const double factor = displayFactor_;
    const bool integer = GetKind() == kKindInteger;
    // The formatter wants each limit both as 16.16 and as stored, so whole-number limits are
    // shifted up first.
    const int32_t low =
        integer ? static_cast<int32_t>(static_cast<uint32_t>(minimum_) << 16) : minimum_;
    const int32_t high =
        integer ? static_cast<int32_t>(static_cast<uint32_t>(maximum_) << 16) : maximum_;
    RHeapString pattern;
    GetText(&pattern);
    slider_geometry::FormatValueText(pattern, low, minimum_, GetKind(), &minimum);
    slider_geometry::FormatValueText(pattern, high, maximum_, GetKind(), &maximum);
    const double v = GetFixedValue() / 65536.0;
    // Checks before multiplying that the scaled number fits 16.16. With a factor of 100 the limit
    // is 327.67, so a value of 400 is shown as the largest fixed number instead of overflowing.
    FixedNumber typed = std::fabs(v) > kLargestTyped / factor
                            ? FixedNumber(v < 0 ? kFixedMin : kFixedMax)
                            : FixedFromDoubleUnchecked(v * factor);
    if (!RunSliderValueDialog(&typed, minimum, maximum)) return;
    // Dividing by the factor undoes the scaling: 50 typed at a factor of 100 becomes 0.5.
    // SetFixedValue then rounds for whole-number sliders, and a number outside the range ends at
    // the nearer limit.
    SetFixedValue(FixedFromDoubleUnchecked(typed.raw / 65536.0 / factor).raw, true);
    SendEvent(kValueChangedEvent);
}
