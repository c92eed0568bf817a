/*
 * Passes input, events and questions along a chain of handlers and gives each handler's behaviours
 * the first look at input. A Handle... entry offers the input to the first enabled behaviour; if
 * there is none, or the behaviours pass it on, the Do... operation runs, and its default calls the
 * next handler's Handle... entry. Queued commands and the questions of AskNext and
 * IsCommandAllowed skip the behaviours and go straight along the chain. Changing the target first
 * validates the old one, and idle times for handlers and behaviours alike come from IdleSchedule.
 */
#include "foundation/events/REventHandler.h"

#include "foundation/events/RBehavior.h"
#include "foundation/events/RCommand.h"
#include "foundation/events/RCommandContext.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/objects/RObjectStream.h"

namespace {

// One entry of a handler's behaviour list: the behaviour it created, else null. A chain
// takes a behaviour only once and a behaviour has one owner, so an object read earlier is
// never taken; a new object of another kind would belong to nobody and is deleted.
RBehavior* ReadNewBehavior(RObjectStream& stream) {
    ObjectReferenceTable* table = ObjectReferenceTable::GetCurrent();
    // The index a new object would take, 6 when the table holds 5. Comparing that entry after the
    // read tells a new object from a reference to an earlier one.
    int32_t index = table != nullptr ? table->Count() + 1 : 0;
    RObject* object = stream.ReadObject();
    // Without a current table back-references give null; with one, a new object takes the
    // next index.
    if (object == nullptr || (table != nullptr && table->GetObject(index) != object))
        return nullptr;
    if (auto* behavior = dynamic_cast<RBehavior*>(object)) return behavior;
    // The table has to forget the object before it is deleted, or a later back-reference could
    // yield a dangling pointer.
    if (table != nullptr) table->ForgetFrom(index);
    delete object;
    return nullptr;
}

}  // namespace

REventHandler::~REventHandler() {
    // Deletes the whole chain, since each behaviour deletes its successor. The first one also
    // resets firstBehavior_ through its owner, which is still possible inside this destructor
    // body.
    delete firstBehavior_;
}

void REventHandler::ReadFrom(RObjectStream& stream) {
    identifier_ = stream.ReadFourCharCode();
    enabled_ = stream.ReadByte() != 0;
    idleFrequency_ = stream.ReadLong();
    // Taken as unsigned, so stored bytes FF FF mean 65535 entries and not -1. An entry that gives
    // null still counts, but AddBehavior ignores it.
    auto count = static_cast<uint16_t>(stream.ReadShort());
    for (uint16_t i = 0; i < count; ++i) AddBehavior(ReadNewBehavior(stream));
}

bool REventHandler::DoIdle(int32_t) {
    return false;
}

void* REventHandler::DoEvent(int32_t number, RObject* source, void* data) {
    REventHandler* next = GetNextHandler();
    return next != nullptr ? next->HandleEvent(number, source, data) : nullptr;
}

void* REventHandler::HandleEvent(int32_t number, RObject* source, void* data) {
    // Filled in before the behaviours are asked, so they and DoEvent see the same source.
    if (source == nullptr) source = GetFoundationHooks().application.getApplication();
    if (RBehavior* behavior = GetFirstEnabledBehavior())
        return behavior->HandleEvent(number, source, data);
    return DoEvent(number, source, data);
}

bool REventHandler::AskNext(int32_t question, void* data) {
    REventHandler* next = GetNextHandler();
    return next != nullptr ? next->AskNext(question, data) : true;
}

bool REventHandler::DoKeyEvent(REvent* event) {
    // The next handler's answer is dropped: this default answers true whatever happens further
    // along. DoMenuCommand differs, passing the answer back and giving false at the end of the
    // chain.
    if (REventHandler* next = GetNextHandler()) next->HandleKeyEvent(event);
    return true;
}

void* REventHandler::DoKeyUp(REvent* event) {
    REventHandler* next = GetNextHandler();
    return next != nullptr ? next->HandleKeyUp(event) : nullptr;
}

bool REventHandler::DoCommandKey(REvent* event) {
    if (REventHandler* next = GetNextHandler()) next->HandleCommandKey(event);
    return true;
}

bool REventHandler::DoMenuCommand(int32_t number) {
    REventHandler* next = GetNextHandler();
    return next != nullptr && next->HandleMenuCommand(number);
}

void REventHandler::PrepareMenus() {
    if (REventHandler* next = GetNextHandler()) next->HandlePrepareMenus();
}

void REventHandler::HandlePrepareMenus() {
    if (RBehavior* behavior = GetFirstEnabledBehavior())
        behavior->HandlePrepareMenus();
    else
        PrepareMenus();
}

void REventHandler::BecomeTarget() {
    HandleEvent(kEventBecomeTarget, this, nullptr);
}

void REventHandler::ResignTarget() {
    HandleEvent(kEventResignTarget, this, nullptr);
}

void REventHandler::SendTargetLost() {
    HandleEvent(kEventTargetLost, this, nullptr);
}

void REventHandler::PostCommand(RCommandBase* command) {
    QueueCommand(command);
}

// Travels along the chain until a handler overrides this operation and takes the command. If none
// does, the last handler frees it unless its creator keeps it, so a caller must not use a command
// after posting it unless it is a kept one.
void REventHandler::QueueCommand(RCommandBase* command) {
    if (REventHandler* next = GetNextHandler())
        next->QueueCommand(command);
    else if (command != nullptr && command->FreeOnCompletion())
        delete command;
}

bool REventHandler::IsCommandAllowed(int32_t number) {
    REventHandler* next = GetNextHandler();
    return next != nullptr ? next->IsCommandAllowed(number) : true;
}

// Takes this handler out of the chain that starts at first: in A, B, C, unlinking B makes A point
// to C. When this handler is first itself, or is not in the chain, no other handler changes, but
// its own link is cleared all the same.
void REventHandler::UnlinkFromChain(REventHandler* first) {
    for (REventHandler* handler = first; handler != nullptr; handler = handler->nextHandler_) {
        if (handler == this) break;
        if (handler->nextHandler_ == this) {
            handler->nextHandler_ = nextHandler_;
            break;
        }
    }
    nextHandler_ = nullptr;
}

bool REventHandler::HandleKeyEvent(REvent* event) {
    if (RBehavior* behavior = GetFirstEnabledBehavior()) return behavior->HandleKeyEvent(event);
    return DoKeyEvent(event);
}

void* REventHandler::HandleKeyUp(REvent* event) {
    if (RBehavior* behavior = GetFirstEnabledBehavior()) return behavior->HandleKeyUp(event);
    return DoKeyUp(event);
}

bool REventHandler::HandleCommandKey(REvent* event) {
    if (RBehavior* behavior = GetFirstEnabledBehavior()) return behavior->HandleCommandKey(event);
    return DoCommandKey(event);
}

bool REventHandler::HandleMenuCommand(int32_t number) {
    if (RBehavior* behavior = GetFirstEnabledBehavior()) return behavior->HandleMenuCommand(number);
    return DoMenuCommand(number);
}

void REventHandler::HandleIdle(int32_t phase) {
    // The first behaviour gets the phase even when it or this handler is disabled; it checks its
    // own state and passes the phase on.
    if (firstBehavior_ != nullptr) firstBehavior_->HandleIdle(phase);
    // Read after the behaviours ran, so the time they took counts towards this handler's interval.
    uint32_t now = GetFoundationHooks().input.getTicks();
    if (!IdleSchedule::IsDue(IsEnabled(), idleFrequency_, lastIdleTick_, phase, now)) return;
    if (!DoIdle(phase) && phase == kIdleContinue) lastIdleTick_ = now;
}

// Gives the earliest idle tick of the handler and all its behaviours: with 500 for the handler,
// 420 for one behaviour and kNeverIdleTime for another, the answer is 420.
uint32_t REventHandler::GetNextIdleTime() {
    uint32_t now = GetFoundationHooks().input.getTicks();
    uint32_t next = IdleSchedule::NextTime(IsEnabled(), idleFrequency_, lastIdleTick_, now);
    for (RBehavior* behavior = firstBehavior_; behavior != nullptr;
         behavior = behavior->GetNextBehavior())
        next = IdleSchedule::Earlier(next, behavior->GetNextIdleTime());
    return next;
}

void REventHandler::AddBehavior(RBehavior* behavior) {
    if (behavior == nullptr) return;
    // Needed for the first behaviour, which joins no existing chain; an appended one gets its
    // owner again from the chain.
    behavior->SetOwner(this);
    if (firstBehavior_ == nullptr)
        firstBehavior_ = behavior;
    else
        firstBehavior_->AppendBehavior(behavior);
}

void REventHandler::RemoveBehavior(RBehavior* behavior) {
    if (behavior == nullptr || behavior->GetOwner() != this) return;
    firstBehavior_->RemoveBehavior(behavior);
}

RBehavior* REventHandler::GetFirstEnabledBehavior() const {
    if (firstBehavior_ == nullptr || firstBehavior_->IsEnabled()) return firstBehavior_;
    return firstBehavior_->GetNextEnabledBehavior();
}

RBehavior* REventHandler::FindBehavior(uint32_t identifier) const {
    for (RBehavior* behavior = firstBehavior_; behavior != nullptr;
         behavior = behavior->GetNextBehavior())
        if (behavior->GetIdentifier() == identifier) return behavior;
    return nullptr;
}

bool REventHandler::IsTarget() {
    return GetFoundationHooks().application.getTarget() == this;
}

bool REventHandler::MakeTarget() {
    if (IsTarget()) return true;
    if (!ResignCurrentTarget()) return false;
    GetFoundationHooks().application.setTarget(this);
    // Asks the application again instead of assuming that the change took effect.
    return IsTarget();
}

bool REventHandler::ResignCurrentTarget() {
    ApplicationHooks& services = GetFoundationHooks().application;
    if (REventHandler* target = services.getTarget()) {
        // Validation comes before any notice or change, so a target that reports a problem stays
        // the target and is never told that it resigned.
        if (int32_t problem = target->Validate(); problem != 0) {
            target->ReportValidationProblem(problem);
            return false;
        }
        target->NotifyResignedTarget();
    }
    // The application stands in as the target until another handler is set, and remains it if none
    // follows.
    services.setTarget(services.getApplication());
    return true;
}

bool IdleSchedule::IsDue(bool enabled, int32_t frequency, uint32_t lastTick, int32_t phase,
                         uint32_t now) {
    if (!enabled || frequency == kNeverIdle) return false;
    // The begin and end phases ignore the frequency and reach every enabled handler or behaviour
    // that idles at all.
    if (phase != kIdleContinue) return true;
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 it
    // gives 32, so a frequency of 30 is due.
    return now - lastTick >= static_cast<uint32_t>(frequency);
}

uint32_t IdleSchedule::NextTime(bool enabled, int32_t frequency, uint32_t lastTick, uint32_t now) {
    if (!enabled || frequency == kNeverIdle) return kNeverIdleTime;
    // A last tick of 0 stands for not having idled yet and makes the idle time now. Otherwise a
    // last tick of 1000 and a frequency of 60 give 1060.
    return lastTick == 0 ? now : lastTick + static_cast<uint32_t>(frequency);
}

// The never value must be sorted out before comparing, because it is only 32767 and real ticks can
// be larger: for 32767 and 40000 the answer is 40000, where a plain minimum would give 32767.
uint32_t IdleSchedule::Earlier(uint32_t a, uint32_t b) {
    if (a == kNeverIdleTime) return b;
    if (b == kNeverIdleTime) return a;
    return a < b ? a : b;
}
