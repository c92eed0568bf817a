#pragma once
#include "winsys/api/WinUser.h"

// Internal to winsys: the message about to be returned by GetMessageA or PeekMessageA
// passes the WH_GETMESSAGE hooks, which may change it.
void CallGetMessageHooks(UINT removeFlags, MSG& message);
