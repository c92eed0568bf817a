/*
 * Keeps a native radio button's value in step with whether it is a keyboard stop, and tells its
 * group through events. A radio that starts on sends its own hit event, from InitRadio or
 * FinishCreate. DoEvent turns the radio on for a hit and obeys the on and off events.
 */
#include "framework/dialogitems/RRadio.h"

#include "foundation/objects/RObjectStream.h"
#include "foundation/strings/FixedStrings.h"

RRadio::RRadio() {
    SetHitEvent(kHiliteOnHitEvent);
    SetKeyboardTarget(false);
}

void RRadio::InitRadio(RRadio* radio, RView* superview, const LongPoint& location,
                       const LongPoint& size, int32_t horizontalDeterminer,
                       int32_t verticalDeterminer, const RString& title, bool on) {
    InitPlatformControl(radio, superview, location, size, horizontalDeterminer, verticalDeterminer,
                        title, 0, 0, 1, kRadioButtonKind);
    radio->SetValueAndGroup(on, false);
    if (on) radio->HandleEvent(radio->GetHitEventNumber(), radio, nullptr);
}

void RRadio::ReadFields(RObjectStream& stream) {
    RPlatformControl::ReadFields(stream);
    const bool on = stream.ReadByte() != 0;
    RString63 title;
    ReadTextFromList(stream, &title);
    CreateNativeControl(title, on ? 1 : 0, 0, 1, kRadioButtonKind);
    SetKeyboardTarget(on);
}

void RRadio::FinishCreate(RDocument* document) {
    RPlatformControl::FinishCreate(document);
    // Sent here and not from ReadFields, which runs before the view is finished.
    if (IsOn()) HandleEvent(GetHitEventNumber(), this, nullptr);
}

void RRadio::SetValueAndGroup(bool on, bool redraw) {
    SetValue(on ? 1 : 0, redraw);
    SetKeyboardTarget(on);
}

void* RRadio::DoEvent(int32_t number, RObject* source, void* data) {
    switch (number) {
        case kHiliteOnHitEvent:
            // A radio that is already on is not set again, but its hit still goes on to the base
            // class.
            if (!IsOn()) SetValueAndGroup(true, true);
            return RPlatformControl::DoEvent(number, source, data);
        case kHiliteOnEvent:
        case kHiliteOffEvent:
            // These events end here: passing no hit on keeps the group from being told again.
            SetValueAndGroup(number == kHiliteOnEvent, true);
            return nullptr;
        default:
            return RPlatformControl::DoEvent(number, source, data);
    }
}

bool RRadio::DispatchMouseDown(const LongPoint& localPoint, REvent* event, void* data) {
    // A radio that is off is no keyboard stop, so it is made one before the press is handled.
    SetKeyboardTarget(true);
    return RPlatformControl::DispatchMouseDown(localPoint, event, data);
}
