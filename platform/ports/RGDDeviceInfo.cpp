#include "platform/ports/RGDDeviceInfo.h"

#include "foundation/failure/Failure.h"

bool RGDDeviceInfo::NextDevice(int16_t*) {
    RaiseFailure(kFailNotImplemented, 0);
    return false;
}
