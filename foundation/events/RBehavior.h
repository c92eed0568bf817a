#pragma once
#include <cstdint>

#include "foundation/events/EventNumbers.h"
#include "foundation/geometry/LongRect.h"
#include "foundation/objects/RObject.h"

class REvent;
class REventHandler;

// A behaviour sees the input of the handler it is attached to (its owner) before the
// handler does. The behaviours of a handler form a doubly linked chain; each behaviour
// owns the one after it, so deleting a behaviour deletes the rest of the chain behind it.
//
// The input operations pass the input to the next enabled behaviour; the last enabled one
// calls the owner's Do... operation (never its Handle... entry, which would offer the input
// to the behaviours again). Mouse downs, behaviour queries, cursor requests and raw events
// end at the last enabled behaviour with false. A derived behaviour overrides what it
// takes and calls the base operation to pass the rest on.
class RBehavior : public RObject {
public:
    RBehavior() = default;
    // Detaches from the predecessor (or the owner, when first) and deletes the rest of the
    // chain behind it.
    ~RBehavior() override;
    RBehavior(const RBehavior&) = delete;
    RBehavior& operator=(const RBehavior&) = delete;

    // Reads, big-endian, the identifier (four bytes), the enabled flag (one byte, non-zero
    // enables) and the idle frequency (four bytes).
    void ReadFrom(RObjectStream& stream) override;

    virtual void SetIdentifier(uint32_t identifier) { identifier_ = identifier; }
    // This behaviour's own next idle tick; kNeverIdleTime when it does not idle.
    virtual uint32_t GetNextIdleTime();
    // Runs this behaviour's idle when due, then passes the phase to the next enabled one.
    virtual void HandleIdle(int32_t phase);
    virtual bool DoIdle(int32_t) { return false; }
    virtual void SetNextBehavior(RBehavior* behavior) { next_ = behavior; }
    virtual void SetPreviousBehavior(RBehavior* behavior) { previous_ = behavior; }
    virtual RBehavior* GetNextBehavior() { return next_; }
    virtual RBehavior* GetNextEnabledBehavior();
    virtual void SetOwner(REventHandler* owner) { owner_ = owner; }
    virtual bool IsEnabled() { return enabled_; }
    virtual void SetEnabled(bool enabled) { enabled_ = enabled; }

    // Chain editing on the chain that starts at this behaviour. An inserted or appended
    // behaviour joins the chain's owner; a behaviour that becomes or stops being the first
    // of its owner's chain updates the owner. Nothing happens when existing is not in the
    // chain, or when the behaviour is null or already in it.
    virtual void InsertBehaviorBefore(RBehavior* behavior, RBehavior* existing);
    virtual void InsertBehaviorAfter(RBehavior* behavior, RBehavior* existing);
    virtual void AppendBehavior(RBehavior* behavior);
    // Links the behaviour's predecessor and successor and clears its links and owner; the
    // behaviour is not deleted.
    virtual void RemoveBehavior(RBehavior* behavior);

    virtual bool HandleCommandKey(REvent* event);
    virtual void* HandleEvent(int32_t number, RObject* source, void* data);
    virtual bool HandleKeyEvent(REvent* event);
    virtual void* HandleKeyUp(REvent* event);
    virtual bool HandleMenuCommand(int32_t number);
    virtual void HandlePrepareMenus();
    virtual bool HandleMouseDown(const LongPoint& point, REvent* event, void* data);
    virtual bool HandleBehaviorQuery(int32_t query, void* in, void* out);
    // Draws after the owning view drew.
    virtual void Draw(const LongRect& rect);
    virtual bool HandleSetCursor(const LongPoint& point);
    virtual bool HandleRawEvent(REvent* event);

    uint32_t GetIdentifier() const { return identifier_; }
    REventHandler* GetOwner() const { return owner_; }
    RBehavior* GetPreviousBehavior() const { return previous_; }
    void SetIdleFrequency(int32_t ticks) { idleFrequency_ = ticks; }
    int32_t GetIdleFrequency() const { return idleFrequency_; }
    uint32_t GetLastIdleTick() const { return lastIdleTick_; }

private:
    bool ChainContains(const RBehavior* behavior);
    // Makes the behaviour the first of the owner's chain when existing was.
    void ReplaceOwnersFirst(RBehavior* existing, RBehavior* behavior);
    void Adopt(RBehavior* behavior) { behavior->SetOwner(owner_); }

    uint32_t identifier_ = kNoIdentifier;
    REventHandler* owner_ = nullptr;
    RBehavior* previous_ = nullptr;
    RBehavior* next_ = nullptr;
    bool enabled_ = true;
    int32_t idleFrequency_ = kNeverIdle;
    uint32_t lastIdleTick_ = 0;
};
