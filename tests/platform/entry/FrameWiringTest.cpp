// What the frame window's procedure hands on: the clipboard's delayed rendering to the
// application's clipboard behaviour, and a tablet's packets to the tablet context it opens
// when it is made.
#include <cstring>
#include <deque>

#include "foundation/clipboard/RClipboardBehavior.h"
#include "foundation/clipboard/RClipboardItem.h"
#include "foundation/failure/Failure.h"
#include "foundation/resources/ResourceChain.h"
#include "platform/entry/FrameWindow.h"
#include "platform/tablets/TabletContext.h"
#include "platform/tablets/Wintab.h"
#include "tests/platform/shell/ShellFixture.h"
#include "winsys/control/InProcessModules.h"

namespace {

constexpr uint32_t kShapes = 0x53484150;  // 'SHAP'

// Notes every export; the first `failures` fail.
class NotedItem : public RClipboardItem {
public:
    explicit NotedItem(int failures) : RClipboardItem(kShapes), failures_(failures) {}
    void Export(bool renderNow) override {
        exports.push_back(renderNow);
        if (failures_-- > 0) RaiseFailure(-36, 0);
    }
    std::vector<bool> exports;

private:
    int failures_;
};

int gReported = 0;

class FrameClipboardTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        gReported = 0;
        GetFoundationHooks().application.reportFailure = [](int16_t, int32_t) { ++gReported; };
        behavior_ = new RClipboardBehavior;
        application_->AddBehavior(behavior_);
    }
    RClipboardBehavior* behavior_ = nullptr;
};

TEST_F(FrameClipboardTest, RenderRequestsExportTheItemUntilAnExportSucceeds) {
    auto* item = new NotedItem(1);
    behavior_->SetClipboardItem(item, 0, false);
    // The first request fails and is reported; the next one exports again and succeeds;
    // once exported, further requests leave the clipboard alone.
    SendMessageA(Frame(), WM_RENDERFORMAT, CF_TEXT, 0);
    EXPECT_EQ(gReported, 1);
    SendMessageA(Frame(), WM_RENDERALLFORMATS, 0, 0);
    SendMessageA(Frame(), WM_RENDERFORMAT, CF_TEXT, 0);
    EXPECT_EQ(item->exports, (std::vector<bool>{true, true}));
    EXPECT_EQ(gReported, 1);
}

// A scripted tablet under the library's name, whose pressure is the packet's serial x 10.
HCTX const kContext = reinterpret_cast<HCTX>(uintptr_t{0x7AB});
int gOpened = 0;

UINT TabletInfo(UINT category, UINT, LPVOID buffer) {
    if (category != WTI_DEFSYSCTX) return 0;
    LOGCONTEXTA context{};
    std::memcpy(buffer, &context, sizeof context);
    return sizeof context;
}
HCTX TabletOpen(HWND, LOGCONTEXTA*, BOOL) {
    ++gOpened;
    return kContext;
}
BOOL TabletClose(HCTX) {
    return TRUE;
}
int TabletPacketsGet(HCTX, int, LPVOID) {
    return 0;
}
BOOL TabletPacketOf(HCTX, UINT serial, LPVOID packet) {
    static_cast<TabletPacket*>(packet)->normalPressure = static_cast<uint16_t>(serial * 10);
    return TRUE;
}
template <typename Function>
FARPROC Entry(Function function) {
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));
}

// The frame is made again once the tablet is there.
class FrameTabletTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        gOpened = 0;
        ResetWintabBindings();
        InstallInProcessModule("Wintab32", {{"WTInfoA", 20, Entry(TabletInfo)},
                                            {"WTOpenA", 21, Entry(TabletOpen)},
                                            {"WTClose", 22, Entry(TabletClose)},
                                            {"WTPacketsGet", 23, Entry(TabletPacketsGet)},
                                            {"WTPacket", 24, Entry(TabletPacketOf)}});
        shell_->Quit();
        delete shell_;
        SetCurrentResourceFile(nullptr);
        CloseResourceFile(application_->dataFile);
        shell_ = new RWinPlatformShell(application_);
        ASSERT_EQ(shell_->Initialize(), 1);
    }
    void TearDown() override {
        ShellTest::TearDown();
        ResetWintabBindings();
    }
};

TEST_F(FrameTabletTest, TheFrameOpensTheTabletAndTakesItsPackets) {
    EXPECT_EQ(gOpened, 1);
    SendMessageA(Frame(), WT_PACKET, 7, reinterpret_cast<LPARAM>(kContext));
    EXPECT_EQ(LastTabletPressure(), 70);
    SendMessageA(Frame(), WT_PACKET, 9, reinterpret_cast<LPARAM>(kContext));
    EXPECT_EQ(LastTabletPressure(), 90);
}

}  // namespace
