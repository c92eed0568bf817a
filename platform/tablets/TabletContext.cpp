/*
 * Keeps one tablet context for the frame and the last pen pressure. Pressure arrives either by
 * message, through TakeTabletPacket, or by draining the queue in PollTabletValue; both write the
 * same value.
 */
#include "platform/tablets/TabletContext.h"

#include "platform/tablets/Wintab.h"

namespace {

constexpr uint16_t kNoPressure = 0xFFFF;

HCTX tabletContext = nullptr;
uint16_t lastPressure = kNoPressure;

}  // namespace

HCTX OpenTabletContext(HWND frame) {
    LOGCONTEXTA context{};
    if (!WTInfoA(WTI_DEFSYSCTX, 0, &context)) return nullptr;
    context.lcPktMode = 0;
    // Makes the driver post packet messages to the frame window.
    context.lcOptions |= CXO_MESSAGES;
    // Pressure is the only data requested, which is why it stands first in TabletPacket.
    context.lcPktData = PK_NORMAL_PRESSURE;
    context.lcMoveMask = PK_NORMAL_PRESSURE;
    tabletContext = WTOpenA(frame, &context, TRUE);
    return tabletContext;
}

void TakeTabletPacket(WPARAM serial, LPARAM context) {
    TabletPacket packet{};
    if (WTPacket(reinterpret_cast<HCTX>(context), UINT(serial), &packet))
        lastPressure = packet.normalPressure;
}

uint16_t PollTabletValue() {
    if (!tabletContext) return lastPressure;
    // The buffer holds one packet, so the count stays 1; the newest packet wins.
    TabletPacket packet{};
    while (WTPacketsGet(tabletContext, 1, &packet) > 0) lastPressure = packet.normalPressure;
    return lastPressure;
}

uint16_t LastTabletPressure() {
    return lastPressure;
}

void CloseTabletContext() {
    if (tabletContext) WTClose(tabletContext);
    tabletContext = nullptr;
    lastPressure = kNoPressure;
}
