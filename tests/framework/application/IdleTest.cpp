#include <gtest/gtest.h>

#include <vector>

#include "framework/application/RApplication.h"
#include "framework/application/StandardCommands.h"
#include "platform/shell/RWinPlatformShell.h"
#include "winsys/api/Windows.h"
#include "winsys/control/WinsysControl.h"

namespace {

// The application under the platform's own event source; it notes when idle runs.
class IdleApplication final : public RApplication {
public:
    IdleApplication() : RApplication(new RWinPlatformShell(nullptr)) {}
    ~IdleApplication() override {
        RemoveQueuedItemsFor(nullptr);
    }
    void RunIdle(int32_t phase) override {
        idleTimes.push_back(GetTickCount());
        RApplication::RunIdle(phase);
    }
    void SetupMenus() override {}

    std::vector<DWORD> idleTimes;
};

// With no messages, no threads and no timer but the frame's 40 ms one, the loop waits for
// messages yet idles at least every 40 ms of the clock.
TEST(ApplicationIdle, RunsAtLeastEvery40MsWhileNothingElseHappens) {
    ResetWinsys();
    UseVirtualClock(1000);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "IdleFrame";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    HWND frame = CreateWindowExA(0, "IdleFrame", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                 nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    SetTimer(frame, 2, 40, nullptr);
    {
        IdleApplication application;
        auto* poll = new RPollEventsCommand(&application);
        application.QueueCommand(poll);
        const DWORD start = GetTickCount();
        for (int turn = 0; turn < 1000 && GetTickCount() - start < 400; ++turn)
            application.ProcessOneEvent();
        application.RemoveQueuedItemsFor(&application);
        delete poll;
        EXPECT_GE(GetTickCount() - start, 400u) << "the loop does not wait for the clock";
        // It waits for the timer between idle turns rather than spinning.
        ASSERT_GE(application.idleTimes.size(), 9u);
        EXPECT_LE(application.idleTimes.size(), 20u);
        for (size_t i = 1; i < application.idleTimes.size(); ++i)
            EXPECT_LE(application.idleTimes[i] - application.idleTimes[i - 1], 40u) << i;
    }
    DestroyWindow(frame);
    ResetWinsys();
}

}  // namespace
