#pragma once
#include <cstdint>

#include "platform/ports/PixelMap.h"

class RGDPort;

// Saves a port's pen and sets it again on Restore or destruction, calling SetPen only
// when the pen differs by then. A null port is allowed and restores nothing.
class PenStateSaver {
public:
    explicit PenStateSaver(RGDPort* port);
    ~PenStateSaver() { Restore(); }
    PenStateSaver(const PenStateSaver&) = delete;
    PenStateSaver& operator=(const PenStateSaver&) = delete;

    // Restores at most once: afterwards the saver forgets the port.
    void Restore();

private:
    RGDPort* port_;
    int32_t kind_ = 0;
    int32_t mode_ = 0;
    int16_t width_ = 0;
    RGB16 color_;
};
