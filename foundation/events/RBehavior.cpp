/*
 * Links behaviours into a handler's chain and passes input along it. An input operation looks for
 * the next enabled behaviour; at the end of the chain it falls back to the owner's matching Do...
 * operation where there is one, and otherwise stops or answers false. The editing operations keep
 * three things in step: the previous and next links, the owner of each member and the owner's
 * pointer to its first behaviour. Ownership runs forward along next_, which is why links must be
 * cut before anything is deleted.
 */
#include "foundation/events/RBehavior.h"

#include "foundation/events/REventHandler.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/objects/RObjectStream.h"

RBehavior::~RBehavior() {
    // The predecessor or the owner must drop its pointer first, or it would keep the address of a
    // deleted behaviour.
    if (previous_ != nullptr)
        previous_->next_ = nullptr;
    else
        ReplaceOwnersFirst(this, nullptr);
    // The rest is cut loose before it is deleted: with neither previous_ nor owner_ set, its
    // destructor touches neither this object nor the handler, and then deletes its own successor
    // in the same way.
    RBehavior* rest = next_;
    next_ = nullptr;
    if (rest == nullptr) return;
    rest->previous_ = nullptr;
    rest->owner_ = nullptr;
    delete rest;
}

void RBehavior::ReadFrom(RObjectStream& stream) {
    identifier_ = stream.ReadFourCharCode();
    enabled_ = stream.ReadByte() != 0;
    idleFrequency_ = stream.ReadLong();
}

uint32_t RBehavior::GetNextIdleTime() {
    return IdleSchedule::NextTime(IsEnabled(), idleFrequency_, lastIdleTick_,
                                  GetFoundationHooks().input.getTicks());
}

void RBehavior::HandleIdle(int32_t phase) {
    uint32_t now = GetFoundationHooks().input.getTicks();
    if (IdleSchedule::IsDue(IsEnabled(), idleFrequency_, lastIdleTick_, phase, now)) {
        // When DoIdle answers true the last idle tick stays, so the behaviour is still due at the
        // next continue phase. The begin and end phases never move the tick.
        if (!DoIdle(phase) && phase == kIdleContinue) lastIdleTick_ = now;
    }
    if (RBehavior* next = GetNextEnabledBehavior()) next->HandleIdle(phase);
}

RBehavior* RBehavior::GetNextEnabledBehavior() {
    RBehavior* behavior = GetNextBehavior();
    while (behavior != nullptr && !behavior->IsEnabled()) behavior = behavior->GetNextBehavior();
    return behavior;
}

// Searches from this behaviour onward and does not see its predecessors, so chain editing has to
// start at the first behaviour to cover the whole chain. Null is never found.
bool RBehavior::ChainContains(const RBehavior* behavior) {
    for (RBehavior* b = this; b != nullptr; b = b->GetNextBehavior())
        if (b == behavior) return true;
    return false;
}

void RBehavior::ReplaceOwnersFirst(RBehavior* existing, RBehavior* behavior) {
    REventHandler* owner = existing->owner_;
    if (owner != nullptr && owner->firstBehavior_ == existing) owner->firstBehavior_ = behavior;
}

void RBehavior::InsertBehaviorBefore(RBehavior* behavior, RBehavior* existing) {
    if (behavior == nullptr || !ChainContains(existing) || ChainContains(behavior)) return;
    // Read before existing's link changes below. With A and C in the chain, inserting B before C
    // gives A, B, C; when existing is the first there is no predecessor, and the owner's pointer
    // moves to the new behaviour instead.
    RBehavior* previous = existing->previous_;
    behavior->SetPreviousBehavior(previous);
    behavior->SetNextBehavior(existing);
    existing->SetPreviousBehavior(behavior);
    if (previous != nullptr)
        previous->SetNextBehavior(behavior);
    else
        ReplaceOwnersFirst(existing, behavior);
    existing->Adopt(behavior);
}

void RBehavior::InsertBehaviorAfter(RBehavior* behavior, RBehavior* existing) {
    if (behavior == nullptr || !ChainContains(existing) || ChainContains(behavior)) return;
    RBehavior* next = existing->next_;
    behavior->SetPreviousBehavior(existing);
    behavior->SetNextBehavior(next);
    if (next != nullptr) next->SetPreviousBehavior(behavior);
    existing->SetNextBehavior(behavior);
    existing->Adopt(behavior);
}

void RBehavior::AppendBehavior(RBehavior* behavior) {
    if (behavior == nullptr || ChainContains(behavior)) return;
    RBehavior* last = this;
    while (last->next_ != nullptr) last = last->next_;
    // The check for duplicates over the whole chain was made above; this call sees only the last
    // behaviour.
    last->InsertBehaviorAfter(behavior, last);
}

void RBehavior::RemoveBehavior(RBehavior* behavior) {
    if (behavior == nullptr || !ChainContains(behavior)) return;
    RBehavior* previous = behavior->previous_;
    RBehavior* next = behavior->next_;
    if (previous != nullptr)
        previous->SetNextBehavior(next);
    else
        ReplaceOwnersFirst(behavior, next);
    if (next != nullptr) next->SetPreviousBehavior(previous);
    // With next_ cleared, deleting the removed behaviour later no longer takes its former
    // successors with it. The owner is cleared after ReplaceOwnersFirst has run, because that
    // reads it from the behaviour.
    behavior->SetPreviousBehavior(nullptr);
    behavior->SetNextBehavior(nullptr);
    behavior->SetOwner(nullptr);
}

bool RBehavior::HandleCommandKey(REvent* event) {
    if (RBehavior* next = GetNextEnabledBehavior()) return next->HandleCommandKey(event);
    // Without an owner the answer is true, the same that REventHandler::DoCommandKey gives.
    return owner_ != nullptr ? owner_->DoCommandKey(event) : true;
}

void* RBehavior::HandleEvent(int32_t number, RObject* source, void* data) {
    if (RBehavior* next = GetNextEnabledBehavior()) return next->HandleEvent(number, source, data);
    return owner_ != nullptr ? owner_->DoEvent(number, source, data) : nullptr;
}

bool RBehavior::HandleKeyEvent(REvent* event) {
    if (RBehavior* next = GetNextEnabledBehavior()) return next->HandleKeyEvent(event);
    return owner_ != nullptr ? owner_->DoKeyEvent(event) : true;
}

void* RBehavior::HandleKeyUp(REvent* event) {
    if (RBehavior* next = GetNextEnabledBehavior()) return next->HandleKeyUp(event);
    return owner_ != nullptr ? owner_->DoKeyUp(event) : nullptr;
}

bool RBehavior::HandleMenuCommand(int32_t number) {
    if (RBehavior* next = GetNextEnabledBehavior()) return next->HandleMenuCommand(number);
    return owner_ != nullptr ? owner_->DoMenuCommand(number) : true;
}

void RBehavior::HandlePrepareMenus() {
    if (RBehavior* next = GetNextEnabledBehavior())
        next->HandlePrepareMenus();
    else if (owner_ != nullptr)
        owner_->PrepareMenus();
}

bool RBehavior::HandleMouseDown(const LongPoint& point, REvent* event, void* data) {
    RBehavior* next = GetNextEnabledBehavior();
    return next != nullptr && next->HandleMouseDown(point, event, data);
}

bool RBehavior::HandleBehaviorQuery(int32_t query, void* in, void* out) {
    RBehavior* next = GetNextEnabledBehavior();
    return next != nullptr && next->HandleBehaviorQuery(query, in, out);
}

void RBehavior::Draw(const LongRect& rect) {
    if (RBehavior* next = GetNextEnabledBehavior()) next->Draw(rect);
}

bool RBehavior::HandleSetCursor(const LongPoint& point) {
    RBehavior* next = GetNextEnabledBehavior();
    return next != nullptr && next->HandleSetCursor(point);
}

bool RBehavior::HandleRawEvent(REvent* event) {
    RBehavior* next = GetNextEnabledBehavior();
    return next != nullptr && next->HandleRawEvent(event);
}
