#pragma once
#include "foundation/events/RBehavior.h"

// Return validates the target text or number field of the owner's tree: a problem is
// reported and the key ends there; a good value is announced with 1500 and the key goes
// on along the behaviours.
class TEditTextReturnBehavior : public RBehavior {
public:
    bool HandleKeyEvent(REvent* event) override;
};
