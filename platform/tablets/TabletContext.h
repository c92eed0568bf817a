#pragma once
#include <cstdint>

#include "platform/tablets/Wintab.h"
#include "winsys/api/WinDef.h"

// The frame window's tablet context and the pen's last pressure (0xFFFF until a value
// was read). Without a tablet the context stays null and every call below does nothing.

// After the frame's MDI client exists: opens the default system context for pressure;
// answers it, null without a tablet.
HCTX OpenTabletContext(HWND frame);
// WT_PACKET: the packet's pressure becomes the last value.
void TakeTabletPacket(WPARAM serial, LPARAM context);
// Takes every queued packet, one at a time, and answers the last pressure.
uint16_t PollTabletValue();
uint16_t LastTabletPressure();
// When the frame goes.
void CloseTabletContext();
