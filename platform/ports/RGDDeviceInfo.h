#pragma once
#include <cstdint>

#include "foundation/objects/RObject.h"

// Walks the display devices under a rectangle: each NextDevice call answers the next
// one's depth in bits per pixel, false when none is left. The base has no devices to
// walk and raises -3.
class RGDDeviceInfo : public RObject {
public:
    RGDDeviceInfo() = default;
    RGDDeviceInfo(const RGDDeviceInfo&) = delete;
    RGDDeviceInfo& operator=(const RGDDeviceInfo&) = delete;
    ~RGDDeviceInfo() override = default;

    virtual bool NextDevice(int16_t* depth);
};
