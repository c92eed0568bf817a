/*
 * Builds dialogs from templates in a resource file, runs them modally with scripted keys and
 * clicks, and checks what the controls, the dialog behaviour and the window make of the input. The
 * steps of a script are queued before RunModal, and each one checks what the input of the step
 * before has done and then gives the next input. The button class of the templates is exchanged
 * for one that takes notes, and the shared UI settings are changed by the tests; the teardown puts
 * both back. Picture placement and the reading of dependency lists are tested as plain functions,
 * without a dialog.
 */
#include <algorithm>
#include <climits>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "foundation/events/REvent.h"
#include "foundation/failure/Failure.h"
#include "foundation/objects/ClassRegistry.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "foundation/strings/RHeapString.h"
#include "foundation/utilities/UISettings.h"
#include "foundation/utilities/UITextStyle.h"
#include "framework/application/StandardCommands.h"
#include "framework/controls/ControlUnit.h"
#include "framework/dialogitems/DialogItemUnit.h"
#include "framework/dialogitems/RAutoDimBehavior.h"
#include "framework/dialogitems/RButton.h"
#include "framework/dialogitems/RCheckBox.h"
#include "framework/dialogitems/RIconControl.h"
#include "framework/dialogitems/RPicture.h"
#include "framework/dialogitems/RPopupView.h"
#include "framework/dialogitems/RRadio.h"
#include "framework/dialogs/Alerts.h"
#include "framework/dialogs/RStdDialog.h"
#include "framework/fields/FieldUnit.h"
#include "framework/fields/REditText.h"
#include "framework/views/ViewCodes.h"
#include "framework/windows/RDialogBehavior.h"
#include "platform/controls/ControlWindows.h"
#include "platform/controls/RWinNativeControl.h"
#include "platform/shell/RWinPlatformShell.h"
#include "tests/framework/dialogs/DialogDrivingTest.h"
#include "winsys/control/WinsysControl.h"
#include "winsys/gdi/PngWriter.h"

namespace framework_test {
namespace {

// A view that refuses to validate while asked to, and counts the problems it reported.
class RefusingView : public RView {
public:
    // 0 means that nothing is wrong. The problem reported for 1 is merely counted, so no alert
    // opens in the middle of a script.
    int32_t Validate() override { return refuse ? 1 : 0; }
    void ReportValidationProblem(int32_t) override { ++reports; }
    bool refuse = false;
    int reports = 0;
};

// The buttons of the tests' dialogs count their flashes and note the events they handle.
class CountingButton : public RButton {
public:
    void Flash() override {
        ++flashes;
        RButton::Flash();
    }
    void* DoEvent(int32_t number, RObject* source, void* data) override {
        // Noted before the base class handles it, so the list keeps the order of arrival even if
        // the handling sends this button another event.
        events.push_back(number);
        return RButton::DoEvent(number, source, data);
    }
    int flashes = 0;
    std::vector<int32_t> events;
};

}  // namespace
}  // namespace framework_test

using framework_test::CountingButton;
using framework_test::RefusingView;
// Registered at global scope under the bare names, which the using declarations above bring there;
// the set-up refers to CountingButton by that name.
REGISTER_CLASS(RefusingView)
REGISTER_CLASS(CountingButton)

namespace framework_test {
namespace {

class StdDialogTest : public DialogDrivingTest {
protected:
    void SetUp() override {
        DialogDrivingTest::SetUp();
        RegisterControlClasses();
        InitControlUnit();
        InitDialogItemUnit();
        InitFieldUnit();
        // From here on each 'butn' item of a template is built as a CountingButton. This has to
        // come before the first Build, and the teardown gives the code back to RButton because the
        // registry outlives the test.
        RegisterClassId("CountingButton", MakeCode("butn"));
        UISettings& settings = GetUISettings();
        settings.controlsTakeFocus = 1;
        // Sixteen bits for each channel; the pixel checks see this grey as 0xC0C0C0.
        settings.colors[0] = settings.colors[1] = {0xC0C0, 0xC0C0, 0xC0C0};
        program_ = OpenResourceFile(VELMORA_DATA_FILE);
        ASSERT_NE(program_, nullptr);
        file_ = OpenResourceFile(ResourcePath("stddialogs.rsrc").c_str());
        ASSERT_NE(file_, nullptr);
        // Searches start in the tests' file and go on to the program's, which holds the standard
        // button sets that the dialogs name.
        file_->SetNextFile(program_);
        SetCurrentResourceFile(file_);
    }
    void TearDown() override {
        // Closed first, as it still has the program's file as its next one.
        CloseResourceFile(file_);
        CloseResourceFile(program_);
        RegisterClassId("RButton", MakeCode("butn"));
        // Undoes the layouts, templates and colours that the tests put into the shared settings.
        InitUISettings();
        DialogDrivingTest::TearDown();
        UnregisterControlClasses();
    }

    // The scripted input works on the watched dialog, so it is noted here. The caller closes the
    // dialog with CloseWindow. A failure during the creation passes through to the caller and
    // leaves the watched dialog as it was.
    RWindow* Build(int16_t id) {
        RWindow* dialog = GetViewServer().CreateViewsByIDFromFile(file_, id, nullptr);
        dialogApplication_->watched = dialog;
        return dialog;
    }
    // The code must be four characters and the closing zero, so short ones are padded, as in "ok
    // "; another length does not compile. A view that is missing or of another class fails the
    // test and is answered as null, which callers check before they use it.
    template <typename View>
    static View* Item(RView* root, const char (&code)[5]) {
        auto* view = dynamic_cast<View*>(root->FindSubview(MakeCode(code)));
        EXPECT_NE(view, nullptr) << code;
        return view;
    }

    RResourceFile* program_ = nullptr;
    RResourceFile* file_ = nullptr;
};

TEST_F(StdDialogTest, KeysAndClicksDriveTheDialogUntilOKEndsIt) {
    RWindow* dialog = Build(540);
    auto* details = Item<RCheckBox>(dialog, "deta");
    auto* none = Item<RRadio>(dialog, "none");
    auto* some = Item<RRadio>(dialog, "some");
    auto* ok = Item<CountingButton>(dialog, "ok  ");
    auto* refusing = Item<RefusingView>(dialog, "chek");
    ASSERT_TRUE(details && none && some && ok && refusing);
    refusing->refuse = true;
    // The steps capture locals by reference. That holds because RunModal runs them before this
    // function ends.
    Script(dialog,
           {
               {"std-dialog-open", [&] { Type('D'); }},
               {"std-dialog-letter",
                [&] {
                    EXPECT_TRUE(details->IsChecked())
                        << "a letter operates the control of its shortcut";
                    // The press and the release are separate steps, so the radio is looked at two
                    // steps later, when the click is complete.
                    Press(dialog, none);
                }},
               {"std-dialog-pressed", Release},
               {"std-dialog-none",
                [&] {
                    EXPECT_TRUE(none->IsOn());
                    EXPECT_FALSE(some->IsOn());
                    EXPECT_TRUE(details->IsDimmed()) << "None dims Details";
                    // The arrow moves the choice from None to Some, which the next step sees
                    // together with the undimmed Details.
                    Type(VK_RIGHT);
                }},
               {"std-dialog-right",
                [&] {
                    EXPECT_TRUE(some->IsOn());
                    EXPECT_FALSE(details->IsDimmed()) << "Some undims it";
                    Type(VK_RIGHT);
                }},
               {"std-dialog-right-past-text",
                [&] {
                    EXPECT_TRUE(none->IsOn())
                        << "past the text the walk starts again at the first radio";
                    EXPECT_TRUE(details->IsDimmed());
                    Type(VK_RETURN);
                }},
               {"std-dialog-refused",
                [&] {
                    EXPECT_EQ(ok->flashes, 1) << "Return presses the default item, which flashes";
                    // Return went through the default item: one flash, then one refused
                    // validation.
                    EXPECT_EQ(refusing->reports, 1);
                    EXPECT_FALSE(dialog->IsDismissed())
                        << "a refused validation keeps the dialog open";
                    // With the target on the button itself, the next Return reaches it directly.
                    // The reports therefore rise to 2 while the flashes stay at 1.
                    ok->MakeTarget();
                    Type(VK_RETURN);
                }},
               {"std-dialog-focused-button",
                [&] {
                    EXPECT_EQ(ok->flashes, 1) << "Return on the focused button does not flash";
                    EXPECT_EQ(refusing->reports, 2);
                    // With the refusal lifted, the third Return passes validation and ends the
                    // modal run.
                    refusing->refuse = false;
                    Type(VK_RETURN);
                }},
           });
    // The run answers with the identifier of the item that ended it. The dialog still exists
    // afterwards and is closed by the test.
    EXPECT_EQ(dialog->RunModal(), MakeCode("ok  "));
    EXPECT_EQ(PendingScriptSteps(), 0u);
    EXPECT_TRUE(dialog->IsDismissed());
    dialog->CloseWindow();
}

TEST_F(StdDialogTest, AShortcutLetterHitsItsEnabledPlatformControl) {
    RWindow* dialog = Build(548);
    auto* push = Item<CountingButton>(dialog, "push");
    auto* details = Item<RCheckBox>(dialog, "deta");
    auto* off = Item<CountingButton>(dialog, "off ");
    ASSERT_TRUE(push && details && off);
    // A hit shows up as event 3 in the button's notes.
    const auto hitsOf = [](CountingButton* button) {
        return std::count(button->events.begin(), button->events.end(), 3);
    };
    // Asks the Windows control itself, since IsChecked speaks for the view and the two could
    // differ.
    const auto checkedNatively = [&] {
        HWND handle =
            static_cast<RWinNativeControl*>(details->GetNativeControl())->GetControlHandle();
        return SendMessageA(handle, BM_GETCHECK, 0, 0) == BST_CHECKED;
    };
    Script(dialog, {
                       {"shortcut-open", [&] { Type('P'); }},
                       {"shortcut-push",
                        [&] {
                            EXPECT_EQ(hitsOf(push), 1) << "the key types a small letter";
                            EXPECT_EQ(dialog->GetTarget(), push);
                            Type('D');
                        }},
                       {"shortcut-check",
                        [&] {
                            EXPECT_TRUE(details->IsChecked());
                            EXPECT_TRUE(checkedNatively());
                            EXPECT_EQ(dialog->GetTarget(), details);
                            Type('O');
                        }},
                       {"shortcut-dimmed",
                        [&] {
                            EXPECT_EQ(hitsOf(off), 0) << "a dimmed control takes no key";
                            // No control of this dialog has Z as its letter.
                            Type('Z');
                        }},
                       {"shortcut-none",
                        [&] {
                            // Still the one hit from P: neither the letter of the dimmed button
                            // nor the unknown one added another.
                            EXPECT_EQ(hitsOf(push), 1);
                            EXPECT_TRUE(details->IsChecked());
                            // Ends the run from code, as the letters tried here do not dismiss the
                            // dialog.
                            dialog->CancelDialog();
                        }},
                   });
    dialog->RunModal();
    EXPECT_EQ(PendingScriptSteps(), 0u);
    dialog->CloseWindow();
}

// Return typed in a one-line field presses the default item; a field of several lines
// keeps it as a line break.
TEST_F(StdDialogTest, ReturnInAOneLineFieldPressesTheDefaultItem) {
    RWindow* dialog = Build(549);
    auto* line = Item<REditText>(dialog, "line");
    auto* many = Item<REditText>(dialog, "many");
    ASSERT_TRUE(line && many);
    const auto textOf = [](REditText* field) {
        RHeapString text;
        field->GetText(&text);
        return std::string(text.GetBuffer());
    };
    Script(dialog, {
                       {"field-return-open",
                        [&] {
                            ASSERT_TRUE(many->MakeTarget());
                            // An empty selection at the start, so that Return inserts its break
                            // and replaces no text.
                            many->SetSelection(0, 0, false);
                            Type(VK_RETURN);
                        }},
                       {"field-return-many",
                        [&] {
                            EXPECT_FALSE(dialog->IsDismissed());
                            // Either character will do, so the check does not depend on how the
                            // field stores a line break.
                            EXPECT_NE(textOf(many).find_first_of("\r\n"), std::string::npos)
                                << "a line break in the text";
                            Press(dialog, line);
                        }},
                       {"field-return-pressed", Release},
                       {"field-return-clicked",
                        [&] {
                            EXPECT_EQ(dialog->GetTarget(), line);
                            // Return follows in a step of its own, so that this letter is already
                            // in the field when the dialog ends.
                            Type('X');
                        }},
                       {"field-return-typed", [&] { Type(VK_RETURN); }},
                   });
    EXPECT_EQ(dialog->RunModal(), MakeCode("ok  "));
    EXPECT_EQ(PendingScriptSteps(), 0u);
    // The X key arrives as a small letter because Shift is not held. The field is read before
    // CloseWindow, while it still exists.
    EXPECT_NE(textOf(line).find('x'), std::string::npos) << "the key before Return";
    dialog->CloseWindow();
}

// A window whose controls were parked while it was hidden is painted whole when it opens,
// with no other invalidation.
TEST_F(StdDialogTest, AnOpenedDialogIsPaintedAtOnce) {
    RWindow* dialog = Build(540);
    dialog->Open();
    // SavePng would invalidate and repaint the dialog first and so hide a missing paint. The
    // surface is therefore taken as Open left it.
    const WindowSurface* surface = GetWindowSurface(GetAncestor(HandleOf(dialog), GA_ROOT));
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(WriteSurfacePng((testing::TempDir() + "std-dialog-opened.png").c_str(), *surface));
    EXPECT_EQ(PixelAt(dialog, 200, 180), 0xC0C0C0u) << "the grey background";
    RView* box = dialog->FindSubview(MakeCode("deta"));
    ASSERT_NE(box, nullptr);
    int inked = 0;
    // Looks along row 20 from x = 10 to 129 and adds one for each black pixel; a single one is
    // enough.
    for (int x = 10; x < 130; ++x) inked += PixelAt(dialog, x, 20) == 0x000000u;
    EXPECT_GT(inked, 0) << "the check box and its title";
    dialog->CloseWindow();
}

TEST_F(StdDialogTest, EscapeAndCtrlPeriodPressTheCancelItemWithoutValidation) {
    const struct {
        const char* name;
        std::function<void()> input;
    } cases[] = {
        {"std-dialog-escape", [] { Type(VK_ESCAPE); }},
        {"std-dialog-ctrl-period", [] { TypeWithControl(VK_OEM_PERIOD); }},
    };
    for (const auto& c : cases) {
        RWindow* dialog = Build(540);
        // If Cancel asked for validation, the refusal would keep the dialog open and the run would
        // not end with 'cncl'.
        Item<RefusingView>(dialog, "chek")->refuse = true;
        auto* cancel = Item<CountingButton>(dialog, "cncl");
        Script(dialog, {{c.name, c.input}});
        EXPECT_EQ(dialog->RunModal(), MakeCode("cncl")) << c.name;
        // The key works through the Cancel item itself, which flashes as it would for a default
        // item.
        EXPECT_EQ(cancel->flashes, 1) << c.name;
        dialog->CloseWindow();
    }
}

TEST_F(StdDialogTest, EachLayoutPlacesTheStandardButtons) {
    // The content is 190 x 300 and the OK and Cancel row of 'View' 510 76 x 100.
    const struct {
        int32_t layout;
        // Points are {v, h}. Layout 1 puts the row to the right of the content, at h = 300, and
        // the width becomes 300 + 100 = 400. Layout 2 puts it below, flush right at 300 - 100 =
        // 200, and the height becomes 190 + 76 = 266. Layout 3 puts it below at the left edge.
        LongPoint buttons;
        LongPoint size;
    } cases[] = {
        {1, {0, 300}, {190, 400}},
        {2, {190, 200}, {266, 300}},
        {3, {190, 0}, {266, 300}},
    };
    for (const auto& c : cases) {
        // Set before Build, because the row is placed while the dialog is being built.
        GetUISettings().dialogButtonLayout = c.layout;
        auto* dialog = static_cast<RStdDialog*>(Build(540));
        RView* buttons = Item<RView>(dialog, "StBt");
        ASSERT_NE(buttons, nullptr);
        EXPECT_EQ(buttons->GetLocation(), c.buttons) << c.layout;
        EXPECT_EQ(dialog->GetSize(), c.size) << c.layout;
        RDialogBehavior* behavior = dialog->GetDialogBehavior();
        ASSERT_NE(behavior, nullptr);
        EXPECT_EQ(behavior->GetDefaultItem(), MakeCode("ok  "));
        EXPECT_EQ(behavior->GetCancelItem(), MakeCode("cncl"));
        dialog->Open();
        SavePng(dialog, "std-dialog-layout-" + std::to_string(c.layout));

        // Content 40 higher and 60 wider: the row follows the far edge.
        dialog->SetContentSize({230, 360}, false);
        // Layout 1 stays at the top and moves to {0, 360}. The other two move both ways, 2 to
        // {230, 260} and 3 to {230, 60}: the row keeps its distance from the far edge, so in
        // layout 3 it leaves the left side.
        const LongPoint moved = c.layout == 1 ? LongPoint{c.buttons.v, c.buttons.h + 60}
                                              : LongPoint{c.buttons.v + 40, c.buttons.h + 60};
        EXPECT_EQ(buttons->GetLocation(), moved) << c.layout;
        dialog->CloseWindow();
    }

    // Beside a content of 200 x 100 a row of 90 x 120 makes the dialog 290 wide, 120 high.
    GetUISettings().dialogButtonLayout = 1;
    RStdDialog dialog;
    RView* row = MakeView(&dialog, {0, 0}, {120, 90});
    LongPoint size;
    // In the cases above the content is the higher part; here the row is, and the height is the
    // larger of 100 and 120.
    dialog.PlaceButtons(row, {100, 200}, &size);
    EXPECT_EQ(size, (LongPoint{120, 290}));
}

TEST_F(StdDialogTest, TheTemplateValueChoosesTheButtonSetAndAMissingOrNestedSetFails) {
    // The platform's settings name the sets that the program's file holds.
    UISettings platform;
    // Filled into a separate object so that the template number alone is taken over; the colours
    // and the focus setting of the set-up stay.
    dialogApplication_->GetShell()->FillUISettings(platform);
    GetUISettings().standardButtonsTemplate = platform.standardButtonsTemplate;
    RWindow* dialog = Build(545);
    EXPECT_NE(dialog->FindSubview(MakeCode("ok  ")), nullptr);
    EXPECT_EQ(dialog->FindSubview(MakeCode("cncl")), nullptr) << "'View' 511 holds OK alone";
    // The content is 50 high and the button set below it 46, while the width remains that of the
    // content.
    EXPECT_EQ(dialog->GetSize(), (LongPoint{50 + 46, 200}));
    dialog->CloseWindow();

    // A set that is a standard dialog itself is refused instead of nesting for ever.
    const std::optional<CaughtFailure> nested = CatchFailure([&] { Build(546); });
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->code, kFailGeneral);

    // Neither file holds a set with this number, so the dialog fails while it is being built.
    GetUISettings().standardButtonsTemplate = 590;
    const std::optional<CaughtFailure> failure = CatchFailure([&] { Build(540); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, kFailNullObject);
}

TEST_F(StdDialogTest, EscapeWithoutACancelViewTellsTheWindowAndADisabledDefaultTakesReturn) {
    // A window whose dialog behaviour names items it does not hold: Escape becomes event 21
    // for the window; Return with a disabled default item is taken and does nothing.
    RWindow* window = MakeNative(NativeWindowSpec::kMovableDialog, {0, 0}, {100, 200});
    // 'ok  ' is added to the window further down, but no view is ever called 'none'.
    window->SetDefaultAndCancelItems(MakeCode("ok  "), MakeCode("none"));
    struct EventNotes : RBehavior {
        // Notes the event and passes it on, so the window behaves as it would without the notes.
        void* HandleEvent(int32_t number, RObject* source, void* data) override {
            numbers.push_back(number);
            return RBehavior::HandleEvent(number, source, data);
        }
        std::vector<int32_t> numbers;
    };
    auto* notes = new EventNotes;
    window->AddBehavior(notes);
    auto* ok = new CountingButton;
    RButton::InitButton(ok, window, {10, 10}, {20, 80}, 4, 4, RString63("OK"));
    ok->SetIdentifier(MakeCode("ok  "));
    ok->SetHitEvent(RDialogBehavior::kDismissEvent);
    // The item is found but disabled, which is the case under test: Return must not look for
    // something else to press.
    ok->SetEnabled(false, false);
    REvent key(nullptr);
    key.kind = kKeyDownEvent;
    // 27 is the character of Escape; 13 below is that of Return.
    key.character = 27;
    EXPECT_TRUE(window->HandleKeyEvent(&key));
    EXPECT_EQ(notes->numbers, std::vector<int32_t>{RDialogBehavior::kNoCancelItemEvent});
    key.character = 13;
    // The answer is true although nothing happens: the key counts as used and goes no further.
    EXPECT_TRUE(window->HandleKeyEvent(&key));
    EXPECT_EQ(ok->flashes, 0);
    EXPECT_EQ(notes->numbers.size(), 1u) << "nothing reaches the window";

    // A punctuation key is not offered to the controls; a lower-case letter is, upper-cased.
    RDialogBehavior* behavior = window->GetDialogBehavior();
    ASSERT_NE(behavior, nullptr);
    auto* box = new RCheckBox;
    RCheckBox::InitCheckBox(box, window, {40, 10}, {20, 80}, 4, 4, RString63("&Keep"), false);
    // The letter after the ampersand becomes the shortcut, here K.
    box->TakeShortcutFrom(RString63("&Keep"));
    window->Open();
    // The answer to the comma is not looked at. If the comma hit the box as well, the letter after
    // it would toggle the tick off again and the last check would fail.
    key.character = ',';
    behavior->HandleKeyEvent(&key);
    key.character = 'k';
    EXPECT_TRUE(behavior->HandleKeyEvent(&key));
    EXPECT_TRUE(box->IsChecked());
}

TEST_F(StdDialogTest, ModalStepFailsSilentlyOnceTheDialogIsDismissed) {
    RDialogBehavior behavior(false, RDialogBehavior::kBlankItem, RDialogBehavior::kBlankItem);
    EXPECT_TRUE(behavior.IsDismissed()) << "outside a loop";
    const std::optional<CaughtFailure> failure = CatchFailure([&] { behavior.ModalStep(); });
    ASSERT_TRUE(failure);
    // This failure carries no error code; its message is what tells a dismissal from a real
    // failure.
    EXPECT_EQ(failure->code, 0);
    EXPECT_EQ(failure->message, RDialogBehavior::kDismissedMessage);
    // Without an owner window nothing can dismiss it.
    behavior.Reset();
    behavior.Dismiss(MakeCode("ok  "), false);
    EXPECT_FALSE(behavior.IsDismissed());
}

TEST_F(StdDialogTest, ViewAlertsAnswerOKAndKeepTheSkipTick) {
    // A set skip flag answers OK with no window at all.
    const int32_t windowsBefore = GetWindowList().Count();
    int16_t skip = 1;
    // No input is scripted for this call, since no window is expected to wait for any.
    EXPECT_TRUE(RunModalAlert(543, &skip));
    EXPECT_EQ(GetWindowList().Count(), windowsBefore);

    // A ticked box survives Cancel.
    skip = 0;
    RWindow* alert = nullptr;
    ScriptInput([&] {
        // The alert is built inside RunModalAlert, so a step has to look it up. The list counts
        // from 1, and the newest window is its last entry.
        alert = static_cast<RWindow*>(GetWindowList().At(GetWindowList().Count()));
        ASSERT_NE(alert, nullptr);
        dialogApplication_->watched = alert;
        Press(alert, Item<RView>(alert, "SKIP"));
    });
    // The click on the box is finished in a step of its own, so the picture and Escape come after
    // the tick is set.
    ScriptInput(Release);
    ScriptInput([&] {
        SavePng(alert, "view-alert-ticked");
        Type(VK_ESCAPE);
    });
    EXPECT_FALSE(RunModalAlert(543, &skip));
    // The answer is false, for Cancel, and yet the tick has been written back to the caller's
    // flag.
    EXPECT_EQ(skip, 1);
    EXPECT_EQ(GetWindowList().Count(), windowsBefore) << "the alert is closed";

    // OK without a tick answers true and clears the flag of a caller that passes one.
    skip = 0;
    ScriptInput([] { Type(VK_RETURN); });
    EXPECT_TRUE(RunModalAlert(543, &skip));
    EXPECT_EQ(skip, 0);

    // No view has the number 599, so the call fails and does not answer like a cancelled alert.
    const std::optional<CaughtFailure> failure = CatchFailure([&] { RunModalAlert(599, nullptr); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, kFailNullObject);
}

TEST_F(StdDialogTest, IconsAndPicturesDrawTheirImages) {
    RWindow* dialog = Build(540);
    auto* icon = Item<RIcon>(dialog, "icon");
    auto* picture = Item<RPicture>(dialog, "pict");
    ASSERT_TRUE(icon && picture);
    EXPECT_NE(icon->GetIconKey(), 0);
    EXPECT_FALSE(icon->IsOnButtonFace());
    int16_t width = 0;
    int16_t height = 0;
    picture->GetPictureSize(&width, &height);
    EXPECT_EQ(width, 8);
    EXPECT_EQ(height, 2);
    Script(dialog, {{"std-dialog-icon-picture", [&] {
                         // The 4-pixel-wide control shows the middle of the 8-pixel picture:
                         // red, red, green, green.
                         const uint32_t middle[] = {0xFF0000, 0xFF0000, 0x00FF00, 0x00FF00};
                         // (8 - 4) / 2 = 2 columns are cut off on each side, so x = 250 to 253
                         // show columns 2 to 5 of the picture.
                         for (int x = 0; x < 4; ++x)
                             EXPECT_EQ(PixelAt(dialog, 250 + x, 50), middle[x]) << x;
                         // The plus sign: black in its middle, not in its corner.
                         EXPECT_EQ(PixelAt(dialog, 250 + 16, 10 + 16), 0x000000u);
                         EXPECT_NE(PixelAt(dialog, 250 + 1, 10 + 1), 0x000000u);
                         Type(VK_ESCAPE);
                     }}});
    dialog->RunModal();
    dialog->CloseWindow();
}

TEST(PlacePictureTest, APictureIsCentredAndCutToItsAreaAndTheUpdate) {
    const ShortRect area = {10, 20, 30, 60};  // 20 high, 40 wide
    // Reaches past the area on each side, so as an update rectangle it cuts nothing off.
    const ShortRect all = {-1000, -1000, 1000, 1000};
    const struct {
        int16_t width, height;
        ShortRect update;
        bool shows;
        // Rectangles are {top, left, bottom, right}. A picture 20 wide and 10 high starts at 10 +
        // (20 - 10) / 2 = 15 and 20 + (40 - 20) / 2 = 30. One of 80 by 40 is shown from its own
        // point (40 - 20) / 2 = 10, (80 - 40) / 2 = 20. Where the update cuts the destination, the
        // source is cut by the same amount.
        ShortRect source, destination;
    } cases[] = {
        {20, 10, all, true, {0, 0, 10, 20}, {15, 30, 25, 50}},               // smaller: centred
        {80, 40, all, true, {10, 20, 30, 60}, {10, 20, 30, 60}},             // larger: its middle
        {80, 40, {0, 0, 15, 25}, true, {10, 20, 15, 25}, {10, 20, 15, 25}},  // cut to update
        {20, 10, {0, 0, 5, 5}, false, {}, {}},  // nothing in the update
        {0, 10, all, false, {}, {}},
    };
    for (const auto& c : cases) {
        ShortRect source;
        ShortRect destination;
        ASSERT_EQ(PlacePicture(c.width, c.height, area, c.update, &source, &destination), c.shows);
        // When nothing shows, the two rectangles are not looked at; a caller should go by the
        // answer alone.
        if (!c.shows) continue;
        EXPECT_EQ(source, c.source) << c.width;
        EXPECT_EQ(destination, c.destination) << c.width;
    }
}

TEST_F(StdDialogTest, PopupsKeepTheirItemsAndMarkMixedOnce) {
    RWindow* dialog = Build(540);
    auto* popup = Item<RPopupView>(dialog, "size");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetItemCount(), 4) << "loaded from its menu as the tree was finished";
    EXPECT_EQ(popup->GetValue(), 1);
    EXPECT_EQ(popup->GetMaximum(), 4);
    const struct {
        int16_t item;
        int16_t height;
    } heights[] = {{-1, 22}, {0, 0}, {1, 15}, {3, 0}, {5, 0}};
    // Item 3 has no height although it is one of the four; 0 and 5 lie outside the list and also
    // give 0.
    for (const auto& c : heights) EXPECT_EQ(popup->GetItemHeight(c.item), c.height) << c.item;

    // Moves the value away from 1, so that the 1 found after AppendItem cannot be the starting
    // value.
    popup->SetShortValue(2, false);
    popup->SetMixed(true, false);
    // Switched off and on again, to show that the second time uses the blank item already there: 4
    // + 1 = 5 items and not 6.
    popup->SetMixed(false, false);
    popup->SetMixed(true, false);
    EXPECT_EQ(popup->GetItemCount(), 5) << "the blank item is appended once";
    EXPECT_EQ(popup->GetValue(), 5);
    RString63 text;
    popup->GetItemText(5, &text);
    EXPECT_EQ(std::string(text.GetBuffer(), text.GetByteLength()), "  ");
    popup->AppendItem(RString63("Huge"), false);
    EXPECT_EQ(popup->GetValue(), 1) << "appending selects item 1 again";
    dialog->CloseWindow();

    // A pop-up built in code whose menu is missing is freed before the failure passes on.
    struct NotedPopup : RPopupView {
        // Writes through a pointer to a local of the test, because the object itself can no longer
        // be asked once it is gone. The pointer must be set before anything can delete the pop-up.
        ~NotedPopup() override { *deleted = true; }
        bool* deleted = nullptr;
    };
    bool deleted = false;
    auto* orphan = new NotedPopup;
    orphan->deleted = &deleted;
    RWindow* host = MakeNative(NativeWindowSpec::kMovableDialog, {0, 0}, {100, 200});
    const std::optional<CaughtFailure> missing = CatchFailure([&] {
        RPopupView::InitPopup(orphan, host, {10, 10}, {22, 150}, RView::kDefaultDeterminer,
                              RView::kDefaultDeterminer, 599, 1, -1, 0, UITextStyle{});
    });
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->code, kFailNullObject);
    EXPECT_TRUE(deleted);
    // The freed pop-up is no longer among the host's subviews, so the window does not keep a
    // pointer to it.
    EXPECT_EQ(host->CountSubviews(), 0);

    // A list filled in code stays when the tree is finished.
    auto* filled = new RPopupView;
    filled->AppendItem(RString63("One"), false);
    filled->FinishCreate(nullptr);
    EXPECT_EQ(filled->GetItemCount(), 1);
    // This pop-up was not put into a view, so the test frees it.
    delete filled;
}

// The open list of a pop-up: the one top-level window of its class.
HWND FindOpenList() {
    HWND found = nullptr;
    // The callback captures nothing and gets the address of found through its data parameter. TRUE
    // goes on to the next window and FALSE stops at the first match; without a match the answer
    // stays null.
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            char name[16] = {};
            GetClassNameA(window, name, sizeof name);
            // The list window can exist while it is hidden, so it counts as open only when
            // visible. Longer class names are cut to 15 characters by the buffer and still cannot
            // equal this one.
            if (std::string(name) != "ComboLBox" || !IsWindowVisible(window)) return TRUE;
            *reinterpret_cast<HWND*>(data) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

TEST_F(StdDialogTest, AClickedPopupShowsItsListAndTheClickedItemIsItsValue) {
    RWindow* dialog = Build(540);
    auto* popup = Item<RPopupView>(dialog, "size");
    ASSERT_NE(popup, nullptr);
    struct HitNotes : RBehavior {
        void* HandleEvent(int32_t number, RObject* source, void* data) override {
            // The dialog's behaviour also sees events from other items, which would spoil the
            // count.
            if (source == watched) numbers.push_back(number);
            return RBehavior::HandleEvent(number, source, data);
        }
        RObject* watched = nullptr;
        std::vector<int32_t> numbers;
    };
    auto* notes = new HitNotes;
    notes->watched = popup;
    dialog->AddBehavior(notes);
    Script(
        dialog,
        {
            {"popup-closed", [&] { Press(dialog, popup); }},
            {"popup-pressed", Release},
            {"popup-open",
             [&] {
                 HWND list = FindOpenList();
                 ASSERT_NE(list, nullptr) << "the press shows the list";
                 EXPECT_TRUE(WriteSurfacePng((testing::TempDir() + "popup-list.png").c_str(),
                                             *GetWindowSurface(list)));
                 // "Large" is the last item, the bottom row of the list (the separator has no
                 // row). The native control is the one the opened window built.
                 HWND combo =
                     static_cast<RWinNativeControl*>(popup->GetNativeControl())->GetControlHandle();
                 // The combo box counts its rows from 0, so the last one is the count less 1.
                 const LRESULT last = SendMessageA(combo, CB_GETCOUNT, 0, 0) - 1;
                 const auto height = static_cast<int>(
                     SendMessageA(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(last), 0));
                 RECT rows{};
                 GetClientRect(list, &rows);
                 // Half a row up from the bottom edge is the middle of the last row. The point is
                 // in the list's own coordinates and must be turned into screen coordinates before
                 // the mouse is moved there.
                 POINT at{10, rows.bottom - height / 2};
                 ClientToScreen(list, &at);
                 InjectMouseMove(at.x, at.y);
                 InjectMouseButton(MouseButton::Left, true);
                 InjectMouseButton(MouseButton::Left, false);
             }},
            {"popup-chosen",
             [&] {
                 EXPECT_EQ(FindOpenList(), nullptr) << "the pick closes the list";
                 // Rows and items do not have the same numbers: without a row for the separator,
                 // the last row has index 2, yet it stands for item 4.
                 EXPECT_EQ(popup->GetValue(), 4);
                 RString63 text;
                 popup->GetItemText(popup->GetValue(), &text);
                 EXPECT_EQ(std::string(text.GetBuffer(), text.GetByteLength()), "Large");
                 // Exactly one, so neither opening the list nor closing it counts as a hit.
                 EXPECT_EQ(std::count(notes->numbers.begin(), notes->numbers.end(), 11), 1)
                     << "its hit event";
                 dialog->CancelDialog();
             }},
        });
    dialog->RunModal();
    EXPECT_EQ(PendingScriptSteps(), 0u);
    dialog->CloseWindow();
}

TEST(DependencyListTest, EntriesAreWholeTwelveByteRecords) {
    // Each record is two four-character codes and a signed 32-bit number, high byte first: 0, 0,
    // 0, 1 reads as 1, and FF FF FF FE as -2. The 27 bytes make 2 * 12 with 3 left over.
    const uint8_t bytes[] = {'n', 'o', 'n',  'e',  'd',  'e',  't', 'a', 0,
                             0,   0,   1,    's',  'o',  'm',  'e', 'd', 'e',
                             't', 'a', 0xFF, 0xFF, 0xFF, 0xFE, 'x', 'y', 'z'};
    ElementArray entries(sizeof(DependencyEntry));
    ReadDependencyList(bytes, &entries);
    ASSERT_EQ(entries.Count(), 2) << "the three bytes left over are not an entry";
    const auto* first = static_cast<const DependencyEntry*>(entries.At(1));
    const auto* second = static_cast<const DependencyEntry*>(entries.At(2));
    EXPECT_EQ(first->controller, MakeCode("none"));
    EXPECT_EQ(first->dependent, MakeCode("deta"));
    EXPECT_EQ(first->mode, 1);
    EXPECT_EQ(second->mode, -2);
    // One byte short of a record gives no entry. The list held two before, so reading replaces the
    // old entries and does not add to them.
    ReadDependencyList(std::span<const uint8_t>(bytes, 11), &entries);
    EXPECT_EQ(entries.Count(), 0);
}

TEST_F(StdDialogTest, AHugeInsetSaturatesTheControlRectangle) {
    // Built without a window or a superview, so that the rectangle follows from the template
    // alone.
    RView* view = GetViewServer().CreateViewsFromFile(file_, nullptr, nullptr, 544, {});
    auto* control = dynamic_cast<RControl*>(view);
    ASSERT_NE(control, nullptr);
    LongRect rect;
    control->GetControlRect(&rect);
    EXPECT_EQ(rect.top, 0x7FFFFFF0);
    EXPECT_EQ(rect.left, 0x7FFFFFF0);
    // Only 15 is left between 0x7FFFFFF0 and the largest 32-bit value, so the far edges stop at
    // that value and do not turn negative.
    EXPECT_EQ(rect.bottom, INT32_MAX);
    EXPECT_EQ(rect.right, INT32_MAX);
    EXPECT_FALSE(control->ContainsPoint({10, 10}));
    // Drawn in a window, the rectangle reaches no pixel and breaks nothing.
    RWindow* window = MakeNative(NativeWindowSpec::kMovableDialog, {0, 0}, {100, 200});
    window->AddSubview(view);
    window->Open();
    window->UpdateNow();
    control->RedrawHilite();

    // A control that keeps its size grows its inset with its frame; past the 32-bit limit
    // the inset wraps instead of overflowing.
    auto* growing = dynamic_cast<RControl*>(
        GetViewServer().CreateViewsFromFile(file_, nullptr, nullptr, 547, {}));
    ASSERT_NE(growing, nullptr);
    window->AddSubview(growing);
    // The window grows from 100 to 400 in height, which is what makes the control's frame, and
    // with it the inset, grow.
    window->SetSize({400, 200}, false);
    growing->RecomputeFrame(false);
    EXPECT_LT(growing->GetInset().bottom, 0) << "wrapped";
}

}  // namespace
}  // namespace framework_test
