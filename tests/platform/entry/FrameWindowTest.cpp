/*
 * Tests that send window messages to the shell's frame window and check what reaches the
 * application, the message hook and the document area. Sent messages are handled before the call
 * returns, so results can be read on the next line. Some outcomes are deferred instead: the close
 * box posts a command, and activation goes into the application's event queue. Resizing is handled
 * at once, first by the application and then by the frame's own layout.
 */
#include <vector>

#include "foundation/hooks/FoundationHooks.h"
#include "platform/entry/FrameWindow.h"
#include "platform/shell/RWinPlatformShell.h"
#include "platform/windowprocs/CommonMessages.h"
#include "tests/platform/shell/ShellFixture.h"

namespace {

using FrameWindowTest = ShellTest;

TEST_F(FrameWindowTest, TheCloseBoxPostsQuitAndLeavesTheRestToTheApplication) {
    SendMessageA(Frame(), WM_CLOSE, 0, 0);
    // The command is posted, not sent, so it has to be taken from the queue here. The window must
    // survive, since closing is left to whoever handles the command.
    MSG message{};
    ASSERT_TRUE(PeekMessageA(&message, Frame(), 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_COMMAND);
    EXPECT_EQ(message.wParam, 36u);
    EXPECT_TRUE(IsWindow(Frame()));
}

struct PassedMessage {
    void* window;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};
// Lives outside the test because the hook's lambda captures nothing; cleared at the start of the
// test that uses it.
std::vector<PassedMessage> passedMessages;

TEST_F(FrameWindowTest, EveryMessageIsPassedToTheFrameMessageHookFirst) {
    passedMessages.clear();
    GetFoundationHooks().shell.frameWindowMessage = [](void* window, uint32_t message,
                                                       uintptr_t wParam, intptr_t lParam) {
        passedMessages.push_back({window, message, wParam, lParam});
    };
    constexpr UINT kWaveDone = 957;
    SendMessageA(Frame(), kWaveDone, 7, 9);
    SendMessageA(Frame(), WM_CLOSE, 0, 0);
    // Exactly two: the quit command that WM_CLOSE posts stays in the queue, as no message loop
    // runs here.
    ASSERT_EQ(passedMessages.size(), 2u);
    EXPECT_EQ(passedMessages[0].window, Frame());
    EXPECT_EQ(passedMessages[0].message, kWaveDone);
    EXPECT_EQ(passedMessages[0].wParam, 7u);
    EXPECT_EQ(passedMessages[0].lParam, 9);
    EXPECT_EQ(passedMessages[1].message, static_cast<uint32_t>(WM_CLOSE));
}

TEST_F(FrameWindowTest, TheSessionEndsOnlyWhenTheApplicationQuits) {
    struct Case {
        bool refuses;
        LRESULT answer;
        bool quittingAfter;
    } cases[] = {{false, 1, true}, {true, 0, false}};
    for (const Case& c : cases) {
        // The first case leaves this true, so it is reset before each run.
        application_->quitting = false;
        application_->refusesToQuit = c.refuses;
        // An answer of 1 lets the session end and 0 holds it back.
        EXPECT_EQ(SendMessageA(Frame(), WM_QUERYENDSESSION, 0, 0), c.answer) << c.refuses;
        EXPECT_EQ(application_->quitting, c.quittingAfter) << c.refuses;
    }
}

TEST_F(FrameWindowTest, ResizingHandsTheClientSizeToTheApplicationAtOnce) {
    shell_->ShowFrameWindow();
    MoveWindow(Frame(), 10, 20, 500, 300, TRUE);
    ASSERT_FALSE(application_->handled.empty());
    const RecordingApplication::Handled& resized = application_->handled.back();
    EXPECT_EQ(resized.kind, kFrameResizedEvent);
    RECT client{};
    GetClientRect(Frame(), &client);
    // The event carries a size in its point field; a client rectangle starts at (0, 0), so right
    // and bottom are the width and height.
    EXPECT_EQ(resized.globalPoint, (ShortPoint{static_cast<int16_t>(client.right),
                                               static_cast<int16_t>(client.bottom)}));
    // The frame's own handling then fills the client with the document area.
    RECT area{};
    GetWindowRect(GetMDIClientWindow(), &area);
    EXPECT_EQ(area.right - area.left, client.right);
    ShortRect frame;
    shell_->GetFrameRect(frame);
    // The order is top, left, bottom, right: 20 and 10 from the position, then 20 + 300 = 320 and
    // 10 + 500 = 510.
    EXPECT_EQ(frame, (ShortRect{20, 10, 320, 510}));
}

TEST_F(FrameWindowTest, MarginsAppliedDuringTheResizeKeepTheDocumentAreaWhereTheyPutIt) {
    shell_->ShowFrameWindow();
    // Runs while the application handles the resize event, before the frame lays out the document
    // area. That later layout must respect the new margins and not fill the whole client.
    application_->duringEvent = [] {
        static_cast<RWinPlatformShell*>(GetPlatformShell())
            ->SetDocumentAreaMargins(ShortRect{30, 5, 20, 10});
    };
    MoveWindow(Frame(), 0, 0, 400, 300, TRUE);
    RECT client{};
    GetClientRect(Frame(), &client);
    RECT area{};
    GetWindowRect(GetMDIClientWindow(), &area);
    // Turns both corners from screen into client coordinates, so they compare directly with the
    // margins. A client 392 wide gives a right edge of 382.
    MapWindowPoints(nullptr, Frame(), reinterpret_cast<POINT*>(&area), 2);
    EXPECT_EQ(area.left, 5);
    EXPECT_EQ(area.top, 30);
    EXPECT_EQ(area.right, client.right - 10);
    EXPECT_EQ(area.bottom, client.bottom - 20);
}

TEST_F(FrameWindowTest, ActivationOfTheApplicationIsQueuedAsAnEvent) {
    SendMessageA(Frame(), WM_ACTIVATEAPP, TRUE, 0);
    EXPECT_TRUE(IsApplicationActive());
    SendMessageA(Frame(), WM_ACTIVATEAPP, FALSE, 0);
    EXPECT_FALSE(IsApplicationActive());
    ASSERT_EQ(application_->queued.size(), 2u);
    // The queue holds a more general pointer type, so the cast also checks that an REvent was
    // queued.
    auto* activated = dynamic_cast<REvent*>(application_->queued[0]);
    auto* deactivated = dynamic_cast<REvent*>(application_->queued[1]);
    ASSERT_NE(activated, nullptr);
    ASSERT_NE(deactivated, nullptr);
    EXPECT_EQ(activated->kind, kApplicationActivatedEvent);
    EXPECT_EQ(deactivated->kind, kApplicationDeactivatedEvent);
    EXPECT_EQ(activated->character, 1);
}

// The caption's menu shows the frame's own commands after the system's.
TEST_F(FrameWindowTest, TheSystemMenuGetsTheFramesCommands) {
    HMENU system = GetSystemMenu(Frame(), FALSE);
    int before = GetMenuItemCount(system);
    // Pressing twice shows that the commands are not added a second time.
    for (int press = 0; press < 2; ++press) {
        SendMessageA(Frame(), WM_NCRBUTTONDOWN, HTCAPTION, 0);
        ASSERT_EQ(GetMenuItemCount(GetSystemMenu(Frame(), FALSE)), before + 6) << press;
    }
    system = GetSystemMenu(Frame(), FALSE);
    char text[32] = {};
    // Positions count from 0, so the six added entries run from before to before + 5. With 7
    // system entries, position 8 is the second added one and 12 the last.
    GetMenuStringA(system, static_cast<UINT>(before + 1), text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "&Cascade");
    EXPECT_EQ(GetMenuItemID(system, before + 5), 68u);
}

}  // namespace
