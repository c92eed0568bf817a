/*
 * The base walk raises a failure and leaves the caller's depth untouched.
 */
#include "platform/ports/RGDDeviceInfo.h"

#include "platform/toolbox/ToolboxMessages.h"

bool RGDDeviceInfo::NextDevice(int16_t*) {
    FailAbstractCall();
    return false;
}
