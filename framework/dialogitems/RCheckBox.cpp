/*
 * Keeps a native control's value at 0 or 1 and flips it on the toggle event. The space key takes
 * the same route through DoEvent, so key and event handling share one toggle.
 */
#include "framework/dialogitems/RCheckBox.h"

#include "foundation/events/REvent.h"
#include "foundation/objects/RObjectStream.h"
#include "foundation/strings/FixedStrings.h"

RCheckBox::RCheckBox() {
    SetHitEvent(kToggleHitEvent);
    SetKeyboardTarget(true);
}

void RCheckBox::InitCheckBox(RCheckBox* box, RView* superview, const LongPoint& location,
                             const LongPoint& size, int32_t horizontalDeterminer,
                             int32_t verticalDeterminer, const RString& title, bool checked) {
    InitPlatformControl(box, superview, location, size, horizontalDeterminer, verticalDeterminer,
                        title, 0, 0, 1, kCheckBoxKind);
    // The control is created with value 0, and the wanted state is set afterwards without a
    // redraw.
    box->SetChecked(checked, false);
}

void RCheckBox::ReadFields(RObjectStream& stream) {
    RPlatformControl::ReadFields(stream);
    // Any nonzero byte counts as checked, giving 1. It precedes the title in the stream, so the
    // two reads cannot be swapped.
    const int32_t state = stream.ReadByte() != 0 ? 1 : 0;
    RString63 title;
    ReadTextFromList(stream, &title);
    CreateNativeControl(title, state, 0, 1, kCheckBoxKind);
}

void* RCheckBox::DoEvent(int32_t number, RObject* source, void* data) {
    // Toggled before the event is passed on, so handlers further along read the new state.
    if (number == kToggleHitEvent) Toggle(true);
    return RPlatformControl::DoEvent(number, source, data);
}

bool RCheckBox::DoKeyEvent(REvent* event) {
    if (event->character == ' ') {
        DoEvent(GetHitEventNumber(), this, nullptr);
        return true;
    }
    return RView::DoKeyEvent(event);
}
