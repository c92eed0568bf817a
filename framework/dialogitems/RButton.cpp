/*
 * Builds a push button from values or a template and turns events and keys into its hit event.
 * Template buttons are first fitted to the standard size in the user interface settings. DoEvent
 * tells outside requests from the button's own hits by the source, which decides whether it
 * flashes.
 */
#include "framework/dialogitems/RButton.h"

#include "foundation/events/REvent.h"
#include "foundation/objects/RObjectStream.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/utilities/UISettings.h"

namespace {

constexpr uint16_t kEnterCharacter = 3;
constexpr uint16_t kReturnCharacter = 13;
constexpr uint16_t kSpaceCharacter = 32;

// A length that follows the standard button size: the new length plus the insets on both
// sides, the start moved by half the change so the button stays centred. Template values
// wrap as the view's own coordinates do.
void FitStandardLength(int32_t standard, int32_t insetBefore, int32_t insetAfter, int32_t* start,
                       int32_t* length) {
    // For a standard of 80 with insets of 4 and 4, fitted is 88. A length of 100 starting at 10
    // then becomes 88 starting at 16, with the centre still at 60. The sum is made in 64 bits so
    // that it cannot overflow before WrapLong.
    const int64_t fitted = int64_t{standard} + insetBefore + insetAfter;
    *start = WrapLong(*start + (*length - fitted) / 2);
    *length = WrapLong(fitted);
}

}  // namespace

RButton::RButton() {
    SetHitEvent(kHitEvent);
    SetKeyboardTarget(true);
    SetButtonFlag(true);
}

void RButton::InitButton(RButton* button, RView* superview, const LongPoint& location,
                         const LongPoint& size, int32_t horizontalDeterminer,
                         int32_t verticalDeterminer, const RString& title) {
    // Value, minimum and maximum are all 0, as a push button holds no state.
    InitPlatformControl(button, superview, location, size, horizontalDeterminer, verticalDeterminer,
                        title, 0, 0, 0, kPushButtonKind);
}

void RButton::ReadFields(RObjectStream& stream) {
    RPlatformControl::ReadFields(stream);
    const UISettings& settings = GetUISettings();
    LongPoint location = GetLocation();
    LongPoint size = GetSize();
    const LongRect& inset = GetInset();
    // Each axis is fitted only when its determiner keeps the length; otherwise the template's size
    // stands for that axis.
    if (GetHorizontalDeterminer() == kKeepLength)
        FitStandardLength(settings.defaultButtonWidth, inset.left, inset.right, &location.h,
                          &size.h);
    if (GetVerticalDeterminer() == kKeepLength)
        FitStandardLength(settings.defaultButtonHeight, inset.top, inset.bottom, &location.v,
                          &size.v);
    // The frame is settled before CreateNativeControl runs below, and is left alone when the
    // fitting changed nothing.
    if (location != GetLocation() || size != GetSize())
        SetFrame({location.v, location.h, WrapLong(int64_t{location.v} + size.v),
                  WrapLong(int64_t{location.h} + size.h)},
                 false);
    RString63 title;
    ReadTextFromList(stream, &title);
    CreateNativeControl(title, 0, 0, 0, kPushButtonKind);
}

void* RButton::DoEvent(int32_t number, RObject* source, void* data) {
    // A disabled or dimmed button neither flashes nor takes over as the source, but the event
    // still goes on to the base class. After a flash the source becomes this button, so later
    // handlers see the hit as its own.
    if (number == GetHitEventNumber() && source != this && IsEnabled() && !IsDimmed()) {
        Flash();
        source = this;
    }
    return RPlatformControl::DoEvent(number, source, data);
}

bool RButton::DoKeyEvent(REvent* event) {
    const uint16_t character = event->character;
    if (character == kEnterCharacter || character == kReturnCharacter ||
        character == kSpaceCharacter) {
        // Passing the button itself as the source is what keeps DoEvent from flashing.
        DoEvent(GetHitEventNumber(), this, nullptr);
        return true;
    }
    return RView::DoKeyEvent(event);
}
