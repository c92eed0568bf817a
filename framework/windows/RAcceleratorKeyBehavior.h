#pragma once
#include "foundation/events/RBehavior.h"

// Hands letter and digit keys to the controls of its window as shortcuts: a lower-case
// letter counts as its upper case, and while the window is shown the first control whose
// shortcut it is takes it. Keys no control takes, and all other keys, go on down the chain.
class RAcceleratorKeyBehavior : public RBehavior {
public:
    RAcceleratorKeyBehavior() = default;
    explicit RAcceleratorKeyBehavior(uint32_t identifier) { SetIdentifier(identifier); }

    bool HandleKeyEvent(REvent* event) override;

protected:
    // The window this behaviour belongs to; null while it has no window owner.
    class RWindow* GetOwnerWindow() const;
};
