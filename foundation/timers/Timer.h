#pragma once
#include <cstddef>
#include <cstdint>

#include "foundation/memory/PooledObject.h"

// Repeating timers for code that wants a call every so many ticks without an idle
// handler of its own. The platform calls RunDueTimers from its periodic system timer;
// callbacks run on the program thread, between messages.
//
// Every live timer is on one process-wide list in creation order. A timer is due once
// the current tick is strictly later than its next fire tick; when it fires, its
// callback answers whether it keeps running, and a timer whose callback answers false
// is deleted. Timers are therefore made with new. A callback may delete any timer,
// its own included, and may create timers or run a nested pass: no pass touches a
// deleted timer, each timer fires at most once per pass, and a timer whose callback
// is running is not fired again by a nested pass.
class Timer : public PooledObject {
public:
    using Callback = bool (*)(Timer* timer, void* userData);

    Timer(uint32_t interval, Callback callback, void* userData);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Fires the timer when it is due at now; may delete it.
    void Fire(uint32_t now);

    uint32_t GetNextFireTick() const { return nextFireTick; }

    uint32_t interval;
    uint32_t nextFireTick;
    Callback callback;
    void* userData;

private:
    friend void RunDueTimers();
    friend struct TimerList;

    Timer* previous_ = nullptr;
    Timer* next_ = nullptr;
};

// Fires every due timer once, in list order.
void RunDueTimers();

// The earliest next fire tick of the live timers; false when there are none.
bool GetEarliestFireTick(uint32_t* tick);
