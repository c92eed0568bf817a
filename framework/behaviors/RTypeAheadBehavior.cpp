/*
 * Builds a prefix from typed characters and passes it to the owner after each one; other keys go
 * to the base class.
 */
#include "framework/behaviors/RTypeAheadBehavior.h"

#include "foundation/events/REvent.h"
#include "foundation/events/REventHandler.h"
#include "foundation/objects/ClassRegistry.h"

REGISTER_CLASS(RTypeAheadBehavior)

namespace {

constexpr uint16_t kFirstPrintable = 32;
constexpr uint16_t kLastTyped = 127;

}  // namespace

bool RTypeAheadBehavior::HandleKeyEvent(REvent* event) {
    bool modified = event->IsOptionKeyDown() || event->IsExtraModifierDown();
    if (modified || event->character < kFirstPrintable || event->character > kLastTyped)
        return RBehavior::HandleKeyEvent(event);
    // Tick counts wrap, so the difference is taken in unsigned arithmetic.
    auto elapsed = static_cast<int32_t>(event->time - static_cast<uint32_t>(lastKeyTime_));
    // With the interval of 60, a key at tick 159 after one at 100 extends the prefix, and one at
    // 160 starts anew.
    if (elapsed >= interval_) prefix_.AssignBytes("", 0);
    prefix_.AppendChar(event->character);
    SelectPrefix(prefix_);
    // Each accepted key restarts the pause, so a long prefix may take longer than one interval to
    // type.
    lastKeyTime_ = static_cast<int32_t>(event->time);
    return true;
}

void RTypeAheadBehavior::SelectPrefix(const RString& prefix) {
    if (REventHandler* owner = GetOwner()) owner->SelectByPrefix(prefix);
}
