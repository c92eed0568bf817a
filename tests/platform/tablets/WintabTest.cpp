/*
 * Runs the tablet code against a scripted Wintab32 module, or without one. The module's functions
 * share one global tablet, from which the test feeds packets and reads how the context was opened
 * and closed. Entries stay bound once found, so the fixture resets the bindings around each test.
 */
#include <cstring>
#include <deque>

#include "platform/tablets/TabletContext.h"
#include "platform/tablets/Wintab.h"
#include "tests/support/winsys/WinsysFixture.h"
#include "winsys/control/InProcessModules.h"

namespace {

// A scripted tablet: one context, packets queued by the test.
struct ScriptedTablet {
    std::deque<uint16_t> queued;
    LOGCONTEXTA opened{};
    bool closed = false;
};
ScriptedTablet tablet;
// A made-up handle: the scripted functions do not look at it and the tests only pass it on or
// compare it.
HCTX const kContext = reinterpret_cast<HCTX>(uintptr_t{0x7AB});

UINT TabletInfo(UINT category, UINT, LPVOID buffer) {
    if (category != WTI_DEFSYSCTX) return 0;
    LOGCONTEXTA context{};
    std::strcpy(context.lcName, "Scripted");
    // Not zero, so that the test can see OpenTabletContext set the mode to 0.
    context.lcPktMode = 0xFF;
    std::memcpy(buffer, &context, sizeof context);
    return sizeof context;
}
HCTX TabletOpen(HWND, LOGCONTEXTA* context, BOOL) {
    tablet.opened = *context;
    return kContext;
}
BOOL TabletClose(HCTX) {
    tablet.closed = true;
    return TRUE;
}
int TabletPacketsGet(HCTX, int count, LPVOID packets) {
    // Hands out one packet a call, however many are asked for, so the caller must repeat until it
    // gets 0 to empty the queue.
    if (count < 1 || tablet.queued.empty()) return 0;
    static_cast<TabletPacket*>(packets)->normalPressure = tablet.queued.front();
    tablet.queued.pop_front();
    return 1;
}
BOOL TabletPacketOf(HCTX, UINT serial, LPVOID packet) {
    // The pressure follows from the serial number, so the test can tell which packet was fetched:
    // serial 4 gives 40.
    static_cast<TabletPacket*>(packet)->normalPressure = uint16_t(serial * 10);
    return TRUE;
}

template <typename Function>
FARPROC Entry(Function function) {
    // The step through void (*)() keeps compilers from warning about a cast between unlike
    // function types.
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));
}

class WintabTest : public WinsysTest {
protected:
    void SetUp() override {
        WinsysTest::SetUp();
        ResetWintabBindings();
        tablet = ScriptedTablet{};
    }
    void TearDown() override {
        // Closing comes before the reset, while the entries that opened the context are still
        // bound.
        CloseTabletContext();
        ResetWintabBindings();
        WinsysTest::TearDown();
    }
    static void InstallTablet() {
        InstallInProcessModule("Wintab32", {{"WTInfoA", 20, Entry(TabletInfo)},
                                            {"WTOpenA", 21, Entry(TabletOpen)},
                                            {"WTClose", 22, Entry(TabletClose)},
                                            {"WTPacketsGet", 23, Entry(TabletPacketsGet)},
                                            {"WTPacket", 24, Entry(TabletPacketOf)}});
    }
};

TEST_F(WintabTest, WithoutATabletEveryStubAnswersZero) {
    LOGCONTEXTA context{};
    TabletPacket packet{};
    EXPECT_EQ(WTInfoA(WTI_DEFSYSCTX, 0, &context), 0u);
    EXPECT_EQ(WTOpenA(nullptr, &context, TRUE), nullptr);
    EXPECT_EQ(WTClose(kContext), FALSE);
    EXPECT_EQ(WTPacketsGet(kContext, 1, &packet), 0);
    EXPECT_EQ(WTPacket(kContext, 1, &packet), FALSE);
    EXPECT_EQ(OpenTabletContext(MakeWindow(WS_OVERLAPPEDWINDOW, 0, 0, 200, 200)), nullptr);
    // 0xFFFF stands for no pressure read so far; the failed fetch of packet 3 below must leave it
    // so.
    EXPECT_EQ(PollTabletValue(), 0xFFFF);
    TakeTabletPacket(3, LPARAM(kContext));
    EXPECT_EQ(LastTabletPressure(), 0xFFFF);
}

TEST_F(WintabTest, ATabletsPressureIsPolledAndBoundEntriesStayBound) {
    InstallTablet();
    EXPECT_EQ(OpenTabletContext(MakeWindow(WS_OVERLAPPEDWINDOW, 0, 0, 200, 200)), kContext);
    EXPECT_STREQ(tablet.opened.lcName, "Scripted");
    EXPECT_EQ(tablet.opened.lcPktMode, 0u);
    EXPECT_TRUE(tablet.opened.lcOptions & CXO_MESSAGES);
    EXPECT_EQ(tablet.opened.lcPktData, PK_NORMAL_PRESSURE);
    EXPECT_EQ(tablet.opened.lcMoveMask, PK_NORMAL_PRESSURE);

    EXPECT_EQ(PollTabletValue(), 0xFFFF) << "nothing read yet";
    tablet.queued = {100, 250, 175};
    // One poll empties the queue and keeps the newest value: 100 and 250 are passed over for 175.
    EXPECT_EQ(PollTabletValue(), 175);
    EXPECT_TRUE(tablet.queued.empty());
    EXPECT_EQ(PollTabletValue(), 175) << "the last value stays";
    // Counted after the first polls, when the entry for reading packets is already bound.
    int lookups = InProcessLookups("Wintab32");
    tablet.queued = {9};
    EXPECT_EQ(PollTabletValue(), 9);
    EXPECT_EQ(InProcessLookups("Wintab32"), lookups) << "a bound entry is not looked up again";

    TakeTabletPacket(4, LPARAM(kContext));
    EXPECT_EQ(LastTabletPressure(), 40);
    CloseTabletContext();
    EXPECT_TRUE(tablet.closed);
}

}  // namespace
