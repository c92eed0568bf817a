#pragma once
#include "winsys/api/WinUser.h"

// Internal to winsys: input messages wait in their own queue, behind posted messages.
void PostInputMessage(const MSG& message);
// Waits until something may have arrived: a scripted step ran, a timer fell due or the
// host delivered input. False when nothing ever can.
bool WaitForMessages();
// Mouse input queued for a capture that has ended goes where it points instead.
void ReaddressCapturedInput(HWND capture);
