/*
 * Checks text and number fields built from window templates: their layout, typing, validation,
 * edit commands and mouse clicks. Tests send keys, commands and clicks to a field, then compare
 * its text, its selection and the problem alerts raised. Validation has two stages here: a key
 * that would overfill a field is refused at once, while a bad number is found when CheckValue runs
 * or the target tries to move. The small helpers turn the framework's strings into std::string and
 * replay the order of calls for a change of target.
 */
#include <string>

#include "foundation/strings/RHeapString.h"
#include "framework/fields/REditNumber.h"
#include "framework/fields/REditText.h"
#include "platform/controls/RTextEngine.h"
#include "platform/controls/RWinTextEngine.h"
#include "tests/framework/TemplateWindowSupport.h"
#include "winsys/api/WinGDI.h"
#include "winsys/api/WinMessages.h"

namespace framework_test {
namespace {

std::string TextOf(REditText* field) {
    RHeapString text;
    field->GetText(&text);
    return text.GetBuffer();
}

std::string AcceptedTextOf(REditText* field) {
    RHeapString text;
    field->GetAcceptedText(&text);
    return text.GetBuffer();
}

void Assign(REditText* field, const char* text) {
    RHeapString value;
    value.AssignNulTerminated(text);
    field->SetText(value, true);
}

// What the application does when the target moves: the old target validates first, then
// resigns, and the new one becomes the target.
bool MoveTarget(REditText* from, REditText* to) {
    // A refusal ends the move before either field is told, so the old field is still the target
    // and nothing is stored as accepted.
    if (!to->MakeTarget()) return false;
    from->ResignTarget();
    to->BecomeTarget();
    return true;
}

using EditFieldsTest = TemplateWindowTest;

TEST_F(EditFieldsTest, TemplatesGiveLengthsRangesArrowsAndTheFieldsText) {
    RWindow* dialog = OpenTemplate(520);
    auto* text = Item<REditText>(dialog, "TEXT");
    auto* number = Item<REditNumber>(dialog, "NMBR");
    auto* plain = Item<REditNumber>(dialog, "PLAN");
    // A missing item would be a null pointer in the lines below, so the test stops here instead.
    ASSERT_TRUE(text && number && plain);
    EXPECT_EQ(text->GetMaximumLength(), 5);
    EXPECT_EQ(number->GetMaximumLength(), 0x7FFF) << "0 in the template: no limit";
    EXPECT_EQ(TextOf(text), "Hello");
    EXPECT_EQ(TextOf(number), "5");
    EXPECT_EQ(number->GetMinimum(), 1);
    EXPECT_EQ(number->GetMaximum(), 10);
    ASSERT_NE(number->GetArrows(), nullptr);
    EXPECT_EQ(plain->GetArrows(), nullptr) << "template value 1";

    LongRect frame;
    number->GetArrows()->GetFrame(&frame);
    // The rectangle lists top, left, bottom, right: 80 - 68 gives the 12 pixels of width, and 22
    // is the height.
    EXPECT_EQ(frame, (LongRect{0, 68, 22, 80})) << "the right 12 pixels, as high as the field";
    LongRect control;
    number->GetControlRect(&control);
    // The field without arrows serves as the measure: its control rectangle reaches 12 pixels
    // further right than that of the field with arrows.
    plain->GetControlRect(&frame);
    EXPECT_EQ(frame.right - control.right, 12) << "the text stops at the arrows";
    EXPECT_TRUE(number->ContainsPoint({10, 75})) << "the arrows belong to the field";
    Snapshot(dialog, "fields-start");
}

TEST_F(EditFieldsTest, TypingIntoAFullFieldReportsProblemFiveAndChangesNothing) {
    RWindow* dialog = OpenTemplate(520);
    auto* text = Item<REditText>(dialog, "TEXT");
    ASSERT_TRUE(text->MakeTarget());
    // The caret goes behind the fifth character of "Hello". With a maximum of 5 and nothing
    // selected to replace, a further character has no room.
    text->SetSelection(5, 5, true);
    for (uint16_t character : {uint16_t{'x'}, uint16_t{'y'}}) {
        TypedKey key(character);
        // The key counts as handled even though it is refused, so the result says nothing about
        // whether the text changed.
        EXPECT_TRUE(text->DoKeyEvent(&key.event));
    }
    EXPECT_EQ(TextOf(text), "Hello");
    EXPECT_EQ(TakeProblemAlerts(),
              (std::vector<std::string>{"The text is too long.", "The text is too long."}))
        << "once per key";

    // With two characters selected one more fits; a backspace is never refused.
    text->SetSelection(3, 5, false);
    // The selection covers "lo", so 'p' replaces two characters with one and gives "Help", four of
    // the five allowed. The backspace then leaves "Hel".
    TypedKey key('p');
    text->DoKeyEvent(&key.event);
    TypedKey backspace(8);
    text->DoKeyEvent(&backspace.event);
    EXPECT_EQ(TextOf(text), "Hel");
    // Taking the alerts also empties the list, so the two from the refused keys no longer show up
    // here.
    EXPECT_TRUE(TakeProblemAlerts().empty());
    Snapshot(dialog, "fields-typed");

    // A paste that makes the text too long is found when the field is checked.
    RHeapString pasted;
    pasted.AssignNulTerminated("Hello, world");
    // The text goes straight to the engine, past the check made for keys. Its 12 characters stay
    // in place against the limit of 5 until CheckValue reports them.
    text->GetEngine()->SetText(pasted);
    EXPECT_EQ(text->CheckValue(), kFieldProblemTooLong);
    pasted.AssignNulTerminated("Hel");
    text->GetEngine()->SetText(pasted);

    // Keys of the dialog pass by the text.
    EventSpy spy(text);
    // "Hel" leaves room for two more characters, so unchanged text means that these keys were not
    // typed in, rather than refused for length. Among them are Tab (9), Return (13) and Escape
    // (27).
    for (uint16_t character : {uint16_t{3}, uint16_t{9}, uint16_t{13}, uint16_t{27}}) {
        TypedKey passed(character);
        text->DoKeyEvent(&passed.event);
    }
    EXPECT_EQ(TextOf(text), "Hel");
}

TEST_F(EditFieldsTest, NumbersOutOfRangeUnreadableOrEmptyAreProblems) {
    RWindow* dialog = OpenTemplate(520);
    auto* number = Item<REditNumber>(dialog, "NMBR");
    struct Case {
        const char* text;
        bool mixed;
        int32_t problem;
    };
    // The template's range is 1 to 10, so 0 and 11 are the nearest whole numbers outside it. An
    // empty field is a problem unless it is marked as mixed.
    const Case cases[] = {
        {"5", false, kFieldValid},
        {"0", false, kFieldProblemBelowMinimum},
        {"-3", false, kFieldProblemBelowMinimum},
        {"11", false, kFieldProblemAboveMaximum},
        {"99999999999", false, kFieldProblemAboveMaximum},
        {"abc", false, kFieldProblemNotANumber},
        {"1.5", false, kFieldValid},
        {"", false, kFieldProblemNotANumber},
        {"", true, kFieldValid},
    };
    for (const Case& c : cases) {
        Assign(number, c.text);
        // The mark is set after the text, and its row is the last one because the loop has no step
        // that takes the mark off again.
        if (c.mixed) number->SetMixed(true, false);
        EXPECT_EQ(number->CheckValue(), c.problem) << '"' << c.text << '"' << c.mixed;
    }
    // "1.5" reads as 1: the separator is allowed, the number is its integer part.
    Assign(number, "1.5");
    EXPECT_EQ(number->GetNumber(), 1);
    // 40 lies above the maximum of 10 and is pulled down to it, whereas the same number typed by a
    // user would be reported as a problem.
    number->SetNumber(40, false);
    EXPECT_EQ(TextOf(number), "10") << "limited to the range";
}

TEST_F(EditFieldsTest, LeavingAFieldWithABadNumberShowsItsAlertAndTheAcceptedTextComesBack) {
    RWindow* dialog = OpenTemplate(520);
    auto* number = Item<REditNumber>(dialog, "NMBR");
    auto* text = Item<REditText>(dialog, "TEXT");
    ASSERT_TRUE(number->MakeTarget());
    struct Case {
        const char* typed;
        const char* alert;
    };
    const Case cases[] = {
        {"0", "The number is too small."},
        {"11", "The number is too large."},
        {"x", "Please type a number."},
        {"", "Please type a number."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The end of a selection stops at the end of the text, so 0x7FFF selects whatever is there
        // and one backspace clears it. In the last row nothing is typed afterwards, which leaves
        // the field empty.
        number->SetSelection(0, 0x7FFF, false);
        TypedKey clear(8);
        number->DoKeyEvent(&clear.event);
        for (const char* p = c.typed; *p != 0; ++p) {
            TypedKey key(static_cast<uint16_t>(*p));
            number->DoKeyEvent(&key.event);
        }
        EXPECT_FALSE(MoveTarget(number, text)) << "the field keeps the target";
        EXPECT_EQ(TakeProblemAlerts(), std::vector<std::string>{c.alert});
        // The refused move puts the accepted "5" back, so every row starts from the same text and
        // the rows do not depend on each other.
        EXPECT_EQ(TextOf(number), "5");
        EXPECT_TRUE(number->IsTarget());
    }
    // 7 lies within 1 to 10, so the move goes through, and resigning makes the typed text the
    // accepted one.
    number->SetSelection(0, 0x7FFF, false);
    TypedKey seven('7');
    number->DoKeyEvent(&seven.event);
    EXPECT_TRUE(MoveTarget(number, text));
    EXPECT_EQ(AcceptedTextOf(number), "7") << "stored when the field resigned";
    Snapshot(dialog, "fields-after-validation");
}

TEST_F(EditFieldsTest, EditCommandsChangeTheTextAndAnnounceIt) {
    RWindow* dialog = OpenTemplate(520);
    auto* text = Item<REditText>(dialog, "TEXT");
    ASSERT_TRUE(text->MakeTarget());
    EventSpy spy(text);
    EXPECT_TRUE(text->DoMenuCommand(110));
    int16_t start = -1;
    int16_t end = -1;
    text->GetSelection(&start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 5);
    // Command 110 has left the whole of "Hello" selected, from 0 to 5, and this command removes
    // what is selected.
    EXPECT_TRUE(text->DoMenuCommand(106));
    EXPECT_EQ(TextOf(text), "");
    // One event for two commands: changing the selection is not announced, changing the text is.
    EXPECT_EQ(spy.events, std::vector<int32_t>{kFieldEditedEvent});
    // The text is empty by now, so both ends come out as 0: -4 is raised to the start and 9999 is
    // lowered to the length.
    text->SetSelection(-4, 9999, false);
    text->GetSelection(&start, &end);
    EXPECT_EQ(start, 0) << "a start below 1 is 0";
    EXPECT_EQ(end, 0) << "the end stops at the text";
}

// Where the boundary after the text's first characters lies in the field, as its edit
// control measures them in its font behind its margin.
int32_t BoundaryAfter(REditText* field, int count) {
    HWND control = static_cast<RWinTextEngine*>(field->GetEngine())->GetControlHandle();
    HDC dc = GetDC(control);
    // A fresh device context holds the system's default font. Without the control's own font the
    // measured width would not match the text on screen.
    SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32A(dc, TextOf(field).c_str(), count, &size);
    ReleaseDC(control, dc);
    constexpr int kEditMargin = 2;
    LongRect rect;
    field->GetControlRect(&rect);
    // With a left edge of 10 and three characters 20 pixels wide, the boundary lies at 10 + 2 + 20
    // = 32.
    return rect.left + kEditMargin + size.cx;
}

// A click puts the caret where it lands in a field inside an offset pane: before the first
// character, on the boundary after the first word, past the last.
TEST_F(EditFieldsTest, AClickInAFieldInsideAPanePutsTheCaretWhereItLands) {
    RWindow* dialog = OpenTemplate(521);
    auto* text = Item<REditText>(dialog, "TEXT");
    ASSERT_TRUE(text->MakeTarget());
    text->BecomeTarget();
    LongRect extent;
    text->GetExtent(&extent);
    // The position behind the last character equals the number of characters, which is where a
    // click near the right edge should put the caret.
    const auto length = static_cast<int16_t>(TextOf(text).size());
    const struct {
        int32_t h;
        int16_t caret;
    } cases[] = {{extent.left + 3, 0}, {BoundaryAfter(text, 3), 3}, {extent.right - 3, length}};
    for (const auto& c : cases) {
        text->MouseDown({(extent.top + extent.bottom) / 2, c.h}, nullptr, nullptr);
        // Both start at -1, a value no row expects, so a call that stored nothing would fail the
        // test. Equal start and end mean a caret without a selection.
        int16_t start = -1;
        int16_t end = -1;
        text->GetSelection(&start, &end);
        EXPECT_EQ(start, c.caret) << c.h;
        EXPECT_EQ(end, c.caret) << c.h;
    }
}

}  // namespace
}  // namespace framework_test
