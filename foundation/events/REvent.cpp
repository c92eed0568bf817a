#include "foundation/events/REvent.h"

#include "foundation/events/ApplicationServices.h"

REvent::REvent(REventHandler* context) : RCommandBase(kCommandEvent, nullptr, context) {}

void REvent::Process() {
    GetApplicationServices().HandleEventObject(this);
}
