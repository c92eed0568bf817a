/*
 * Tries letter and digit keys as shortcuts in the owner window before the base class sees them.
 * Only a local copy of the character is changed to upper case, so the base class still gets the
 * event as it came.
 */
#include "framework/windows/RAcceleratorKeyBehavior.h"

#include "foundation/events/REvent.h"
#include "foundation/objects/ClassRegistry.h"
#include "framework/windows/RWindow.h"

REGISTER_CLASS(RAcceleratorKeyBehavior)

namespace {

bool IsShortcutCharacter(uint16_t character) {
    return (character >= 'A' && character <= 'Z') || (character >= '0' && character <= '9');
}

}  // namespace

RWindow* RAcceleratorKeyBehavior::GetOwnerWindow() const {
    // Null also when the owner is an object of another class.
    return dynamic_cast<RWindow*>(GetOwner());
}

bool RAcceleratorKeyBehavior::HandleKeyEvent(REvent* event) {
    uint16_t character = event->character;
    // 'a' is 97 and becomes 65, 'A'.
    if (character >= 'a' && character <= 'z') character = static_cast<uint16_t>(character - 32);
    RWindow* window = GetOwnerWindow();
    if (IsShortcutCharacter(character) && window != nullptr && window->IsShown() &&
        window->DistributeKey(character))
        return true;
    return RBehavior::HandleKeyEvent(event);
}
