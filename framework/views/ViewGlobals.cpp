/*
 * Keeps the shared default port in one pointer; freeing clears it, so a second free deletes
 * nothing and a later request makes a new port.
 */
#include "framework/views/ViewGlobals.h"

#include "foundation/failure/Failure.h"
#include "framework/drawing/OffscreenBuffer.h"
#include "platform/ports/RWinGDPort.h"

namespace {

RGDPort* gDefaultPort = nullptr;

}  // namespace

RGDPort* GetSharedDefaultPort() {
    if (gDefaultPort == nullptr) gDefaultPort = FailIfNull(NewWinGDPort());
    return gDefaultPort;
}

void FreeViewGlobals() {
    delete gDefaultPort;
    gDefaultPort = nullptr;
    OffscreenBuffer::FreeShared();
}
