/*
 * Keeps the commands and events waiting to run in one list ordered by priority, smallest number
 * first. QueueCommand adds items, and GetQueuedEvent takes out the first. Menu setup travels
 * through the same list: InvalidateMenus replaces waiting setup events with a single new one,
 * while FlushMenuSetup removes them and does the setup at once. Items removed without running are
 * deleted only when they say they are freed on completion.
 */
#include "foundation/events/REvent.h"
#include "foundation/failure/Failure.h"
#include "framework/application/RApplication.h"

namespace {

constexpr int32_t kMenuSetupPriority = 95;

bool IsMenuSetupEvent(RCommandBase* item) {
    return item->GetNumber() == kCommandEvent &&
           static_cast<REvent*>(item)->kind == kMenuSetupEvent;
}

bool IsMeantFor(RCommandBase* item, REventHandler* handler) {
    return item->GetContext() == handler ||
           static_cast<REventHandler*>(item->GetCommandHandler()) == handler;
}

// Items taken out of the queue unrun are freed when nobody keeps them.
void Discard(RCommandBase* item) {
    if (item->FreeOnCompletion()) delete item;
}

}  // namespace

// Equal priorities keep their order of arrival. With 10, 50 and 95 waiting, a new 50 passes the
// first two and goes in at index 3.
void RApplication::InsertByPriority(RCommandBase* item) {
    const int32_t priority = item->GetPriority();
    int32_t index = 1;
    while (index <= queue_.Count() &&
           static_cast<RCommandBase*>(queue_.At(index))->GetPriority() <= priority) {
        ++index;
    }
    queue_.InsertAt(index, item);
}

void RApplication::QueueCommand(RCommandBase* command) {
    if (command == nullptr) return;
    if (std::optional<CaughtFailure> failure = CatchFailure([&] {
            if (!command->ShouldQueue()) return;
            InsertByPriority(command);
            ++itemsQueued_;
            if (command->IsMouseAction()) ++mouseActionsQueued_;
        })) {
        Discard(command);
        RaiseFailure(failure->code, failure->message);
    }
}

RCommandBase* RApplication::GetQueuedEvent() {
    auto* item = static_cast<RCommandBase*>(queue_.PopFirst());
    // A repeating item goes back behind others of its priority before it is returned, so the
    // caller holds an item that is also still queued.
    if (item != nullptr && item->IsRepeating()) InsertByPriority(item);
    return item;
}

RCommandBase* RApplication::GetQueuedItemAt(int32_t index) const {
    return static_cast<RCommandBase*>(queue_.At(index));
}

void RApplication::RemoveQueuedItemsFor(REventHandler* handler) {
    // Going backwards, a removal does not shift the entries still to be visited.
    for (int32_t index = queue_.Count(); index >= 1; --index) {
        auto* item = static_cast<RCommandBase*>(queue_.At(index));
        if (!IsMeantFor(item, handler)) continue;
        queue_.RemoveAt(index);
        Discard(item);
    }
}

bool RApplication::HasQueuedEvent(int32_t command, int16_t kind) {
    for (int32_t index = 1; index <= queue_.Count(); ++index) {
        auto* item = static_cast<RCommandBase*>(queue_.At(index));
        // The number is checked before the cast, since only items numbered kCommandEvent are
        // treated as REvent. Any other command therefore gives false.
        if (item->GetNumber() == command && command == kCommandEvent &&
            static_cast<int16_t>(static_cast<REvent*>(item)->kind) == kind) {
            return true;
        }
    }
    return false;
}

void RApplication::FlushMenuSetup() {
    bool found = false;
    for (int32_t index = queue_.Count(); index >= 1; --index) {
        auto* item = static_cast<RCommandBase*>(queue_.At(index));
        if (!IsMenuSetupEvent(item)) continue;
        queue_.RemoveAt(index);
        Discard(item);
        found = true;
    }
    // However many setup events were waiting, the menus are set up once; with none waiting,
    // nothing happens.
    if (found) SetupMenus();
}

void RApplication::InvalidateMenus() {
    for (int32_t index = queue_.Count(); index >= 1; --index) {
        auto* item = static_cast<RCommandBase*>(queue_.At(index));
        if (!IsMenuSetupEvent(item)) continue;
        queue_.RemoveAt(index);
        Discard(item);
    }
    auto* setup = new REvent(this);
    setup->kind = kMenuSetupEvent;
    // The priority must be set before queueing, because it decides the position. Items at 95 or
    // lower that are already waiting run before the setup.
    setup->SetPriority(kMenuSetupPriority);
    QueueCommand(setup);
}
