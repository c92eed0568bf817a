/*
 * Tests the shell from its first Initialize to Quit: the frame window and its rectangles, the
 * version, the interface settings and the message filter. The fixture has already initialised the
 * shell when a test body starts, and it quits the shell again afterwards. A test that quits the
 * shell itself therefore initialises it once more before it ends.
 */
#include <cstring>

#include "foundation/failure/Failure.h"
#include "foundation/files/RFileSpec.h"
#include "foundation/strings/FixedStrings.h"
#include "platform/shell/MessageFilterHook.h"
#include "platform/shell/ShellState.h"
#include "tests/platform/shell/ShellFixture.h"

namespace {

std::string ClassOf(HWND window) {
    // The buffer starts zeroed, so a failed call gives an empty string; a class name over 63
    // characters would be cut.
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

TEST_F(ShellTest, InitializeMakesTheFrameWithItsDocumentAreaAndOpensTheResources) {
    ASSERT_NE(Frame(), nullptr);
    EXPECT_EQ(ClassOf(Frame()), "MDIFrame");
    char title[32] = {};
    GetWindowTextA(Frame(), title, sizeof title);
    EXPECT_STREQ(title, "Velmora");
    HWND client = GetMDIClientWindow();
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(GetParent(client), Frame());
    EXPECT_EQ(GetWindowLongA(client, GWL_ID), 1);
    EXPECT_NE(GetWindowLongA(client, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
    EXPECT_NE(GetWindowLongA(Frame(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
    // The frame is made hidden and appears only with ShowFrameWindow, below.
    EXPECT_FALSE(IsWindowVisible(Frame()));
    EXPECT_EQ(application_->resourceOpenings, 1);

    char program[1024];
    GetModuleFileNameA(nullptr, program, sizeof program);
    RString1023 path;
    shell_->GetProgramFile()->GetFullPath(path);
    EXPECT_STREQ(path.GetBuffer(), program);
    shell_->GetProgramFolder()->GetFullPath(path);
    // Searching backwards from position 0 can match only there, so a result of 0 means that the
    // program's path begins with the folder's.
    EXPECT_EQ(std::string(program).rfind(path.GetBuffer(), 0), 0u);

    shell_->ShowFrameWindow();
    EXPECT_TRUE(IsWindowVisible(Frame()));
}

TEST_F(ShellTest, FrameStatesAndTheStateThatDoesNotExist) {
    shell_->ShowFrameWindow();
    for (int16_t state : {3, 2, 1}) {
        shell_->SetFrameState(state);
        EXPECT_EQ(shell_->GetFrameState(), state);
    }
    // A state the shell does not know raises a failure instead of returning; CatchFailure turns it
    // into a value whose code can be checked.
    std::optional<CaughtFailure> failure = CatchFailure([&] { shell_->SetFrameState(5); });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code, -1);
}

TEST_F(ShellTest, FrameRectanglesFollowTheFrame) {
    // ShortRect runs top, left, bottom, right, while RECT runs left, top, right, bottom. The 30
    // and 440 checked below are therefore the second and third numbers here.
    shell_->SetFrameRect(ShortRect{40, 30, 440, 630}, true);
    ShortRect rect;
    shell_->GetFrameRect(rect);
    EXPECT_EQ(rect, (ShortRect{40, 30, 440, 630}));
    RECT window{};
    GetWindowRect(Frame(), &window);
    EXPECT_EQ(window.left, 30);
    EXPECT_EQ(window.bottom, 440);
    // The default rectangle is the frame less its borders and caption.
    shell_->GetDefaultFrameRect(rect);
    EXPECT_GT(rect.top, 40);
    EXPECT_GT(rect.left, 30);
    EXPECT_LT(rect.right, 630);
    EXPECT_LT(rect.bottom, 440);
    // Minimised, the frame keeps its place but the rectangle is still remembered.
    shell_->SetFrameState(3);
    shell_->SetFrameRect(ShortRect{0, 0, 100, 100}, true);
    shell_->GetFrameRect(rect);
    EXPECT_EQ(rect, (ShortRect{0, 0, 100, 100}));
}

TEST_F(ShellTest, TheProgramsVersionResource) {
    char text[32];
    shell_->GetVersionString(text, sizeof text);
    EXPECT_STREQ(text, "1.0.0d1");
    int16_t major = 0, minor = 0, build = 0;
    char stage = 0;
    // The numbers must agree with the text: "1.0.0d1" is major 1, minor 0, stage 'd' and build 1.
    shell_->GetVersionNumbers(&major, &minor, &stage, &build);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 0);
    EXPECT_EQ(stage, 'd');
    EXPECT_EQ(build, 1);
}

TEST_F(ShellTest, FillUISettingsCompletesTheRecordAndKeepsWhatIsNotItsOwn) {
    UISettings settings;
    // These two fields get values beforehand so that the checks below can tell whether the call
    // overwrote them.
    settings.optionBits = 0x1234;
    settings.flag9 = 7;
    EXPECT_TRUE(shell_->FillUISettings(settings));
    EXPECT_EQ(settings.dialogButtonLayout, 1);
    EXPECT_EQ(settings.standardButtonsTemplate, 510);
    EXPECT_EQ(settings.defaultButtonWidth, 80);
    EXPECT_EQ(settings.defaultButtonHeight, 23);
    EXPECT_EQ(settings.tabRowHeight, 26);
    EXPECT_EQ(settings.metric7, 20);
    EXPECT_EQ(settings.scrollBarWidth, 16);
    EXPECT_EQ(settings.colors[0], (RGB16{0xC000, 0xC000, 0xC000}));
    EXPECT_EQ(settings.colors[4], (RGB16{0, 0, 0}));  // the 3D dark shadow
    EXPECT_EQ(settings.colors[11], (RGB16{0xC000, 0xC000, 0xC000}));
    EXPECT_EQ(settings.saveChangesAlert, 231);
    EXPECT_EQ(settings.iniPreferences, 1);
    EXPECT_EQ(settings.metric8, 610);
    EXPECT_EQ(settings.optionBits, 0x1234);
    EXPECT_EQ(settings.flag9, 7);
    EXPECT_EQ(settings.flag10, 1);
    EXPECT_EQ(settings.modernShell, 1);
    EXPECT_EQ(settings.platformCode, 0x57494E72u);
}

TEST_F(ShellTest, MemoryIsPlenty) {
    EXPECT_EQ(shell_->CheckMemory(true), 0);
}

// The menu loops offer their keys to the shell's message filter.
TEST_F(ShellTest, MessageFilterSwallowsCommandArrowsAndClosesOwnPopupMenus) {
    HWND tracker = MakeWindow(WS_POPUP, 0, 0, 10, 10);
    MSG left{Frame(), WM_KEYDOWN, VK_LEFT, 0, 0, {}};
    MSG character{Frame(), WM_CHAR, 'a', 0, 0, {}};
    // A plain arrow goes on to the menu; only with Control held does the filter swallow it.
    EXPECT_FALSE(CallMsgFilterA(&left, MSGF_MENU));
    InjectKey(VK_CONTROL, true);
    EXPECT_TRUE(CallMsgFilterA(&left, MSGF_MENU));
    InjectKey(VK_CONTROL, false);
    Pump();

    // With an own popup menu registered, the arrow is swallowed without Control as well, while a
    // character still passes. The filter remembers the arrow and posts Escape, down and up, to the
    // registered window.
    SetOwnPopupMenuWindow(tracker);
    EXPECT_FALSE(CallMsgFilterA(&character, MSGF_MENU));
    EXPECT_TRUE(CallMsgFilterA(&left, MSGF_MENU));
    SetOwnPopupMenuWindow(nullptr);
    EXPECT_EQ(TakeArrowKeyThatClosedMenu(), static_cast<WPARAM>(VK_LEFT));
    // Taking the key clears it, so the second call gives 0.
    EXPECT_EQ(TakeArrowKeyThatClosedMenu(), 0u);
    MSG posted{};
    // The peeks name the tracker window, so messages for other windows cannot be mistaken for the
    // posted Escape.
    ASSERT_TRUE(PeekMessageA(&posted, tracker, 0, 0, PM_REMOVE));
    EXPECT_EQ(posted.message, WM_KEYDOWN);
    EXPECT_EQ(posted.wParam, static_cast<WPARAM>(VK_ESCAPE));
    ASSERT_TRUE(PeekMessageA(&posted, tracker, 0, 0, PM_REMOVE));
    EXPECT_EQ(posted.message, WM_KEYUP);
}

TEST_F(ShellTest, QuitTakesTheFrameAndTheFilterAway) {
    shell_->Quit();
    EXPECT_EQ(GetFrameWindow(), nullptr);
    WNDCLASSA frameClass{};
    // The window class must be gone too, not just the window.
    EXPECT_FALSE(GetClassInfoA(GetProgramInstance(), "MDIFrame", &frameClass));
    // With Control down an installed filter would swallow the arrow, so FALSE shows that it was
    // removed.
    InjectKey(VK_CONTROL, true);
    MSG left{nullptr, WM_KEYDOWN, VK_LEFT, 0, 0, {}};
    EXPECT_FALSE(CallMsgFilterA(&left, MSGF_MENU));
    InjectKey(VK_CONTROL, false);
    // The fixture quits the shell once more in TearDown, so the test leaves it initialised.
    ASSERT_EQ(shell_->Initialize(), 1);
}

}  // namespace
