/*
 * Tests buttons, check boxes, radios, groups and static texts, mostly on a dialog loaded afresh
 * from view template 700 for each test. Keys and events are handed straight to the views, and the
 * tests then read back which items are on, which one wants the keyboard and what was sent. Many
 * tables are sequences: a step starts from the state the one before it left, so their rows cannot
 * be reordered. The last test stands apart and checks the texts put in place of markers in alerts.
 * UI settings and alert texts are shared by the whole program, so they are reset after use.
 */
#include <string>
#include <vector>

#include "foundation/events/REvent.h"
#include "foundation/failure/Failure.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/utilities/UISettings.h"
#include "framework/controls/ControlUnit.h"
#include "framework/dialogitems/DialogItemUnit.h"
#include "framework/dialogitems/ParameterTexts.h"
#include "framework/dialogitems/RButton.h"
#include "framework/dialogitems/RCheckBox.h"
#include "framework/dialogitems/RDlogView.h"
#include "framework/dialogitems/RGroupView.h"
#include "framework/dialogitems/RRadio.h"
#include "framework/dialogitems/RStaticText.h"
#include "framework/views/ViewCodes.h"
#include "platform/controls/ControlWindows.h"
#include "tests/framework/windows/WindowFixture.h"
#include "winsys/control/WinsysControl.h"
#include "winsys/gdi/PngWriter.h"

namespace framework_test {
namespace {

// A button that notes its flashes and the sources its events arrive with.
class CountingButton : public RButton {
public:
    // Counts the call and still runs the real flash, so its timing and its effect on the hilite
    // are tested too.
    void Flash() override {
        ++flashes;
        RButton::Flash();
    }
    // Noted ahead of the base class, so the first entry is the source of the event that began the
    // press, before anything it leads to.
    void* DoEvent(int32_t number, RObject* source, void* data) override {
        sources.push_back(source);
        return RButton::DoEvent(number, source, data);
    }
    int flashes = 0;
    std::vector<RObject*> sources;
};

class DialogItemsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        RegisterControlClasses();
        InitControlUnit();
        InitDialogItemUnit();
        // A reference to the program-wide settings: the changes reach the views created later and
        // last until TearDown calls InitUISettings. Focus for controls is switched on because the
        // tests ask which items want to be the target.
        UISettings& settings = GetUISettings();
        settings.controlsTakeFocus = 1;
        // Dialogs are erased in the button-face colour, which the platform shell sets.
        settings.colors[0] = settings.colors[1] = {0xC0C0, 0xC0C0, 0xC0C0};
        resources = OpenResourceFile(ResourcePath("dialogitems.rsrc").c_str());
        ASSERT_NE(resources, nullptr);
    }
    void TearDown() override {
        CloseResourceFile(resources);
        InitUISettings();
        WindowTest::TearDown();
        UnregisterControlClasses();
    }

    // Builds a new dialog from the template on each call, so changes made by one test do not reach
    // another. The window is entered in the fixture's list and is not deleted by the tests.
    RWindow* OpenDialog() {
        RWindow* dialog = GetViewServer().CreateViewsByIDFromFile(resources, 700, nullptr);
        windows.push_back(dialog);
        dialog->Open();
        return dialog;
    }
    // Packs four characters with the first in the highest byte, so 'ok  ' is 0x6F6B2020 and
    // trailing spaces count. The cast to uint8_t keeps a character above 0x7F from spreading its
    // sign into the other bytes.
    static uint32_t Code(const char* text) {
        return static_cast<uint32_t>(static_cast<uint8_t>(text[0])) << 24 |
               static_cast<uint32_t>(static_cast<uint8_t>(text[1])) << 16 |
               static_cast<uint32_t>(static_cast<uint8_t>(text[2])) << 8 |
               static_cast<uint8_t>(text[3]);
    }
    template <typename View>
    static View* Item(RView* root, const char* code) {
        // Null for a missing item and for one of another class. Only EXPECT can be used here,
        // since a gtest ASSERT needs a function returning void; after a failure the caller gets
        // the null pointer.
        auto* view = dynamic_cast<View*>(root->FindSubview(Code(code)));
        EXPECT_NE(view, nullptr) << code;
        return view;
    }
    // Hands a key-down event directly to the view, without the message queue or the current
    // target. The result tells whether the view used the key.
    static bool Key(RView* view, uint16_t character) {
        REvent event(nullptr);
        event.kind = kKeyDownEvent;
        event.character = character;
        return view->DoKeyEvent(&event);
    }
    static void Paint(RWindow* window) {
        LongRect frame;
        window->GetFrame(&frame);
        // The rectangle is top, left, bottom, right in 16 bits, so height comes before width and
        // neither may exceed 32767.
        window->GetNativeWindow()->InvalidateRect({0, 0,
                                                   static_cast<int16_t>(frame.bottom - frame.top),
                                                   static_cast<int16_t>(frame.right - frame.left)});
        window->UpdateErase();
        window->UpdatePaint();
    }
    // The pictures are for looking at: only the writing is checked, not what they show. A failed
    // assertion leaves this helper but not the test that called it.
    static void SavePng(RWindow* window, const std::string& name) {
        HWND top = GetAncestor(HandleOf(window), GA_ROOT);
        const WindowSurface* surface = GetWindowSurface(top);
        ASSERT_NE(surface, nullptr);
        EXPECT_TRUE(WriteSurfacePng((testing::TempDir() + name + ".png").c_str(), *surface));
    }

    RResourceFile* resources = nullptr;
};

TEST_F(DialogItemsTest, TemplatesGiveEachClassItsFieldsAndValue) {
    RWindow* dialog = OpenDialog();
    struct Case {
        const char* code;
        uint32_t signature;
        int32_t hitEvent;
        int32_t value;
        int32_t maximum;
        const char* title;
    };
    // A button has no on state, so its value and maximum stay 0, while boxes and radios run from 0
    // to 1. Titles keep the ampersand that marks the shortcut.
    const Case cases[] = {
        {"ok  ", RButton::kClassSignature, 3, 0, 0, "OK"},
        {"cncl", RButton::kClassSignature, 3, 0, 0, "Cancel"},
        {"back", RCheckBox::kClassSignature, 4, 1, 1, "&Backup"},
        {"smal", RRadio::kClassSignature, 12, 0, 1, "&Small"},
        {"larg", RRadio::kClassSignature, 12, 1, 1, "&Large"},
        {"huge", RRadio::kClassSignature, 12, 0, 1, "Huge"},
    };
    for (const Case& c : cases) {
        auto* control = Item<RPlatformControl>(dialog, c.code);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->GetClassSignature(), c.signature) << c.code;
        EXPECT_EQ(control->GetHitEventNumber(), c.hitEvent) << c.code;
        EXPECT_EQ(control->GetValue(), c.value) << c.code;
        EXPECT_EQ(control->GetMaximum(), c.maximum) << c.code;
        RString63 title;
        control->GetNativeText(&title);
        // The title is built from its buffer and length, as the length and not a terminator marks
        // its end.
        EXPECT_EQ(std::string(title.GetBuffer(), title.GetByteLength()), c.title) << c.code;
    }
    // The keyboard stops: the radio that is on, the buttons and the box.
    EXPECT_FALSE(Item<RRadio>(dialog, "smal")->WantsToBeTarget());
    EXPECT_TRUE(Item<RRadio>(dialog, "larg")->WantsToBeTarget());

    auto* group = Item<RGroupView>(dialog, "size");
    EXPECT_EQ(group->GetSelectedID(), MakeCode("larg")) << "the radio on at the start";
    auto* root = Item<RDlogView>(dialog, "DLOG");
    EXPECT_EQ(root->GetDefaultItem(), MakeCode("ok  "));
    EXPECT_EQ(root->GetCancelItem(), MakeCode("cncl"));
    auto* name = Item<RStaticText>(dialog, "name");
    EXPECT_EQ(name->GetJustification(), 2) << "code -1 is right";
    EXPECT_EQ(name->GetShortcut(), 'N');
    Paint(dialog);
    SavePng(dialog, "dialog-items-open");
}

// The button whose size is standard gets the width and height from the UI settings in place of the
// written ones. Comparing left + right and top + bottom checks the centre without halving: 200 +
// 280 = 480 puts it at 240.
TEST_F(DialogItemsTest, AStandardSizedButtonIsCentredOnItsWrittenFrame) {
    RWindow* dialog = OpenDialog();
    const UISettings& settings = GetUISettings();
    auto* ok = Item<RButton>(dialog, "ok  ");
    auto* cancel = Item<RButton>(dialog, "cncl");
    LongRect frame;
    ok->GetFrame(&frame);
    EXPECT_EQ(frame.right - frame.left, settings.defaultButtonWidth);
    EXPECT_EQ(frame.bottom - frame.top, settings.defaultButtonHeight);
    EXPECT_EQ(frame.left + frame.right, 200 + 280) << "the centre stays";
    EXPECT_EQ(frame.top + frame.bottom, 180 + 210);
    cancel->GetFrame(&frame);
    EXPECT_EQ(frame.right - frame.left, 70) << "a stored length stays";
}

TEST_F(DialogItemsTest, ArrowsMoveTheChoiceWithinTheGroupPastOtherViews) {
    RWindow* dialog = OpenDialog();
    auto* group = Item<RGroupView>(dialog, "size");
    struct Case {
        uint16_t key;
        const char* chosen;
    };
    // From 'larg': right skips the text to the first radio; left from the first wraps to
    // the last, and left from there meets the text and then the chosen radio: no move.
    const Case steps[] = {{29, "smal"}, {29, "larg"}, {30, "smal"}, {28, "huge"},
                          {31, "smal"}, {28, "huge"}, {28, "huge"}};
    // Keys 29 and 31 go forward and 28 and 30 go back: 30 leads from 'larg' to 'smal', and 31 from
    // 'huge' round to 'smal'. The key counts as used even in the last step, where the choice does
    // not move.
    for (const Case& step : steps) {
        EXPECT_TRUE(Key(group, step.key));
        EXPECT_EQ(group->GetSelectedID(), Code(step.chosen)) << step.key;
        // Checks the whole group after each step: exactly the chosen radio is on, and the keyboard
        // stop moves along with it.
        for (const char* code : {"smal", "larg", "huge"}) {
            auto* radio = Item<RRadio>(dialog, code);
            const bool chosen = std::string(code) == step.chosen;
            EXPECT_EQ(radio->IsOn(), chosen) << code << " after " << step.key;
            EXPECT_EQ(radio->WantsToBeTarget(), chosen) << code;
        }
    }
    Key(group, 'x');
    EXPECT_EQ(group->GetSelectedID(), Code("huge")) << "other keys go on";
    Paint(dialog);
    SavePng(dialog, "dialog-items-arrows");
}

TEST_F(DialogItemsTest, ClickingARadioTurnsTheOthersOffAndAnOnRadioStaysOn) {
    RWindow* dialog = OpenDialog();
    auto* group = Item<RGroupView>(dialog, "size");
    auto* small = Item<RRadio>(dialog, "smal");
    auto* large = Item<RRadio>(dialog, "larg");
    // The second pass sends the hit to a radio that is already on. It must not turn off as a check
    // box would, or the group would be left without a choice.
    for (int i = 0; i < 2; ++i) {
        small->DoEvent(kHiliteOnHitEvent, small, nullptr);
        EXPECT_TRUE(small->IsOn());
        EXPECT_FALSE(large->IsOn());
        EXPECT_EQ(group->GetSelectedID(), MakeCode("smal"));
    }
    group->SelectRadioByID(MakeCode("huge"));
    EXPECT_TRUE(Item<RRadio>(dialog, "huge")->IsOn());
    EXPECT_FALSE(small->IsOn());
}

TEST_F(DialogItemsTest, ADefaultPressFromElsewhereFlashesAndAKeyOnTheButtonDoesNot) {
    // A flash waits about 130 ms on the clock, which this test lets run.
    UseRealClock();
    RWindow* window = MakeNative(NativeWindowSpec::kDocument, {20, 20}, {200, 300});
    auto* button = new CountingButton;
    RButton::InitButton(button, window, {10, 10}, {20, 80}, RView::kStoredLength,
                        RView::kStoredLength, RString31("OK"));
    struct Case {
        const char* what;
        uint16_t key;  // 0: the hit event sent by the window
        bool dimmed;
        int flashes;
    };
    // A press from elsewhere flashes to show which button was meant. The keys arrive at the button
    // itself and do not flash, and neither does a dimmed button.
    const Case cases[] = {
        {"from the window", 0, false, 1},        {"Return on the button", 13, false, 0},
        {"Enter on the button", 3, false, 0},    {"space on the button", 32, false, 0},
        {"dimmed, from the window", 0, true, 0},
    };
    for (const Case& c : cases) {
        button->SetDimmed(c.dimmed, false, false);
        button->flashes = 0;
        button->sources.clear();
        if (c.key == 0)
            button->HandleEvent(RButton::kHitEvent, window, nullptr);
        else
            EXPECT_TRUE(Key(button, c.key)) << c.what;
        EXPECT_EQ(button->flashes, c.flashes) << c.what;
        ASSERT_FALSE(button->sources.empty()) << c.what;
        const bool flashed = c.flashes != 0;
        // Key presses must carry the button as their source, and the events sent by the window
        // must not. Return, for example, has no flash and key 13, so the first source has to be
        // the button; the dimmed case has key 0, so it has to be another.
        EXPECT_EQ(button->sources.front() == button, !flashed && c.key != 0) << c.what;
        EXPECT_EQ(button->GetHilite(), 0) << c.what;
    }
    button->sources.clear();
    Key(button, 'a');
    EXPECT_TRUE(button->sources.empty()) << "other keys do not press it";
}

TEST_F(DialogItemsTest, ShortcutsOperateTheirControlAndATextsShortcutItsFirstSubview) {
    RWindow* dialog = OpenDialog();
    auto* backup = Item<RCheckBox>(dialog, "back");
    auto* inside = Item<RCheckBox>(dialog, "nmbx");
    auto* root = Item<RDlogView>(dialog, "DLOG");
    struct Case {
        uint16_t key;
        bool backup;
        bool inside;
    };
    // The box 'back' starts checked, so the first B turns it off and the second turns it on again.
    // N belongs to the static text and toggles the box inside it, on and then off. Q is nobody's
    // shortcut and changes nothing.
    const Case cases[] = {{'B', false, false},
                          {'N', false, true},
                          {'N', false, false},
                          {'B', true, false},
                          {'Q', true, false}};
    for (const Case& c : cases) {
        root->DistributeKey(c.key);
        EXPECT_EQ(backup->IsChecked(), c.backup) << c.key;
        EXPECT_EQ(inside->IsChecked(), c.inside) << c.key;
    }
    EXPECT_TRUE(Key(backup, ' '));
    EXPECT_FALSE(backup->IsChecked()) << "space toggles the focused box";
    // The space has just turned the box off, so a toggle that asks for a box that is on must leave
    // it alone.
    backup->ToggleIf(true, false);
    EXPECT_FALSE(backup->IsChecked()) << "only a box in the given state toggles";
}

TEST_F(DialogItemsTest, AnUnknownJustificationCodeFailsTheLoad) {
    // Declared ahead of the try block, so it still exists while the handler runs. An exception of
    // another type is not caught here and fails the test.
    CatchFrame frame;
    try {
        RView* view = GetViewServer().CreateViewsFromFile(resources, nullptr, nullptr, 701, {0, 0});
        delete view;
        ADD_FAILURE() << "loaded";
    } catch (const FailureException& failure) {
        EXPECT_EQ(failure.code, kFailGeneral);
    }
}

TEST(AlertParameterTextsTest, MarkersTakeTheTextsOfAtMostThirtyOneBytes) {
    const std::string longest(31, 'x');
    SetAlertParameterTexts(RString31("one"), RString31(longest.c_str()), RString31(),
                           RString31("^1"));
    // One byte more fails and changes none of the four.
    const std::string tooLong(32, 'y');
    CatchFrame frame;
    try {
        // The second text needs the larger string type, as RString31 cannot carry 32 bytes. The
        // valid 'two' in front of it must not be stored either: '^0' still has to give 'one'
        // below, so the lengths are checked before anything is changed.
        SetAlertParameterTexts(RString31("two"), RString63(tooLong.c_str()), RString31(),
                               RString31());
        ADD_FAILURE() << "a 32-byte text was taken";
    } catch (const FailureException& failure) {
        EXPECT_EQ(failure.code, kFailStringTooLong);
    }
    struct Case {
        const char* text;
        std::string shown;
    };
    // Text 3 is itself '^1'. By the time it is put in, the pass for marker 1 is over, so '^3' ends
    // as '^1' and is not expanded to the 31 x's. '^4' and a lone '^' are no markers and stay as
    // written.
    const Case cases[] = {
        {"a ^0 b", "a one b"}, {"^1", std::string(31, 'x')}, {"[^2]", "[]"},
        {"^3", "^1"},  // markers go in digit order: an earlier one inserted stays
        {"^4 ^", "^4 ^"},
    };
    for (const Case& c : cases) {
        RString255 text(c.text);
        SubstituteAlertParameters(&text);
        EXPECT_EQ(std::string(text.GetBuffer(), text.GetByteLength()), c.shown) << c.text;
    }
    // There are four texts, numbered 0 to 3; a number past them gives an empty string.
    EXPECT_EQ(GetAlertParameterText(4), "");
    // Clears the shared texts so that later tests do not see them.
    SetAlertParameterTexts(RString31(), RString31(), RString31(), RString31());
}

}  // namespace
}  // namespace framework_test
