/*
 * Checks the EDIT control through its window, then EditText and EditLines on their own. The
 * EditTest cases make a field in the fixture's host, drive it with injected input or with
 * messages, and compare its text, selection, clipboard, notifications or pixels. Injected input
 * takes effect when pumped while SendMessageA acts before it returns, so a Pump has to stand
 * between input and a message that relies on it. The plain TEST cases at the end need no window
 * and settle undo, limits, word steps and line wrapping.
 */
#include <cstring>

#include "tests/winsys/controls/ControlsFixture.h"
#include "winsys/controls/EditText.h"

namespace {

class EditTest : public ControlsTest {
protected:
    HWND MakeField(DWORD style = 0, LPCSTR text = "") {
        // The field covers (10, 10) to (210, 34) of the host, which is what the click points and
        // pixel checks in the tests count on. Its ID is the 4 in "4:code".
        return Make("EDIT", text, WS_BORDER | ES_AUTOHSCROLL | style, 10, 10, 200, 24, 4);
    }
    static std::pair<DWORD, DWORD> Selection(HWND field) {
        DWORD start = 0, end = 0;
        // The pointers receive full 32-bit offsets; the message's own return value has only 16
        // bits for each.
        SendMessageA(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }
    static std::string Clipboard() {
        std::string text;
        if (!OpenClipboard(nullptr)) return text;
        HGLOBAL block = GetClipboardData(CF_TEXT);
        // Without text on the clipboard the handle is null, the lock fails and the result stays
        // empty. The clipboard owns the block, so the text is copied out before unlocking and the
        // block isn't freed.
        if (const char* bytes = static_cast<const char*>(GlobalLock(block))) {
            text = bytes;
            GlobalUnlock(block);
        }
        CloseClipboard();
        return text;
    }
};

TEST_F(EditTest, AClickAndTypedKeysEditTheTextAndNotifyEachChange) {
    HWND field = MakeField();
    Click(100, 20);
    Pump();
    EXPECT_EQ(GetFocus(), field);
    TypeText("Hi there");
    EXPECT_EQ(TextOf(field), "Hi there");
    EXPECT_EQ(GetWindowTextLengthA(field), 8);
    const std::vector<std::string> notes = Notifications();
    // One for the focus, then EN_UPDATE and EN_CHANGE for each of the 8 characters: 17. The Shift
    // press for the capital adds none.
    ASSERT_EQ(notes.size(), 1u + 2u * 8u);
    EXPECT_EQ(notes[0], "4:" + std::to_string(EN_SETFOCUS));
    EXPECT_EQ(notes[1], "4:" + std::to_string(EN_UPDATE));
    EXPECT_EQ(notes[2], "4:" + std::to_string(EN_CHANGE));
    EXPECT_EQ(SendMessageA(field, EM_GETMODIFY, 0, 0), TRUE);
    PressKey(VK_BACK);
    PressKey(VK_HOME);
    PressKey(VK_DELETE);
    Pump();
    // Backspace took the last "e" and Delete, after Home, took the "H".
    EXPECT_EQ(TextOf(field), "i ther");
    // The focus change notifies before SetFocus returns, so no Pump is needed here.
    SetFocus(host);
    EXPECT_EQ(Notifications().back(), "4:" + std::to_string(EN_KILLFOCUS));
}

TEST_F(EditTest, SelectionCutPasteAndUndoGoThroughTheClipboard) {
    HWND field = MakeField(0, "one two");
    SetFocus(field);
    // An end of -1 means the end of the text, here offset 7.
    SendMessageA(field, EM_SETSEL, 4, -1);
    EXPECT_EQ(Selection(field), (std::pair<DWORD, DWORD>{4, 7}));
    EXPECT_EQ(SendMessageA(field, EM_GETSEL, 0, 0), MAKELONG(4, 7));
    WithKey(VK_CONTROL, 'X');
    EXPECT_EQ(TextOf(field), "one ");
    EXPECT_EQ(Clipboard(), "two");
    PressKey(VK_HOME);
    Pump();
    WithKey(VK_CONTROL, 'V');
    EXPECT_EQ(TextOf(field), "twoone ");
    EXPECT_TRUE(SendMessageA(field, EM_CANUNDO, 0, 0));
    SendMessageA(field, WM_UNDO, 0, 0);
    EXPECT_EQ(TextOf(field), "one ");
    SendMessageA(field, EM_UNDO, 0, 0);  // undoing the undo
    EXPECT_EQ(TextOf(field), "twoone ");
    // Shift with the arrows selects; typing replaces the selection.
    PressKey(VK_END);
    // Shift stays down over both arrows, so the selection grows from its anchor at 7 back to 5,
    // covering "e" and the space. The "z" typed next replaces both.
    InjectKey(VK_SHIFT, true);
    PressKey(VK_LEFT);
    PressKey(VK_LEFT);
    InjectKey(VK_SHIFT, false);
    Pump();
    EXPECT_EQ(Selection(field), (std::pair<DWORD, DWORD>{5, 7}));
    TypeText("z");
    EXPECT_EQ(TextOf(field), "twoonz");
    SendMessageA(field, EM_SETSEL, 0, -1);
    SendMessageA(field, WM_COPY, 0, 0);
    EXPECT_EQ(Clipboard(), "twoonz");
    SendMessageA(field, WM_CLEAR, 0, 0);
    EXPECT_EQ(TextOf(field), "");
}

TEST_F(EditTest, DraggingTheMouseSelectsAndShiftClickExtends) {
    HWND field = MakeField(0, "abcdef");
    // The press lands at the left of the text and the release well to its right, so the drag
    // covers offsets 0 to 6 whatever the width of the letters.
    PressAt(12, 20);
    InjectMouseMove(190, 20);
    ReleaseAt(190, 20);
    Pump();
    EXPECT_EQ(Selection(field), (std::pair<DWORD, DWORD>{0, 6}));
    // A capture left behind would send later mouse input to this field.
    EXPECT_EQ(GetCapture(), nullptr);
    PressKey(VK_HOME);
    Pump();
    InjectKey(VK_SHIFT, true);
    Click(190, 20);
    InjectKey(VK_SHIFT, false);
    Pump();
    EXPECT_EQ(Selection(field), (std::pair<DWORD, DWORD>{0, 6}));
}

TEST_F(EditTest, StylesLimitWhatTypingDoes) {
    const struct {
        DWORD style;
        const char* typed;
        const char* text;
    } cases[] = {
        {ES_UPPERCASE, "abC", "ABC"},
        {ES_LOWERCASE, "AbC", "abc"},
        {ES_NUMBER, "a1b2", "12"},
        {ES_READONLY, "abc", "keep"},
    };
    for (const auto& c : cases) {
        // The read-only field starts with text, so that typing which got through would show.
        HWND field = MakeField(c.style, c.style == ES_READONLY ? "keep" : "");
        SetFocus(field);
        TypeText(c.typed);
        EXPECT_EQ(TextOf(field), c.text) << c.style;
        // The next row's field takes the same place.
        DestroyWindow(field);
    }
    HWND limited = MakeField();
    SendMessageA(limited, EM_LIMITTEXT, 3, 0);
    SetFocus(limited);
    // Drops the focus notification and those of the earlier fields, leaving only what typing into
    // this one causes.
    heard.clear();
    TypeText("abcd");
    EXPECT_EQ(TextOf(limited), "abc");
    EXPECT_EQ(Notifications().back(), "4:" + std::to_string(EN_MAXTEXT));
    // The limit holds for typing, not for the program's own text.
    SetWindowTextA(limited, "longer");
    EXPECT_EQ(TextOf(limited), "longer");
}

TEST_F(EditTest, APasswordFieldShowsStarsAndGivesNothingAway) {
    HWND field = MakeField(ES_PASSWORD, "secret");
    SendMessageA(field, EM_SETSEL, 0, -1);
    // Emptied first, so that anything found afterwards can only have come from the copy or the
    // cut.
    OpenClipboard(nullptr);
    EmptyClipboard();
    CloseClipboard();
    SendMessageA(field, WM_COPY, 0, 0);
    SendMessageA(field, WM_CUT, 0, 0);
    EXPECT_EQ(Clipboard(), "");
    EXPECT_EQ(TextOf(field), "secret");
}

TEST_F(EditTest, MultipleLinesAnswerTheirNumbersAndOffsets) {
    HWND field = Make("EDIT", "", ES_MULTILINE | WS_BORDER, 10, 10, 200, 120, 4);
    SetFocus(field);
    TypeText("ab");
    PressKey(VK_RETURN);
    TypeText("cde");
    PressKey(VK_RETURN);
    Pump();
    EXPECT_EQ(TextOf(field), "ab\r\ncde\r\n");
    // The text after the final line end counts as a line, though it is empty.
    EXPECT_EQ(SendMessageA(field, EM_GETLINECOUNT, 0, 0), 3);
    const struct {
        UINT message;
        WPARAM wParam;
        LRESULT answer;
    } cases[] = {
        {EM_LINEFROMCHAR, 0, 0}, {EM_LINEFROMCHAR, 4, 1}, {EM_LINEFROMCHAR, 9, 2},
        {EM_LINEINDEX, 1, 4},    {EM_LINEINDEX, 2, 9},    {EM_LINEINDEX, 3, -1},
        {EM_LINELENGTH, 5, 3},   {EM_LINELENGTH, 9, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SendMessageA(field, c.message, c.wParam, 0), c.answer)
            << c.message << " " << c.wParam;
    PressKey(VK_UP);
    PressKey(VK_END);
    Pump();
    // Up went from offset 9 to the second line, and End stops before its line end: 4 + 3 = 7.
    EXPECT_EQ(Selection(field), (std::pair<DWORD, DWORD>{7, 7}));
    char line[8] = {};
    const WORD capacity = sizeof line;
    // EM_GETLINE reads the buffer's capacity from its first word. The answer comes without a
    // terminator, hence the explicit length of 3 below.
    std::memcpy(line, &capacity, sizeof capacity);
    EXPECT_EQ(SendMessageA(field, EM_GETLINE, 1, reinterpret_cast<LPARAM>(line)), 3);
    EXPECT_EQ(std::string(line, 3), "cde");
    // Without horizontal scrolling the lines wrap to the field's width.
    HWND narrow = Make("EDIT", "word word word word", ES_MULTILINE, 10, 150, 60, 80, 5);
    EXPECT_GT(SendMessageA(narrow, EM_GETLINECOUNT, 0, 0), 1);
    // Each word with its space takes 5 characters, so a wrap after a space starts a line at a
    // multiple of 5. A missing line would give -1 and fail.
    EXPECT_EQ(SendMessageA(narrow, EM_LINEINDEX, 1, 0) % 5, 0);  // after a space
    // A one-line field keeps the first line of what is pasted.
    HWND single = MakeField();
    SendMessageA(field, EM_SETSEL, 0, -1);
    SendMessageA(field, WM_COPY, 0, 0);
    SendMessageA(single, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(single), "ab");
}

TEST_F(EditTest, TheTextDrawsInTheParentsColoursAndTheSelectionHighlighted) {
    HWND field = MakeField(0, "WWWW");
    UpdateWindow(host);
    EXPECT_NE(Codes(WM_CTLCOLOREDIT).size(), 0u);
    EXPECT_EQ(Pixel(10, 15), GetSysColor(COLOR_WINDOWFRAME));  // the border
    EXPECT_EQ(Pixel(150, 20), GetSysColor(COLOR_WINDOW));
    int ink = 0;
    // Counts pixels along one row instead of naming one, so the check doesn't depend on the exact
    // shape of the letters.
    for (int x = 12; x < 40; ++x) ink += Pixel(x, 20) == GetSysColor(COLOR_WINDOWTEXT);
    EXPECT_GT(ink, 0);
    SetFocus(field);
    SendMessageA(field, EM_SETSEL, 0, -1);
    UpdateWindow(host);
    int highlighted = 0;
    for (int x = 12; x < 40; ++x) highlighted += Pixel(x, 13) == GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_GT(highlighted, 10);
    // Clears the requests of the earlier paints, so the counts below belong to the read-only field
    // alone. Such a field asks for its colours as a static control does.
    heard.clear();
    SendMessageA(field, EM_SETREADONLY, TRUE, 0);
    UpdateWindow(host);
    EXPECT_NE(Codes(WM_CTLCOLORSTATIC).size(), 0u);
    EXPECT_EQ(Codes(WM_CTLCOLOREDIT).size(), 0u);
}

TEST_F(EditTest, TheCaretIsOneInversionThatBlinksOnTheClock) {
    HWND field = MakeField(0, "");
    UpdateWindow(host);
    // The caret stands at the left margin, inside the border: client (2, 1).
    const int x = 11 + 2;
    // The field is at 10 and its border is one pixel wide, so its client area starts at 11 in the
    // host on both axes.
    const int y = 11 + 5;
    const COLORREF paper = Pixel(x, y);
    SetFocus(field);
    POINT at{};
    ASSERT_TRUE(GetCaretPos(&at));
    EXPECT_EQ(at.x, 2);
    const COLORREF inverted =
        RGB(255 - GetRValue(paper), 255 - GetGValue(paper), 255 - GetBValue(paper));
    EXPECT_EQ(Pixel(x, y), inverted);
    EXPECT_EQ(Pixel(x + 1, y), paper);  // one pixel wide
    const UINT blink = GetCaretBlinkTime();
    // One millisecond short of the blink time nothing may change; the single millisecond after it
    // turns the caret off.
    AdvanceClock(blink - 1);
    Pump();
    EXPECT_EQ(Pixel(x, y), inverted);
    AdvanceClock(1);
    Pump();
    EXPECT_EQ(Pixel(x, y), paper);
    AdvanceClock(blink);
    Pump();
    EXPECT_EQ(Pixel(x, y), inverted);
    // A repaint leaves the caret as it was; hiding it erases it.
    InvalidateRect(field, nullptr, TRUE);
    UpdateWindow(field);
    // The caret is an inversion, so a repaint that drew over it without taking it off first would
    // leave it wrong here.
    EXPECT_EQ(Pixel(x, y), inverted);
    HideCaret(field);
    EXPECT_EQ(Pixel(x, y), paper);
    AdvanceClock(blink);
    Pump();
    // While hidden, a passing blink must not bring the caret back.
    EXPECT_EQ(Pixel(x, y), paper);
    ShowCaret(field);
    EXPECT_EQ(Pixel(x, y), inverted);
    SetFocus(host);
    EXPECT_EQ(Pixel(x, y), paper);
    // Losing the focus destroys the caret rather than hiding it, so there is no position to ask
    // for.
    EXPECT_FALSE(GetCaretPos(&at));
}

// The field's procedure from before it was subclassed. It is a global because KeepFocusFromField,
// a plain window procedure, has nowhere else to find it.
WNDPROC editProcedure = nullptr;

// A subclass that keeps focus changes from the field, as a program drawing its own caret does.
LRESULT KeepFocusFromField(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETFOCUS || message == WM_KILLFOCUS) return 0;
    return CallWindowProcA(editProcedure, window, message, wParam, lParam);
}

TEST_F(EditTest, AFieldKeptFromItsFocusMessagesStillPlacesAHiddenCaret) {
    HWND field = MakeField(0, "");
    editProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(KeepFocusFromField)));
    SetFocus(field);
    UpdateWindow(host);
    const COLORREF paper = Pixel(13, 16);
    TypeText("abc");
    UpdateWindow(host);
    POINT at{};
    ASSERT_TRUE(GetCaretPos(&at));
    // Three letters have moved the caret on from the left margin at 2, although the field never
    // heard that it has the focus.
    EXPECT_GT(at.x, 10);
    // Adding 11 turns the caret's client position into the host's coordinates.
    EXPECT_EQ(Pixel(11 + at.x, 16), paper);  // never drawn
    AdvanceClock(GetCaretBlinkTime());
    Pump();
    EXPECT_EQ(Pixel(11 + at.x, 16), paper);
}

TEST(EditTextTest, EditsUndoAndSelectionFollowTheRules) {
    EditText text;
    text.SetText("ab\r\ncd");
    EXPECT_FALSE(text.CanUndo());
    text.MoveCaret(6, false);
    EXPECT_TRUE(text.Replace("e", true, true));
    EXPECT_TRUE(text.Replace("f", true, true));
    text.Undo();  // the run of typing goes as one
    EXPECT_EQ(text.Text(), "ab\r\ncd");
    text.SetLimit(7);
    text.MoveCaret(0, false);
    // Six characters under a limit of 7 leave room for one: the "x" goes in, and false tells that
    // the rest was dropped.
    EXPECT_FALSE(text.Replace("xyz", true));
    EXPECT_EQ(text.Text(), "xab\r\ncd");
    text.Select(-1, 0);
    EXPECT_FALSE(text.HasSelection());
    // The end is cut back to the text's length of 7.
    text.Select(2, 100);
    EXPECT_EQ(text.SelectedText(), "b\r\ncd");
    // In "xab\r\ncd" the line end separates words, so both steps land on the "c" at offset 5.
    EXPECT_EQ(text.NextWord(0), 5u);
    EXPECT_EQ(text.PreviousWord(7), 5u);
}

// Ten pixels a character.
int Monospaced(size_t from, size_t to) {
    // With this measure a wrap width of 80 holds exactly eight characters, which lets the expected
    // lines be counted by hand.
    return static_cast<int>(to - from) * 10;
}

TEST(EditLinesTest, LinesBreakAtLineEndsAndWrapAfterSpaces) {
    // A width of 0 turns wrapping off. The space a line breaks after stays on that line, so "one
    // two " fills all 80 pixels, and a line end belongs to neither line's length. Empty text still
    // has one line.
    const struct {
        const char* text;
        int wrapWidth;
        std::vector<std::pair<size_t, size_t>> lines;  // start and length
    } cases[] = {
        {"ab\r\ncd", 0, {{0, 2}, {4, 2}}},
        {"ab\r\n", 0, {{0, 2}, {4, 0}}},
        {"one two three", 0, {{0, 13}}},
        {"one two three", 80, {{0, 8}, {8, 5}}},       // "one two " then "three"
        {"abcdefghij", 40, {{0, 4}, {4, 4}, {8, 2}}},  // no space: where it fits
        {"a\r\nlong words", 50, {{0, 1}, {3, 5}, {8, 5}}},
        {"", 30, {{0, 0}}},
    };
    for (const auto& c : cases) {
        const EditLines lines(c.text, c.wrapWidth, Monospaced);
        std::vector<std::pair<size_t, size_t>> got;
        for (size_t i = 0; i < lines.LineCount(); ++i)
            got.push_back({lines.LineStart(i), lines.LineLength(i)});
        EXPECT_EQ(got, c.lines) << c.text << " " << c.wrapWidth;
    }
    const EditLines wrapped("one two three", 80, Monospaced);
    // Offset 8 is where the second line starts, so it belongs there and not to the end of the
    // first. Offsets at or past the end of the text belong to the last line.
    const struct { size_t offset, line; } owners[] = {{0, 0}, {7, 0}, {8, 1}, {13, 1}, {99, 1}};
    for (const auto& c : owners) EXPECT_EQ(wrapped.LineOf(c.offset), c.line) << c.offset;
    // A line past the last starts at the end of the text and is empty.
    EXPECT_EQ(wrapped.LineStart(5), 13u);
    EXPECT_EQ(wrapped.LineLength(5), 0u);
}

}  // namespace
