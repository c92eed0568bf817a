/*
 * Answers every request for an event with null, without waiting.
 */
#include "platform/shell/RWinPlatformShell.h"
REvent* RWinPlatformShell::GetNextEvent(bool) {
    return nullptr;
}
