/*
 * Sends input events to the application's dispatch instead of a context's HandleEvent.
 */
#include "foundation/events/REvent.h"

#include "foundation/hooks/FoundationHooks.h"

REvent::REvent(REventHandler* context) : RCommandBase(kCommandEvent, nullptr, context) {}

void REvent::Process() {
    GetFoundationHooks().application.handleEventObject(this);
}
