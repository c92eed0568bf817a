#include "foundation/timers/Timer.h"

#include "foundation/timers/Ticks.h"

// Passes and firings in progress, innermost first. A timer being deleted moves every
// pass cursor that points at it and marks every firing of it, so that nothing
// touches it afterwards.
struct TimerPass {
    Timer* next;
    TimerPass* outer;
};

struct TimerFiring {
    Timer* timer;
    bool deleted;
    TimerFiring* outer;
};

struct TimerList {
    static inline Timer* first = nullptr;
    static inline Timer* last = nullptr;
    static inline uint32_t earliestFireTick = 0;
    static inline TimerPass* passes = nullptr;
    static inline TimerFiring* firings = nullptr;

    static void Append(Timer* timer) {
        timer->previous_ = last;
        if (last != nullptr)
            last->next_ = timer;
        else
            first = timer;
        last = timer;
    }

    static void Unlink(Timer* timer) {
        if (timer->previous_ != nullptr)
            timer->previous_->next_ = timer->next_;
        else
            first = timer->next_;
        if (timer->next_ != nullptr)
            timer->next_->previous_ = timer->previous_;
        else
            last = timer->previous_;
        for (TimerPass* pass = passes; pass != nullptr; pass = pass->outer)
            if (pass->next == timer) pass->next = timer->next_;
        for (TimerFiring* firing = firings; firing != nullptr; firing = firing->outer)
            if (firing->timer == timer) firing->deleted = true;
    }

    static bool IsFiring(const Timer* timer) {
        for (TimerFiring* firing = firings; firing != nullptr; firing = firing->outer)
            if (firing->timer == timer) return true;
        return false;
    }

    static void LowerEarliest(uint32_t tick) {
        if (TickIsBefore(tick, earliestFireTick)) earliestFireTick = tick;
    }

    static void RecomputeEarliest() {
        if (first == nullptr) return;
        earliestFireTick = first->nextFireTick;
        for (Timer* timer = first->next_; timer != nullptr; timer = timer->next_)
            LowerEarliest(timer->nextFireTick);
    }
};

Timer::Timer(uint32_t interval, Callback callback, void* userData)
    : interval(interval),
      nextFireTick(CurrentTick() + interval),
      callback(callback),
      userData(userData) {
    bool wasEmpty = TimerList::first == nullptr;
    TimerList::Append(this);
    if (wasEmpty)
        TimerList::earliestFireTick = nextFireTick;
    else
        TimerList::LowerEarliest(nextFireTick);
}

Timer::~Timer() {
    TimerList::Unlink(this);
    // A running pass sets the earliest tick itself when it ends.
    if (TimerList::passes == nullptr && nextFireTick == TimerList::earliestFireTick)
        TimerList::RecomputeEarliest();
}

void Timer::Fire(uint32_t now) {
    // A callback that runs a nested message loop must not be entered again by it.
    if (TickIsBefore(nextFireTick, now) && !TimerList::IsFiring(this)) {
        if (callback != nullptr) {
            TimerFiring firing{this, false, TimerList::firings};
            TimerList::firings = &firing;
            bool keep = callback(this, userData);
            TimerList::firings = firing.outer;
            if (firing.deleted) return;
            if (!keep) {
                delete this;
                return;
            }
        }
        nextFireTick = now + interval;
    }
    TimerList::LowerEarliest(nextFireTick);
}

void RunDueTimers() {
    uint32_t now = CurrentTick();
    if (TimerList::first == nullptr || !TickIsBefore(TimerList::earliestFireTick, now)) return;
    TimerPass pass{TimerList::first, TimerList::passes};
    TimerList::passes = &pass;
    // Timers made during the pass join its end and are visited too; they are not due.
    while (pass.next != nullptr) {
        Timer* timer = pass.next;
        pass.next = timer->next_;
        timer->Fire(now);
    }
    TimerList::passes = pass.outer;
    TimerList::RecomputeEarliest();
}

bool GetEarliestFireTick(uint32_t* tick) {
    if (TimerList::first == nullptr) return false;
    *tick = TimerList::earliestFireTick;
    return true;
}
