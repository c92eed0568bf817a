#pragma once
#include <cstdint>

#include "foundation/events/EventNumbers.h"
#include "foundation/objects/RObject.h"

class RBehavior;
class RCommandBase;
class REvent;
class RString;
class RWindow;

// Everything that receives input is a handler. A handler sits in a chain (each knows its
// next handler, not owned) and owns a chain of behaviours that see its input first.
//
// Each family of input has a Handle... entry and a Do... operation: Handle... offers the
// input to the first enabled behaviour, which passes it along the enabled behaviours, the
// last of which calls the handler's Do...; without enabled behaviours Handle... calls Do...
// directly. The default Do... passes the input to the next handler's Handle... entry, so
// input travels view, enclosing views, window, document, application.
//
// The virtual operations keep their slot order; the non-virtual ones are shared by all.
class REventHandler : public RObject {
public:
    REventHandler() = default;
    ~REventHandler() override;
    REventHandler(const REventHandler&) = delete;
    REventHandler& operator=(const REventHandler&) = delete;

    // Reads, big-endian, the identifier (four bytes), the enabled flag (one byte, non-zero
    // enables), the idle frequency (four bytes), then a 16-bit count and that many objects;
    // each behaviour among them that the stream creates there joins the chain. Objects read
    // earlier (back-references) stay with whoever read them, and a new object that is no
    // behaviour is deleted. A failure leaves the behaviours read so far in the chain, so
    // they go with the handler.
    void ReadFrom(RObjectStream& stream) override;

    // Releases what the handler owns before it is deleted.
    virtual void Free() {}
    virtual REventHandler* GetNextHandler() { return nextHandler_; }
    // Own idle work for a phase; true asks to be called again at once.
    virtual bool DoIdle(int32_t phase);
    virtual void* DoEvent(int32_t number, RObject* source, void* data);
    virtual void* HandleEvent(int32_t number, RObject* source, void* data);
    // A two-argument question answered by the end of the chain.
    virtual bool AskNext(int32_t question, void* data);
    virtual bool IsEnabled() { return enabled_; }
    virtual bool DoKeyEvent(REvent* event);
    virtual void* DoKeyUp(REvent* event);
    virtual bool DoCommandKey(REvent* event);
    virtual bool DoMenuCommand(int32_t number);
    virtual void PrepareMenus();
    virtual void HandlePrepareMenus();
    virtual bool WantsToBeTarget() { return false; }
    // 0 when valid; any other value is a problem code for ReportValidationProblem.
    virtual int32_t Validate() { return 0; }
    virtual void ReportValidationProblem(int32_t) {}
    virtual void BecomeTarget();
    virtual void ResignTarget();
    virtual void BringIntoView(bool) {}
    virtual void SelectByPrefix(const RString&) {}
    virtual void GetIdentifier(uint32_t* identifier) { *identifier = identifier_; }
    virtual void PostCommand(RCommandBase* command);
    virtual void QueueCommand(RCommandBase* command);
    virtual bool IsCommandAllowed(int32_t number);
    virtual RWindow* GetWindow() { return nullptr; }

    // Hooks of the target protocol: after this handler stopped being the application's
    // target, and after a window made it its target.
    virtual void NotifyResignedTarget() {}
    virtual void NotifyBecameTarget() {}

    void SetNextHandler(REventHandler* handler) { nextHandler_ = handler; }
    // Removes this handler from the chain that starts at first: its predecessor takes over
    // this handler's next, and this handler's next becomes null.
    void UnlinkFromChain(REventHandler* first);

    bool HandleKeyEvent(REvent* event);
    void* HandleKeyUp(REvent* event);
    bool HandleCommandKey(REvent* event);
    bool HandleMenuCommand(int32_t number);

    void SetEnabled(bool enabled) { enabled_ = enabled; }
    void SetIdentifier(uint32_t identifier) { identifier_ = identifier; }
    void SetIdleFrequency(int32_t ticks) { idleFrequency_ = ticks; }
    int32_t GetIdleFrequency() const { return idleFrequency_; }
    uint32_t GetLastIdleTick() const { return lastIdleTick_; }

    // The behaviours: idle for the whole chain, then the handler's own.
    void HandleIdle(int32_t phase);
    // The earliest tick at which this handler or one of its behaviours wants to idle;
    // kNeverIdleTime when none does.
    uint32_t GetNextIdleTime();

    // Sets the behaviour's owner and appends it to the chain; null is ignored.
    void AddBehavior(RBehavior* behavior);
    // Unlinks the behaviour without deleting it.
    void RemoveBehavior(RBehavior* behavior);
    RBehavior* GetFirstBehavior() const { return firstBehavior_; }
    RBehavior* GetFirstEnabledBehavior() const;
    RBehavior* FindBehavior(uint32_t identifier) const;

    // The application's target.
    bool IsTarget();
    bool MakeTarget();
    bool ResignCurrentTarget();
    void SendTargetLost();

private:
    friend class RBehavior;

    uint32_t identifier_ = kNoIdentifier;
    REventHandler* nextHandler_ = nullptr;
    RBehavior* firstBehavior_ = nullptr;
    int32_t idleFrequency_ = kNeverIdle;
    uint32_t lastIdleTick_ = 0;
    bool enabled_ = true;
};

// Idle bookkeeping shared by handlers and behaviours.
struct IdleSchedule {
    // Whether the owner's DoIdle is due in this phase.
    static bool IsDue(bool enabled, int32_t frequency, uint32_t lastTick, int32_t phase,
                      uint32_t now);
    // The tick of the next idle call; kNeverIdleTime when there is none.
    static uint32_t NextTime(bool enabled, int32_t frequency, uint32_t lastTick, uint32_t now);
    // The earlier of two idle times, kNeverIdleTime standing for "none".
    static uint32_t Earlier(uint32_t a, uint32_t b);
};
