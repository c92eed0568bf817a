#pragma once
#include <cstdint>

#include "winsys/api/WinDef.h"

// The five functions of the Wintab library that the program uses, bound on first use.
// The library "Wintab32" is loaded on the first call of any of them; a missing library or
// function makes the call answer 0. Once bound, an entry stays bound for the whole run.

struct TabletContextTag;
using HCTX = TabletContextTag*;

constexpr UINT WTI_DEFSYSCTX = 4;
constexpr UINT CXO_MESSAGES = 0x0004;
constexpr DWORD PK_NORMAL_PRESSURE = 0x0400;
constexpr UINT WT_PACKET = 0x7FF0;

// A tablet context as this program sets it: the fields it changes come first; the rest
// belongs to the driver.
struct LOGCONTEXTA {
    char lcName[40];
    UINT lcOptions;
    UINT lcStatus;
    UINT lcLocks;
    UINT lcMsgBase;
    UINT lcDevice;
    UINT lcPktRate;
    DWORD lcPktData;
    DWORD lcPktMode;
    DWORD lcMoveMask;
    DWORD lcBtnDnMask;
    DWORD lcBtnUpMask;
    LONG lcInOrgX, lcInOrgY, lcInOrgZ;
    LONG lcInExtX, lcInExtY, lcInExtZ;
    LONG lcOutOrgX, lcOutOrgY, lcOutOrgZ;
    LONG lcOutExtX, lcOutExtY, lcOutExtZ;
};

// A packet of PK_NORMAL_PRESSURE data: the pressure first, room for what a driver adds.
struct TabletPacket {
    uint16_t normalPressure;
    uint8_t rest[62];
};

UINT WTInfoA(UINT category, UINT index, LPVOID buffer);
HCTX WTOpenA(HWND window, LOGCONTEXTA* context, BOOL enable);
BOOL WTClose(HCTX context);
int WTPacketsGet(HCTX context, int count, LPVOID packets);
BOOL WTPacket(HCTX context, UINT serial, LPVOID packet);

// Forgets the library and every binding, for tests that install a tablet.
void ResetWintabBindings();
