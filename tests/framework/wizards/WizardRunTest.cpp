/*
 * Runs whole wizards from resource files and checks which pages appear, what they show and what
 * history the callback receives. A test queues its actions in gSteps before Run, because the run
 * does not return until the wizard has ended; the pages take the actions in order. Note stores
 * what a page shows in seen_, and RecordHistory stores the visited steps in gHistory when a run
 * finishes. SetUp empties these records, and TearDown reports actions that no page took.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/events/REvent.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/strings/RHeapString.h"
#include "framework/controls/ControlUnit.h"
#include "framework/dialogitems/RButton.h"
#include "framework/dialogitems/RIconControl.h"
#include "framework/dialogitems/RStaticText.h"
#include "framework/dialogs/Alerts.h"
#include "framework/progress/BusyFeedback.h"
#include "framework/scrollviews/ScrollViewUnit.h"
#include "framework/windows/RDialogBehavior.h"
#include "framework/windows/WindowList.h"
#include "framework/wizards/RTextPanel.h"
#include "framework/wizards/RWizardMoreInfo.h"
#include "framework/wizards/WizardEngine.h"
#include "framework/wizards/WizardGrid.h"
#include "framework/wizards/WizardHistory.h"
#include "platform/controls/ControlWindows.h"
#include "platform/dialogs/DialogItemClasses.h"
#include "tests/framework/ScriptedDialog.h"
#include "tests/framework/windows/WindowFixture.h"
#include "winsys/control/WinsysControl.h"

namespace framework_test {
namespace {

constexpr uint32_t kOK = 0x6F6B2020;        // 'ok  '
constexpr uint32_t kPrevious = 0x50726576;  // 'Prev'
constexpr uint32_t kCancel = 0x636E636C;    // 'cncl'
constexpr uint32_t kMore = 0x4D6F7265;      // 'More'

// Refers to the script's own queue, so whatever is pushed here is what the dialogs run.
std::deque<DialogStep>& gSteps = ScriptedDialogSteps();

// What a page showed when its first action ran.
struct Seen {
    std::string title;
    std::string label;
    bool previousShown = false;
    // Counted from 1; 0 means that nothing was selected.
    int32_t choice = 0;
};

std::string TextOf(RStaticText* view) {
    RHeapString text;
    view->GetText(&text);
    return text.GetBuffer();
}

// The identifier has to name an RButton in this window.
std::string LabelOf(RWindow* window, uint32_t button) {
    RString255 text;
    dynamic_cast<RButton*>(window->FindSubview(button))->GetNativeText(&text);
    return text.GetBuffer();
}

// Note calls this on field pages too, so it relies on the grid being there even when the page
// shows fields.
TWizardGridView* GridOf(RWindow* window) {
    return dynamic_cast<TWizardGridView*>(window->FindSubview(0x47726964));
}

// One visited step in plain values. The defaulted comparison covers each member, so a test can
// compare a whole history at once.
struct Visit {
    int16_t resultA, resultB, choice;
    std::vector<int32_t> values;
    std::vector<std::string> texts;
    friend bool operator==(const Visit&, const Visit&) = default;
};
std::vector<Visit> gHistory;
// Tells a finished run from a cancelled one: after a cancel it is still 0.
int gCallbacks = 0;

// Copies the history into values that are still there after the run. The 77 is what Run passes in,
// so it shows that the caller's value arrives unchanged. Steps, values and texts are counted from
// 1.
void RecordHistory(intptr_t callerValue, const WizardHistory& history, RResourceFile* file) {
    EXPECT_EQ(callerValue, 77);
    EXPECT_NE(file, nullptr);
    ++gCallbacks;
    gHistory.clear();
    for (int32_t n = 1; n <= history.GetDepth(); ++n) {
        const WizardPage* page = history.GetStep(n);
        Visit visit{page->GetResultA(), page->GetResultB(), page->GetChoice(), {}, {}};
        for (int32_t v = 1; v <= page->CountValues(); ++v)
            visit.values.push_back(page->GetChoiceValue(v));
        for (int32_t t = 1; t <= page->CountTexts(); ++t) {
            RString63 text;
            page->GetChoiceText(t, &text);
            visit.texts.emplace_back(text.GetBuffer());
        }
        gHistory.push_back(visit);
    }
    // One past the last step answers null instead of failing.
    EXPECT_EQ(history.GetStep(history.GetDepth() + 1), nullptr);
}

class WizardRunTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Control classes another suite left registered went with winsys's reset.
        UnregisterControlClasses();
        RegisterControlClasses();
        InitControlUnit();
        InitScrollViewUnit();
        RegisterColoredStaticClass();
        RegisterPictureItemClass();
        program_ = OpenResourceFile(VELMORA_DATA_FILE);
        ASSERT_NE(program_, nullptr);
        // The program's file has to be current before a run; the failure test checks that it is
        // current again afterwards.
        SetCurrentResourceFile(program_);
        SetAlertResourceFile(program_);
        gSteps.clear();
        gHistory.clear();
        gCallbacks = 0;
        seen_.clear();
    }
    void TearDown() override {
        // An action left over means that the run showed fewer pages than the test expected, which
        // the other expectations might not notice.
        EXPECT_TRUE(gSteps.empty()) << gSteps.size() << " scripted actions were left";
        gSteps.clear();
        // The alerts let go of the program's file before it is closed.
        SetAlertResourceFile(nullptr);
        CloseResourceFile(program_);
        WindowTest::TearDown();
        UnregisterControlClasses();
    }

    // Answers true when the wizard was finished, and false when it was cancelled or its first list
    // is missing.
    bool Run(int16_t list) {
        return RunWizardFromResource(77, list, ResourcePath("wizards.rsrc").c_str(), RecordHistory);
    }

    // Notes the page, then picks a choice (0 keeps the selection) and presses the button.
    void Page(int32_t pick, uint32_t button) {
        // The action runs later, inside Run, so the arguments are captured by value. The page is
        // noted before the pick, so seen_ holds the choice the page came up with, not the one
        // picked here.
        gSteps.push_back([this, pick, button](RWindow* window) {
            Note(window);
            if (pick > 0) Pick(window, pick);
            Press(window, button);
        });
    }
    void Note(RWindow* window) {
        Seen seen;
        RString255 title;
        window->GetTitle(&title);
        seen.title = title.GetBuffer();
        seen.label = LabelOf(window, kOK);
        // Previous counts as offered when the button is both visible and enabled.
        seen.previousShown = window->FindSubview(kPrevious)->IsShown() &&
                             window->FindSubview(kPrevious)->IsEnabled();
        TWizardGridView* grid = GridOf(window);
        ShortPoint cell;
        grid->GetFirstSelectedCell(&cell);
        // The cell means something only if there is a selection. ChoiceIndex counts from 0, hence
        // the 1 added.
        seen.choice = grid->HasSelection() ? grid->ChoiceIndex(cell) + 1 : 0;
        seen_.push_back(seen);
    }
    static void Pick(RWindow* window, int32_t choice) {
        TWizardGridView* grid = GridOf(window);
        const int16_t columns = grid->GetColumnCount();
        // Turns a choice counted from 1 into column and row, also counted from 1. With four
        // columns, choice 6 gives 5 % 4 + 1 = 2 and 5 / 4 + 1 = 2: the second cell of the second
        // row.
        grid->SelectCell({static_cast<int16_t>((choice - 1) % columns + 1),
                          static_cast<int16_t>((choice - 1) / columns + 1)},
                         false, true, true);
    }
    static void Press(RWindow* window, uint32_t identifier) { PressButton(window, identifier); }
    std::vector<std::string> Titles() const {
        std::vector<std::string> titles;
        for (const Seen& seen : seen_) titles.push_back(seen.title);
        return titles;
    }

    RResourceFile* program_ = nullptr;
    std::vector<Seen> seen_;

public:
    // Takes every third pixel in both directions, enough to compare two states of a window without
    // reading all of it. It is public because RecordZoom, a free function, calls it.
    static std::vector<uint32_t> Snapshot(RWindow* window) {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < window->GetSize().v; y += 3)
            for (int x = 0; x < window->GetSize().h; x += 3)
                pixels.push_back(PixelAt(window, x, y));
        return pixels;
    }
};

TEST_F(WizardRunTest, FinishingHandsTheCallbackEveryVisitedStepWithItsFieldValues) {
    gSteps.push_back([this](RWindow* window) {
        Note(window);
        // Four cells of 110 fill the grid's 444: seven choices in two rows.
        EXPECT_EQ(GridOf(window)->GetColumnCount(), 4);
        EXPECT_EQ(GridOf(window)->GetRowCount(), 2);
        Pick(window, 6);
        Press(window, kOK);
    });
    gSteps.push_back([this](RWindow* window) {
        Note(window);
        // The five kinds, spread down the frame: the edit field takes the keys, numbers show
        // their values within their limits, the picture takes its size, centred.
        RView* frame = window->FindSubview(0x5346726D);
        ASSERT_EQ(frame->CountSubviews(), 5);
        auto* name = dynamic_cast<RStaticText*>(frame->GetSubviewAt(1)->FindSubview(0x53747267));
        EXPECT_EQ(TextOf(name), "Untitled");
        EXPECT_EQ(window->GetTargetView(), name);
        std::vector<std::string> values;
        // Fields 2, 3 and 5 show numbers; field 1 is the text and field 4 the picture.
        for (int k : {2, 3, 5})
            values.push_back(TextOf(
                dynamic_cast<RStaticText*>(frame->GetSubviewAt(k)->FindSubview(0x56616C75))));
        EXPECT_EQ(values, (std::vector<std::string>{"1.50", "100", "2.00"}));
        RView* picture = frame->GetSubviewAt(4)->FindSubview(0x56616C50);
        EXPECT_EQ(picture->GetSize(), (LongPoint{2, 4}));
        // The picture is 4 wide in a field of 460, so it starts at 228.
        EXPECT_EQ(picture->GetLocation().h, (460 - 4) / 2);
        for (int k = 1; k <= 5; ++k) {
            RView* field = frame->GetSubviewAt(k);
            // The middles of the five fields divide the height of 200 into six parts: 33, 66, 100,
            // 133 and 166.
            EXPECT_EQ(field->GetLocation().v + field->GetSize().v / 2, k * 200 / 6) << k;
        }
        EXPECT_FALSE(window->FindSubview(0x7363726C)->IsShown());
        // Replaces "Untitled", so the history has to hold the text as it stands when the page is
        // left and not the initial one.
        name->SetText(RString63("Lamp"), false);
        Press(window, kOK);
    });
    // The last page: a choice that opens more reads Next, one that ends reads Finish.
    gSteps.push_back([this](RWindow* window) {
        Note(window);
        // The label has to follow the selection at once, while the page is still open.
        Pick(window, 1);
        EXPECT_EQ(LabelOf(window, kOK), "Next >");
        Pick(window, 2);
        EXPECT_EQ(LabelOf(window, kOK), "Finish");
        Press(window, kOK);
    });
    EXPECT_TRUE(Run(100));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"New Scene", "Sizes", "Finish"}));
    EXPECT_FALSE(seen_[0].previousShown);
    EXPECT_TRUE(seen_[1].previousShown);
    EXPECT_EQ(seen_[1].label, "Next >");
    EXPECT_EQ(gCallbacks, 1);
    // Three pages were shown but five steps are recorded: the second and fourth were passed over
    // and count with choice 1 and no values. The numbers are 16.16 fixed point, so 0x18000 is the
    // 1.50 the page showed and 0x20000 the 2.00.
    const std::vector<Visit> expected = {
        {6, 60, 6, {}, {}}, {9, 90, 1, {}, {}}, {11, 0, 1, {0x18000, 100 << 16, 0x20000}, {"Lamp"}},
        {12, 0, 1, {}, {}}, {22, 0, 2, {}, {}},
    };
    EXPECT_EQ(gHistory, expected);
    EXPECT_EQ(GetWindowList().Count(), 0);
}

TEST_F(WizardRunTest, GoingBackSkipsEmptyStepsAndForwardAgainRestoresTheChoices) {
    Page(3, kOK);
    Page(0, kOK);
    Page(3, kPrevious);  // the last page, back over the skipped step to the fields
    Page(0, kPrevious);  // back over the skipped step 1 to the first page
    Page(0, kOK);
    Page(0, kOK);
    Page(0, kOK);
    EXPECT_TRUE(Run(100));
    ASSERT_EQ(Titles(), (std::vector<std::string>{"New Scene", "Sizes", "Finish", "Sizes",
                                                  "New Scene", "Sizes", "Finish"}));
    // Entries 4 and 6 are the second showings of the first and last pages. Choice 3 on the last
    // page was picked just before Previous, so a choice is kept even when the page is left
    // backwards.
    EXPECT_EQ(seen_[4].choice, 3);
    EXPECT_EQ(seen_[6].choice, 3);
    EXPECT_EQ(seen_[6].label, "Finish");
    // Going back takes steps off the history, so the repeated pages do not add to it: there are
    // five steps, as in a run straight through.
    ASSERT_EQ(gHistory.size(), 5u);
    EXPECT_EQ(gHistory[0].choice, 3);
    // The restored choice also selects the result: choice 3 of the last page gives 23, where
    // choice 2 gives 22.
    EXPECT_EQ(gHistory[4].resultA, 23);
}

TEST_F(WizardRunTest, BackFromANestedListReturnsToTheStepThatOpenedIt) {
    Page(2, kOK);
    Page(1, kPrevious);  // the nested list's first page
    Page(0, kOK);        // the first page again, with choice 2 still picked
    // The page is noted with the kept choice 1 before choice 2 is picked, which leads on to the
    // page "Name".
    Page(2, kOK);
    gSteps.push_back([this](RWindow* window) {
        Note(window);
        Press(window, kCancel);
    });
    EXPECT_FALSE(Run(100));
    ASSERT_EQ(Titles(),
              (std::vector<std::string>{"New Scene", "Details", "New Scene", "Details", "Name"}));
    EXPECT_TRUE(seen_[1].previousShown);
    EXPECT_EQ(seen_[2].choice, 2);
    EXPECT_EQ(seen_[3].choice, 1);  // forward again, the nested choice is kept
    EXPECT_EQ(gCallbacks, 0);
    EXPECT_EQ(GetWindowList().Count(), 0);
}

TEST_F(WizardRunTest, ALastChoiceThatOpensAListLeadsToItsFieldsThenFinishes) {
    Page(1, kOK);
    Page(0, kOK);
    Page(1, kOK);
    Page(0, kOK);
    EXPECT_TRUE(Run(100));
    // Choice 1 on the last page opens another list, so "Amount" follows it and is now the page
    // that reads Finish.
    ASSERT_EQ(Titles(), (std::vector<std::string>{"New Scene", "Sizes", "Finish", "Amount"}));
    EXPECT_EQ(seen_[3].label, "Finish");
    // The sixth step comes from the opened list and follows the five of the first list. Its value
    // 5 << 16 is 5 in fixed point.
    ASSERT_EQ(gHistory.size(), 6u);
    EXPECT_EQ(gHistory[5], (Visit{41, 0, 1, {5 << 16}, {}}));
}

TEST_F(WizardRunTest, ADoubleClickEndsAChoicePageAndWithOptionGoesBack) {
    auto doubleClick = [](RWindow* window, bool option) {
        TWizardGridView* grid = GridOf(window);
        ShortPoint cell;
        // The click goes to the cell that is already selected, two pixels inside its corner, so it
        // does not change the choice.
        grid->GetFirstSelectedCell(&cell);
        LongRect content;
        grid->GetContentRect(cell, &content);
        REvent event(nullptr);
        event.clickCount = 2;
        event.optionKeyDown = option;
        grid->MouseDown({content.top + 2, content.left + 2}, &event, nullptr);
    };
    // These actions capture by reference, which holds because Run uses them up before the test's
    // locals go away.
    gSteps.push_back([&](RWindow* window) { Note(window), doubleClick(window, false); });
    gSteps.push_back([&](RWindow* window) { Note(window), Press(window, kOK); });
    // With Option the same double click acts as Previous: "Finish" is followed by "Sizes" again.
    gSteps.push_back([&](RWindow* window) { Note(window), doubleClick(window, true); });
    gSteps.push_back([&](RWindow* window) { Note(window), Press(window, kCancel); });
    EXPECT_FALSE(Run(100));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"New Scene", "Sizes", "Finish", "Sizes"}));
}

TEST_F(WizardRunTest, TheMoreButtonShowsThePagesTextInItsOwnWindow) {
    Page(0, kOK);
    Page(0, kOK);
    std::string shown;
    gSteps.push_back([](RWindow* window) {
        auto* more = dynamic_cast<RWizardMoreInfo*>(window->FindSubview(kMore)->GetSuperview());
        ASSERT_NE(more, nullptr);
        // At the window's bottom left.
        EXPECT_EQ(more->GetLocation(), (LongPoint{window->GetSize().v - more->GetSize().v, 0}));
        // The text window takes the next action in the queue. The wizard page is then cancelled by
        // this same action, so it needs none of its own afterwards.
        Press(window, kMore);
        Press(window, kCancel);
    });
    gSteps.push_back([&shown](RWindow* info) {
        auto* panel = dynamic_cast<RTextPanel*>(info->FindSubview(RWizardMoreInfo::kTextPanel));
        ASSERT_NE(panel, nullptr);
        shown = panel->GetText();
        Press(info, kOK);
    });
    EXPECT_FALSE(Run(100));
    EXPECT_EQ(shown, "Each ending keeps what the earlier pages chose.");
}

TEST_F(WizardRunTest, AChoicePageWithoutChoicesKeepsTheChoiceAndReadsFinish) {
    Page(0, kOK);
    EXPECT_TRUE(Run(130));
    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_EQ(seen_[0].label, "Finish");
    // No selection is noted as 0, yet the history records choice 1, which is the choice a step
    // starts with.
    EXPECT_EQ(seen_[0].choice, 0);
    EXPECT_EQ(gHistory, (std::vector<Visit>{{0, 0, 1, {}, {}}}));
}

TEST_F(WizardRunTest, AMissingFirstListShowsItsAlertAndEndsTheRun) {
    std::string alertText;
    // The alert is a system dialog and takes nothing from gSteps, so it is driven by injected
    // mouse input. The script is queued before Run, which does not return while the alert is open.
    ScriptInput([&alertText] {
        HWND dialog = GetActiveWindow();
        ASSERT_NE(dialog, nullptr);
        char bytes[200] = {};
        // Item 2 of the alert holds its text and item 1 is the button that is clicked in the
        // middle.
        GetWindowTextA(GetDlgItem(dialog, 2), bytes, sizeof bytes);
        alertText = bytes;
        RECT ok;
        GetWindowRect(GetDlgItem(dialog, 1), &ok);
        InjectMouseMove((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
        InjectMouseButton(MouseButton::Left, true);
        InjectMouseButton(MouseButton::Left, false);
    });
    EXPECT_FALSE(Run(999));
    EXPECT_EQ(alertText, "This wizard cannot start: its description is missing or damaged.");
    EXPECT_EQ(gCallbacks, 0);
    // Shows that the script really ran, so the alert did appear.
    EXPECT_EQ(PendingScriptSteps(), 0u);
}

TEST_F(WizardRunTest, FailuresEndTheRunAndLeaveNoWindowOrFile) {
    struct Case {
        int16_t list;
        int16_t code;
    };
    // A list that opens itself without showing a page; a field of an unknown kind.
    for (const Case& c : {Case{140, kFailGeneral}, Case{150, kFailGeneral}}) {
        // Stays 0 if no failure is raised, so a run that returns normally fails the comparison as
        // well.
        int16_t code = 0;
        if (std::optional<CaughtFailure> failure = CatchFailure([&] { Run(c.list); }))
            code = failure->code;
        EXPECT_EQ(code, c.code) << c.list;
        EXPECT_EQ(GetWindowList().Count(), 0) << c.list;
        // The wizard's file is closed and the program's current again.
        EXPECT_EQ(GetCurrentResourceFile(), program_) << c.list;
        // The program's file is the last in the chain again, so the wizard's file has been taken
        // off it.
        EXPECT_EQ(program_->GetNextFile(), nullptr) << c.list;
    }
    int16_t code = 0;
    // A file that cannot be opened ends the run with a failure of its own code, unlike a missing
    // list, which shows an alert.
    if (std::optional<CaughtFailure> failure = CatchFailure(
            [] { RunWizardFromResource(0, 100, "/nonexistent/wizard.rsrc", RecordHistory); }))
        code = failure->code;
    EXPECT_EQ(code, kFailNullObject);
}

// Each zoom with the window it ran on and the area it spanned.
struct Zoom {
    bool opening;
    ShortRect area;
    friend bool operator==(const Zoom&, const Zoom&) = default;
};
std::vector<Zoom> gZooms;

// Stands in for the wizard's zoom. It notes the direction and the area, then runs the real
// animation between two snapshots: an outline left on the window would make them differ.
void RecordZoom(RView* window, bool opening) {
    ShortRect area;
    window->GetVisibleRectInWindow(&area);
    gZooms.push_back({opening, area});
    // The real animation, to show it leaves the window as it was.
    auto* shown = dynamic_cast<RWindow*>(window);
    const std::vector<uint32_t> before = WizardRunTest::Snapshot(shown);
    AnimateZoomFromView(window, opening);
    EXPECT_EQ(WizardRunTest::Snapshot(shown), before);
}

TEST_F(WizardRunTest, PagesZoomOutGoingOnAndInGoingBackButNotOnFinishing) {
    gZooms.clear();
    SetWizardZoom(RecordZoom);
    // Seven pages make six changes of page, which give two zooms out, two in and two out. The last
    // OK finishes the wizard and must not add a seventh.
    Page(3, kOK);
    Page(0, kOK);
    Page(3, kPrevious);
    Page(0, kPrevious);
    Page(0, kOK);
    Page(0, kOK);
    Page(0, kOK);
    EXPECT_TRUE(Run(100));
    // The zoom function outlives the test, so it is taken out again; otherwise later runs would go
    // on recording.
    SetWizardZoom(nullptr);
    const ShortRect whole{0, 0, 340, 480};
    EXPECT_EQ(gZooms, (std::vector<Zoom>{{true, whole},
                                         {true, whole},
                                         {false, whole},
                                         {false, whole},
                                         {true, whole},
                                         {true, whole}}));
}

TEST_F(WizardRunTest, ThePictureFieldDrawsItsPictureThroughItsIcon) {
    // The first page just leads on; the picture field is on the second.
    gSteps.push_back([](RWindow* window) { Press(window, kOK); });
    uint32_t key = 0;
    int32_t blue = 0, red = 0;
    gSteps.push_back([&](RWindow* window) {
        RView* frame = window->FindSubview(0x5346726D);
        auto* icon = dynamic_cast<RIconControl*>(frame->GetSubviewAt(4)->FindSubview(0x56616C50));
        ASSERT_NE(icon, nullptr);
        // The lower 16 bits of the key are the picture's number, which is checked against 129
        // below.
        key = static_cast<uint32_t>(icon->GetIconKey());
        // The page has to be drawn before its pixels can be read.
        window->UpdateNow();
        // Picture 129, four pixels wide and two high: blue on red.
        LongRect rect;
        icon->GetFrame(&rect);
        // A frame is given in the coordinates of its superview. Adding the location of each
        // superview on the way up turns it into the window's coordinates, which PixelAt needs; the
        // window itself adds nothing.
        for (RView* at = icon->GetSuperview(); at != window; at = at->GetSuperview()) {
            rect.top += at->GetLocation().v, rect.bottom += at->GetLocation().v;
            rect.left += at->GetLocation().h, rect.right += at->GetLocation().h;
        }
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x) {
                // The mask leaves the three colour bytes for the comparison.
                const uint32_t pixel = PixelAt(window, x, y) & 0xFFFFFF;
                blue += pixel == 0x0000FF ? 1 : 0;
                red += pixel == 0xFF0000 ? 1 : 0;
            }
        Press(window, kCancel);
    });
    EXPECT_FALSE(Run(100));
    EXPECT_EQ(key & 0xFFFF, 129u);
    EXPECT_GT(blue, 0);
    EXPECT_GT(red, 0);
    // Four by two pixels make eight, so each pixel in the frame is either blue or red and no
    // background shows through.
    EXPECT_EQ(blue + red, 8);
}

TEST_F(WizardRunTest, BackIsOfferedOnlyOnceAShownPageLiesBehindAndPassesOverSkippedSteps) {
    Page(0, kOK);
    Page(0, kPrevious);  // over both skipped steps to the first page shown
    Page(0, kOK);
    Page(0, kOK);
    EXPECT_TRUE(Run(160));
    ASSERT_EQ(Titles(), (std::vector<std::string>{"Amount", "Name", "Amount", "Name"}));
    EXPECT_FALSE(seen_[0].previousShown) << "the skipped first step leaves nothing behind";
    EXPECT_TRUE(seen_[1].previousShown);
    // Back on the first page shown, Previous is withheld again: being reached from a later page
    // does not count as having one behind.
    EXPECT_FALSE(seen_[2].previousShown);
    EXPECT_EQ(seen_[3].label, "Finish");
    // Two pages are shown, but the three skipped steps with the results 5, 6 and 7 are recorded as
    // well. The last step has one text, which is empty, and that differs from having no texts.
    const std::vector<Visit> expected = {{5, 0, 1, {}, {}},
                                         {41, 0, 1, {5 << 16}, {}},
                                         {6, 0, 1, {}, {}},
                                         {7, 0, 1, {}, {}},
                                         {33, 0, 1, {}, {""}}};
    EXPECT_EQ(gHistory, expected);
}

}  // namespace
}  // namespace framework_test
