/*
 * Turns the part events of a native scroll bar into hit events and 32-bit values. HandleEvent
 * takes parts 20 to 23 and the thumb, 129, and drops other numbers. It relies on the press value
 * that MouseDown saved in RPlatformControl. Stepping runs from DoPart through ScrollForPart to
 * ScrollBy, which clamps the sum and sets it.
 */
#include "framework/controls/RScrollBar.h"

#include "foundation/failure/Failure.h"
#include "foundation/objects/RObjectStream.h"

namespace {

constexpr int16_t kPartLineUp = 20;
constexpr int16_t kPartPageUp = 22;
constexpr int16_t kPartPageDown = 23;
constexpr int16_t kPartThumb = 129;
constexpr int16_t kPartNone = 0;

}  // namespace

RScrollBar::RScrollBar() {
    SetHitEvent(kHorizontalHitEvent);
    SetKeyboardTarget(false);
}

void RScrollBar::InitScrollBar(RScrollBar* bar, RView* superview, const LongPoint& location,
                               const LongPoint& size, int32_t horizontalDeterminer,
                               int32_t verticalDeterminer, int32_t axis, int32_t value,
                               int32_t minimum, int32_t maximum) {
    // Set before the call below, which deletes the bar on failure, so nothing may touch it
    // afterwards.
    bar->axis_ = axis;
    bar->SetHitEvent(axis == kHorizontal ? kHorizontalHitEvent : kVerticalHitEvent);
    InitPlatformControl(bar, superview, location, size, horizontalDeterminer, verticalDeterminer,
                        RString31(), value, minimum, maximum, kScrollBarKind);
}

void RScrollBar::ReadFields(RObjectStream& stream) {
    RPlatformControl::ReadFields(stream);
    axis_ = stream.ReadByte() != 0 ? kHorizontal : kVertical;
    const int32_t value = stream.ReadLong();
    const int32_t minimum = stream.ReadLong();
    const int32_t maximum = stream.ReadLong();
    // Comes last because the native control takes its bounds and text style from the fields read
    // before.
    CreateNativeControl(RString31(), value, minimum, maximum, kScrollBarKind);
}

void* RScrollBar::HandleEvent(int32_t number, RObject* source, void* data) {
    if (number >= kPartLineUp && number <= kPartPageDown) {
        if (GetNativeValue() != GetPressValue())
            return RPlatformControl::HandleEvent(GetHitEventNumber(), source, data);
        return nullptr;
    }
    if (number != kPartThumb) return nullptr;
    const int16_t native = GetNativeValue();
    // Scaling back loses the low bits, so the top native position stands for the true maximum:
    // with maximum 100001 and shift 2 it is 25000, which would give only 100000.
    const int32_t newValue =
        native == GetNativeMaximum()
            ? GetMaximum()
            : static_cast<int32_t>(static_cast<uint32_t>(native) << GetScaleShift());
    // Sent before the value is stored, so a handler still gets the old GetValue beside the new
    // native value.
    RPlatformControl::HandleEvent(GetHitEventNumber(), source, data);
    // The press value in the control's own scale.
    const int32_t oldValue =
        static_cast<int32_t>(static_cast<uint32_t>(GetPressValue()) << GetScaleShift());
    // Stored directly, as the native control already stands at the new position.
    StoreValue(newValue);
    ValueChanged(oldValue, newValue);
    return nullptr;
}

void RScrollBar::ScrollBy(int32_t delta) {
    if (delta == 0) return;
    // Ranges may span the whole 32 bits: the sum is formed in 64.
    int64_t value = int64_t{GetValue()} + delta;
    if (value < GetMinimum()) value = GetMinimum();
    if (value > GetMaximum()) value = GetMaximum();
    SetValue(static_cast<int32_t>(value), IsShown());
}

void RScrollBar::ScrollForPart(int16_t part) {
    // Line and page parts both move by one unit here.
    ScrollBy(part == kPartLineUp || part == kPartPageUp ? -1 : 1);
}

void RScrollBar::DoPart(int16_t part) {
    if (part == kPartNone || part == kPartThumb) return;
    const bool up = part == kPartLineUp || part == kPartPageUp;
    if (up ? GetValue() > GetMinimum() : GetValue() < GetMaximum()) ScrollForPart(part);
    // Runs even at a limit, where nothing was scrolled.
    UpdateNow();
    Focus(false);
}

void RScrollBar::ValueChanged(int32_t oldValue, int32_t) {
    if (GetValue() != oldValue) RPlatformControl::HandleEvent(GetHitEventNumber(), this, nullptr);
}
