/*
 * Drives real alerts with scripted input and checks their texts, their answers, the beeps and the
 * resource file they are taken from. A modal alert does not return until it is ended, so a test
 * queues its click first and then makes the call that shows the alert. The queued step runs while
 * the alert waits, notes what it sees in shown_ and clicks OK; the call then returns and the test
 * compares the notes. Foreground state and beeps go through hooks to two globals, which the set-up
 * resets for each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/failure/FailureAlert.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/threads/CoThreads.h"
#include "framework/dialogs/Alerts.h"
#include "platform/dialogs/DialogItemClasses.h"
#include "platform/toolbox/ToolboxTime.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "winsys/api/Windows.h"
#include "winsys/control/WindowHost.h"
#include "winsys/control/WinsysControl.h"
#include "winsys/gdi/PngWriter.h"

namespace {

// What a shown alert held: its static texts in item order.
struct ShownAlert {
    std::vector<std::string> texts;
    // Looked at for item 2 alone, the first text.
    bool painted = false;
};

// Notes every present of a surface, so that a dialog that is never waited on can still be
// seen to have been drawn.
class PresentRecorder final : public WindowHost {
public:
    void SurfaceCreated(HWND, const WindowSurface&) override {}
    void SurfaceDestroyed(HWND) override {}
    void SurfaceChanged(HWND, const RECT&, bool) override {}
    void Present(HWND window, const WindowSurface& surface, const RECT&) override {
        if (window == ignored) return;
        ++presents;
        // Kept so that the test can write the picture after the alert has returned.
        last = surface;
    }
    bool WaitForInput(DWORD) override { return false; }

    // The window whose presents do not count, for a frame that belongs to the test itself; while
    // it is null, each present counts.
    HWND ignored = nullptr;
    int presents = 0;
    WindowSurface last;
};

// The hook lambdas capture nothing, so the state they read and write has to be global.
bool gForeground = true;
std::vector<std::string> gBeeps;

class AlertsTest : public framework_test::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        RegisterColoredStaticClass();
        RegisterPictureItemClass();
        program_ = OpenResourceFile(VELMORA_DATA_FILE);
        ASSERT_NE(program_, nullptr);
        SetCurrentResourceFile(resources);  // another file than the program's is current
        SetAlertResourceFile(program_);
        InstallAlertHook();
        gForeground = true;
        gBeeps.clear();
        GetFoundationHooks().application.isInForeground = [] { return gForeground; };
        GetFoundationHooks().alerts.readTickCount = ReadTickCount;
        GetFoundationHooks().alerts.beep = [] { gBeeps.push_back("beep"); };
    }
    void TearDown() override {
        SetWindowHost(nullptr);
        // The alert code is told to forget the file before the file is closed, so that it is not
        // left with a closed one.
        SetAlertResourceFile(nullptr);
        CloseResourceFile(program_);
        FrameworkTest::TearDown();
    }

    // The next modal alert is read, saved as a PNG and ended by a click on its OK button.
    void ClickOKOfNextAlert(const char* png) {
        // The step holds the pointer and not a copy of the name, so png must live until the step
        // has run; the tests pass literals.
        ScriptInput([this, png] {
            HWND dialog = GetActiveWindow();
            ASSERT_NE(dialog, nullptr);
            ShownAlert alert;
            // Item 1 is the OK button, so the texts start at 2. The walk ends at the first number
            // without a control: an alert with items 2, 3 and 4 gives three texts.
            for (int item = 2; HWND text = GetDlgItem(dialog, item); ++item) {
                // Larger than the longest text the tests expect, 255 characters, so a shortened
                // text was shortened by the alert and not by this buffer.
                char bytes[300] = {};
                GetWindowTextA(text, bytes, sizeof bytes);
                alert.texts.push_back(bytes);
            }
            alert.painted = InkIn(dialog, GetDlgItem(dialog, 2));
            char button[16] = {};
            GetWindowTextA(GetDlgItem(dialog, 1), button, sizeof button);
            EXPECT_STREQ(button, "OK");
            EXPECT_TRUE(
                WriteSurfacePng((::testing::TempDir() + png).c_str(), *GetWindowSurface(dialog)));
            shown_.push_back(alert);
            RECT ok;
            GetWindowRect(GetDlgItem(dialog, 1), &ok);
            // GetWindowRect answers in screen coordinates, and the middle of the button is where
            // the press and the release must both fall to make a click.
            InjectMouseMove((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
            InjectMouseButton(MouseButton::Left, true);
            InjectMouseButton(MouseButton::Left, false);
        });
    }

    // Whether the control's area of the dialog holds pixels of another colour than its
    // corner: its text was drawn.
    static bool InkIn(HWND dialog, HWND control) {
        const WindowSurface* surface = GetWindowSurface(dialog);
        RECT dialogRect, area;
        GetWindowRect(dialog, &dialogRect);
        GetWindowRect(control, &area);
        // Both rectangles are on the screen, while the surface starts at the dialog's own corner.
        // A dialog at (100, 50) with a control at (110, 70) gives an area that starts at (10, 20).
        OffsetRect(&area, -dialogRect.left, -dialogRect.top);
        // Pixels lie row by row, so a point is found at y * width + x. The control must lie within
        // the dialog's surface, as the index is used directly.
        const uint32_t corner = surface->pixels[area.top * surface->width + area.left];
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (surface->pixels[y * surface->width + x] != corner) return true;
        return false;
    }

    RResourceFile* program_ = nullptr;
    // Grows by one for each alert clicked away; a test that wants to count from zero again clears
    // it.
    std::vector<ShownAlert> shown_;
};

// The result of the lookup is not passed on, so a caller has to check for an empty string.
std::string ErrorText(int16_t code, int16_t table) {
    std::string text;
    FindErrorText(code, table, &text);
    return text;
}

TEST_F(AlertsTest, AFailureShowsTheAlertOfItsTextsOnceWithinTheRepeatWindow) {
    // Out of memory has an explanation and a recovery and no message: alert 184, whose
    // items are the explanation and the recovery. The texts come from the current chain.
    SetCurrentResourceFile(program_);
    const std::string explanation = ErrorText(kFailOutOfMemory, 128);
    const std::string recovery = ErrorText(kFailOutOfMemory, 129);
    ASSERT_FALSE(explanation.empty());
    ASSERT_FALSE(recovery.empty());
    ClickOKOfNextAlert("failure-alert.png");
    application.ReportFailure(kFailOutOfMemory, 0);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].texts, (std::vector<std::string>{explanation, recovery}));
    EXPECT_TRUE(shown_[0].painted);
    // The queued click was used up, so an alert really waited for input.
    EXPECT_EQ(PendingScriptSteps(), 0u);

    // Within the window the same code only beeps, also after another code, whose alert
    // shows (one named by the message, the code as its text).
    AdvanceClock(1000);
    // No click is queued for this call, since no alert is expected to wait for one.
    application.ReportFailure(kFailOutOfMemory, 0);
    ClickOKOfNextAlert("named-alert.png");
    application.ReportFailure(kFailEndOfFile, static_cast<int32_t>(0xFFFF0000u | kTextAlert));
    application.ReportFailure(kFailOutOfMemory, 0);
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(shown_[1].texts, std::vector<std::string>{"-39"});
    // One beep for each of the two out-of-memory reports since the first alert; the end-of-file
    // report between them showed its alert and did not beep.
    EXPECT_EQ(gBeeps.size(), 2u);

    // After it the alert shows again.
    AdvanceClock(4000);
    // The clock has now moved 1000 + 4000 = 5000 since the first alert, which is past the window;
    // 1000 was still inside it.
    ClickOKOfNextAlert("failure-alert-again.png");
    application.ReportFailure(kFailOutOfMemory, 0);
    EXPECT_EQ(shown_.size(), 3u);
    EXPECT_EQ(gBeeps.size(), 2u);
}

// A message that names alert 182 shows the failure's code as its text there.
TEST_F(AlertsTest, TheMessageOnlyAlertShowsTheCodeWhenAMessageNamesIt) {
    ClickOKOfNextAlert("named-message-alert.png");
    // The alert's number sits in the low half under a high half of 0xFFFF: 182 is 0xB6, so the
    // message is 0xFFFF00B6.
    application.ReportFailure(kFailEndOfFile, static_cast<int32_t>(0xFFFF0000u | 182));
    ASSERT_EQ(shown_.size(), 1u);
    // Item 2 is the place of the third text, which a failure leaves empty here; the code arrives
    // as the first text, in item 3.
    EXPECT_EQ(shown_[0].texts, (std::vector<std::string>{"", "-39"}));
}

// The third text comes first on the alert: "why", "what now", "Open" are shown as "Open", "why",
// "what now". Which of them appear depends on the alert: 181 has no place for the second, 185 has
// one for the first alone.
TEST_F(AlertsTest, TextsFillTheMarkersAndTheHitItemIsAnswered) {
    struct Case {
        int16_t alert;
        const char* texts[3];
        std::vector<std::string> shown;
    };
    // 300 characters go in and 255 are expected back.
    const std::string longText(300, 'x');
    const Case cases[] = {
        {180, {"why", "what now", "Open"}, {"Open", "why", "what now"}},
        {181, {"why", "", "Open"}, {"Open", "why"}},
        {182, {"", "", "Open"}, {"Open", ""}},
        {185, {"why", "", ""}, {"why"}},
        {kTextAlert, {longText.c_str(), "", ""}, {std::string(255, 'x')}},
    };
    for (const Case& test : cases) {
        shown_.clear();
        ClickOKOfNextAlert("alert.png");
        // The answer 1 is the item number of the OK button that the script clicked.
        EXPECT_EQ(
            ShowAlertWithParams(test.alert, test.texts[0], test.texts[1], test.texts[2], true), 1);
        ASSERT_EQ(shown_.size(), 1u) << test.alert;
        EXPECT_EQ(shown_[0].texts, test.shown) << test.alert;
    }
}

TEST_F(AlertsTest, AlertsComeFromTheProgramsFileOnlyWhenAsked) {
    ClickOKOfNextAlert("text-alert.png");
    EXPECT_EQ(ShowTextAlert("Saved."), 1);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].texts, std::vector<std::string>{"Saved."});
    // The program's file is current at most while the alert is made; afterwards the caller finds
    // its own file current again.
    EXPECT_EQ(GetCurrentResourceFile(), resources);

    // The tests' own file has no alert 187: nothing shows.
    EXPECT_EQ(ShowAlertWithParams(kTextAlert, "Saved.", "", "", false), 0);
    EXPECT_EQ(shown_.size(), 1u);
    EXPECT_EQ(GetCurrentResourceFile(), resources);
}

TEST_F(AlertsTest, APendingAlertShowsOnlyOnceMarked) {
    PendingAlert later("Disk almost full.");
    later.Show();
    EXPECT_TRUE(shown_.empty());
    later.pending = 1;
    ClickOKOfNextAlert("pending-text.png");
    // Show leaves the mark set: the call after this one shows an alert without marking it again.
    later.Show();
    later.alertNumber = 185;
    ClickOKOfNextAlert("pending-number.png");
    later.Show();
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(shown_[0].texts, std::vector<std::string>{"Disk almost full."});
    // With an alert number set, the text given to the constructor is not used, so item 2 of alert
    // 185 stays empty.
    EXPECT_EQ(shown_[1].texts, std::vector<std::string>{""});
}

TEST_F(AlertsTest, InTheBackgroundAnAlertIsFlashedPaintedWithoutTakingInput) {
    PresentRecorder host;
    SetWindowHost(&host);
    gForeground = false;
    HWND frame = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                                 nullptr, nullptr, nullptr);
    host.ignored = frame;
    SetFocus(frame);
    // The key is waiting before the alert appears. An alert that took input would swallow it, and
    // the check at the end would not find it.
    InjectKey(VK_RETURN, true);
    const uint32_t start = ReadSecondsSinceStart();
    const DWORD startTick = GetTickCount();

    // No click is queued: in the background the alert has to end by itself when its seconds are
    // over.
    ShowTextAlert("Saved in the background.");

    EXPECT_EQ(ReadSecondsSinceStart() - start, kBackgroundAlertSeconds);
    EXPECT_GE(GetTickCount() - startTick, 4000u);
    EXPECT_GT(host.presents, 0);
    EXPECT_TRUE(
        WriteSurfacePng((::testing::TempDir() + "background-alert.png").c_str(), host.last));
    MSG message;
    EXPECT_TRUE(PeekMessageA(&message, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE))
        << "the key waits for the program";
    EXPECT_EQ(message.wParam, static_cast<WPARAM>(VK_RETURN));
    DestroyWindow(frame);
}

// Only the main thread shows them; a worker is answered -1 and no window appears.
TEST_F(AlertsTest, TheMainThreadVariantsShowOnTheMainThreadOnly) {
    InitCoThreads();
    ClickOKOfNextAlert("main-thread-alert.png");
    EXPECT_EQ(ShowAlertIfMainThread(185), 1);
    ClickOKOfNextAlert("main-thread-params-alert.png");
    EXPECT_EQ(ShowAlertWithParamsIfMainThread(kTextAlert, "From the main thread.", "", ""), 1);
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(shown_[1].texts, std::vector<std::string>{"From the main thread."});

    struct Answers {
        int16_t plain = 0;
        int16_t withParams = 0;
        // Tells a worker that answered from one that did not run. The answers start at 0, so a -1
        // can come only from the calls.
        bool ran = false;
    } answers;
    CreateCoThread(
        "alerts", nullptr, 0,
        [](int32_t, void* data) {
            auto* seen = static_cast<Answers*>(data);
            seen->plain = ShowAlertIfMainThread(185);
            seen->withParams = ShowAlertWithParamsIfMainThread(kTextAlert, "Worker.", "", "");
            seen->ran = true;
        },
        &answers, nullptr, 0);
    // The worker gets its turn here, before its answers are read; it writes them into a local of
    // this test.
    YieldCurrentCoThread(0);
    ShutdownCoThreads();
    ASSERT_TRUE(answers.ran);
    EXPECT_EQ(answers.plain, -1);
    EXPECT_EQ(answers.withParams, -1);
    EXPECT_EQ(shown_.size(), 2u);
}

}  // namespace
