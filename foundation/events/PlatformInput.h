#pragma once
#include <cstdint>

#include "foundation/geometry/ShortRect.h"

class RGDPort;

// What handlers and mouse actions read of the machine: the tick clock, the mouse, the pen
// tablet, the screen's port and the cooperative threads. The platform layer installs its
// implementation at start-up; tests install a scripted one. Until one is installed the
// defaults answer as a machine without input would: tick 0, the mouse at (0, 0) with its
// button up, no tablet reading, no screen port; the yield goes to the cooperative threads.
class RPlatformInput {
public:
    virtual ~RPlatformInput() = default;

    // Ticks of 16 ms.
    virtual uint32_t GetTicks() { return 0; }
    // The mouse position in screen coordinates.
    virtual void GetMouseLocation(ShortPoint* screenPoint) { *screenPoint = {}; }
    virtual bool IsMouseButtonDown() { return false; }
    // The last pen pressure; 0xFFFF when none was ever read.
    virtual uint16_t PollTabletValue() { return 0xFFFF; }
    virtual RGDPort* GetScreenPort() { return nullptr; }
    // Lets the cooperative threads run (YieldCurrentCoThread), unless the current thread
    // switched less than the interval ago.
    virtual void YieldToThreads(int32_t minimumInterval);
};

// The installed input; the defaults when none is. Installing null restores the defaults.
RPlatformInput& GetPlatformInput();
void SetPlatformInput(RPlatformInput* input);
