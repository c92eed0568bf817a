/*
 * Finds a port's device context through a replaceable function, the last one installed.
 */
#include "platform/bitmaps/PortContext.h"

namespace {

PortContextGetter gGetter = nullptr;

}  // namespace

void InstallPortContextGetter(PortContextGetter getter) {
    gGetter = getter;
}

HDC GetPortContext(RGDPort* port) {
    return port && gGetter ? gGetter(port) : nullptr;
}
