/*
 * Implements an editable text field. Messages arrive in Edit::Handle, which turns keys, mouse and
 * edit messages into calls on text_, the holder of the text, selection, limit and undo. Edits then
 * go through Changed, which copies the text to the window, scrolls, redraws, places the caret and
 * notifies the parent; a mere caret move does its own scrolling, redrawing and placing. The line
 * layout is not stored: Lines() measures it afresh with the current font and width, so an
 * EditLines is good only until the next change.
 */
#include "winsys/controls/Edit.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "winsys/api/WinClipboard.h"
#include "winsys/api/WinMemory.h"
#include "winsys/controls/EditText.h"
#include "winsys/input/Caret.h"

namespace {

// Pixels left free at either side of the text. PointOf, NearestInLine and PaintLine all start a
// line at kMargin - scrollX_; if one of them differed, the caret and clicks would miss the drawn
// characters.
constexpr int kMargin = 2;
constexpr size_t kDefaultLimit = 0x7FFFFFFE;

class Edit : public Control {
public:
    explicit Edit(HWND window) : Control(window) {}
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool Multiline() const { return (Style() & ES_MULTILINE) != 0; }
    bool ReadOnly() const { return (Style() & ES_READONLY) != 0; }
    std::string Shown(const std::string& text) const;
    int LineHeightNow() const { return FontLineHeight(window_, font_); }
    size_t VisibleLines() const;
    // Where an offset is drawn, in client coordinates (the top of its line).
    POINT PointOf(size_t offset) const;
    size_t OffsetAt(POINT point) const;
    size_t NearestInLine(size_t line, int x) const;
    int TextWidth(const std::string& text) const;

    void Changed(bool notify);
    void Type(char character);
    void InsertTyped(const std::string& text, bool typing);
    void DeleteAround(bool forward);
    void OnKey(WPARAM key);
    void MoveVertically(int lines, bool extend);
    void Copy() const;
    void Cut();
    void Paste();
    void Clear();
    void UpdateCaret();
    void KeepCaretInView();
    LRESULT Selection(WPARAM wParam, LPARAM lParam) const;
    LRESULT GetLine(WPARAM line, LPARAM buffer) const;
    size_t LineOfArgument(WPARAM wParam) const;
    EditLines Lines() const;
    void Paint();
    void PaintLine(HDC dc, const EditLines& layout, size_t line, int y, bool showSelection) const;

    EditText text_;
    bool modified_ = false;
    bool dragging_ = false;
    // Pixels of text hidden to the left, never below 0; KeepCaretInView changes it and WM_SETTEXT
    // resets it.
    int scrollX_ = 0;
    // Index into Lines() of the line drawn at the top, counted in wrapped lines; it moves only in
    // a multiline field.
    size_t firstLine_ = 0;
};

// Gives one asterisk for each byte, so offsets in the shown text match those in text_. Measuring
// and painting must both use it, or the caret would not stand at the edge of an asterisk.
std::string Edit::Shown(const std::string& text) const {
    if ((Style() & ES_PASSWORD) == 0 || Multiline()) return text;
    return std::string(text.size(), '*');
}

int Edit::TextWidth(const std::string& text) const {
    HDC dc = GetDC(window_);
    HGDIOBJ font = SelectFont(dc);
    SIZE size{0, 0};
    const std::string shown = Shown(text);
    GetTextExtentPoint32A(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
    SelectObject(dc, font);
    ReleaseDC(window_, dc);
    return size.cx;
}

// A field of many lines without horizontal scrolling wraps its lines to its width.
EditLines Edit::Lines() const {
    RECT client;
    GetClientRect(window_, &client);
    const bool wraps = Multiline() && (Style() & ES_AUTOHSCROLL) == 0;
    // Never below 1 when wrapping, since EditLines takes 0 or less as no wrapping: a client 4
    // pixels wide would give 4 - 2 * 2 = 0.
    const int wrapWidth = wraps ? std::max(1, static_cast<int>(client.right) - 2 * kMargin) : 0;
    HDC dc = GetDC(window_);
    HGDIOBJ font = SelectFont(dc);
    const std::string& text = text_.Text();
    const auto width = [&](size_t from, size_t to) {
        SIZE size{0, 0};
        const std::string shown = Shown(text.substr(from, to - from));
        GetTextExtentPoint32A(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
        return static_cast<int>(size.cx);
    };
    EditLines lines(text, wrapWidth, width);
    SelectObject(dc, font);
    ReleaseDC(window_, dc);
    return lines;
}

// Counts whole lines, at least one: a client 50 high with lines of 16 gives 3. Paint draws one row
// more for the rest.
size_t Edit::VisibleLines() const {
    RECT client;
    GetClientRect(window_, &client);
    return static_cast<size_t>(std::max(1, static_cast<int>(client.bottom) / LineHeightNow()));
}

POINT Edit::PointOf(size_t offset) const {
    const EditLines layout = Lines();
    const size_t line = layout.LineOf(offset);
    const size_t start = layout.LineStart(line);
    const int x = kMargin - scrollX_ + TextWidth(text_.Text().substr(start, offset - start));
    const auto row = static_cast<long long>(line) - static_cast<long long>(firstLine_);
    const int y = Multiline() ? static_cast<int>(row) * LineHeightNow() : 1;
    return {x, y};
}

// Measures the text up to each caret position of the line, the one after its last character
// included, and keeps the closest to x. On a tie the earlier offset wins.
size_t Edit::NearestInLine(size_t line, int x) const {
    const EditLines layout = Lines();
    const size_t start = layout.LineStart(line);
    const size_t length = layout.LineLength(line);
    size_t best = start;
    int bestDistance = 1 << 30;
    for (size_t i = 0; i <= length; ++i) {
        const int at = kMargin - scrollX_ + TextWidth(text_.Text().substr(start, i));
        const int distance = std::abs(at - x);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = start + i;
        }
    }
    return best;
}

size_t Edit::OffsetAt(POINT point) const {
    size_t line = 0;
    if (Multiline()) {
        const int row = std::max(0, static_cast<int>(point.y) / LineHeightNow());
        line = std::min(firstLine_ + static_cast<size_t>(row), Lines().LineCount() - 1);
    }
    return NearestInLine(line, point.x);
}

// A focused field whose focus message its subclass kept from it still keeps a caret at
// its insertion point, hidden, so that GetCaretPos tells where typing goes.
void Edit::UpdateCaret() {
    if (!Focused()) return;
    if (CaretOwner() != window_) CreateCaret(window_, nullptr, 1, LineHeightNow());
    const POINT at = PointOf(text_.Caret());
    SetCaretPos(at.x, at.y);
}

void Edit::KeepCaretInView() {
    RECT client;
    GetClientRect(window_, &client);
    const EditLines layout = Lines();
    if (Multiline()) {
        const size_t line = layout.LineOf(text_.Caret());
        if (line < firstLine_) firstLine_ = line;
        if (line >= firstLine_ + VisibleLines()) firstLine_ = line - VisibleLines() + 1;
    }
    const size_t line = layout.LineOf(text_.Caret());
    const size_t start = layout.LineStart(line);
    const int x = TextWidth(text_.Text().substr(start, text_.Caret() - start));
    const int width = std::max(1, static_cast<int>(client.right) - 2 * kMargin);
    // Both corrections leave a third of the width between the caret and the edge it crossed, so
    // the field doesn't scroll at each character. With width 90, x 150 and scrollX_ 200 give 120;
    // x 100 and scrollX_ 0 give 40, which puts the caret 60 from the left.
    if (x < scrollX_) scrollX_ = std::max(0, x - width / 3);
    if (x > scrollX_ + width) scrollX_ = x - width + width / 3;
    if (x <= width) scrollX_ = std::min(scrollX_, 0);
}

// The window text follows the field's, without the notifications of the text message.
void Edit::Changed(bool notify) {
    // Goes to DefWindowProcA directly: sent as a message, WM_SETTEXT would reach Handle, whose
    // SetText drops the selection and the undo record.
    DefWindowProcA(window_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text_.Text().c_str()));
    KeepCaretInView();
    Redraw();
    UpdateCaret();
    // WM_CREATE and WM_SETTEXT stop here, as text set by the program doesn't count as modified.
    if (!notify) return;
    modified_ = true;
    Notify(EN_UPDATE);
    // The parent may destroy the window while it handles EN_UPDATE. This object lives on until the
    // message ends, but there is no window left to notify for.
    if (IsWindow(window_)) Notify(EN_CHANGE);
}

void Edit::InsertTyped(const std::string& text, bool typing) {
    if (ReadOnly()) return;
    // Replace inserts what the limit allows and answers false if it cut the text, so EN_MAXTEXT
    // comes after the notifications for the part that went in.
    const bool fitted = text_.Replace(text, true, typing);
    Changed(true);
    if (!fitted && IsWindow(window_)) Notify(EN_MAXTEXT);
}

void Edit::Type(char character) {
    const auto code = static_cast<unsigned char>(character);
    if ((Style() & ES_NUMBER) != 0 && !std::isdigit(code)) {
        MessageBeep(0);
        return;
    }
    if ((Style() & ES_UPPERCASE) != 0) character = static_cast<char>(std::toupper(code));
    if ((Style() & ES_LOWERCASE) != 0) character = static_cast<char>(std::tolower(code));
    InsertTyped(std::string(1, character), true);
}

// A line break goes as a whole.
void Edit::DeleteAround(bool forward) {
    if (ReadOnly()) return;
    if (!text_.HasSelection()) {
        const std::string& text = text_.Text();
        const size_t caret = text_.Caret();
        if (forward) {
            if (caret >= text.size()) return;
            // With the caret at 2 in "ab\r\ncd" both bytes of the break go, and Backspace at 4
            // finds the same pair behind it. compare stops at the end of the text, so a last lone
            // character gives 1.
            const size_t width = text.compare(caret, 2, "\r\n") == 0 ? 2 : 1;
            text_.Select(static_cast<long long>(caret), static_cast<long long>(caret + width));
        } else {
            if (caret == 0) return;
            const size_t width = caret >= 2 && text.compare(caret - 2, 2, "\r\n") == 0 ? 2 : 1;
            text_.Select(static_cast<long long>(caret), static_cast<long long>(caret - width));
        }
    }
    text_.Replace("", true);
    Changed(true);
}

void Edit::MoveVertically(int lines, bool extend) {
    const EditLines layout = Lines();
    const long long target = static_cast<long long>(layout.LineOf(text_.Caret())) + lines;
    // Before the first line or past the last the caret stays put; otherwise it goes to the offset
    // nearest its present x in the target line.
    if (target < 0 || target >= static_cast<long long>(layout.LineCount())) return;
    text_.MoveCaret(NearestInLine(static_cast<size_t>(target), PointOf(text_.Caret()).x), extend);
}

// Caret keys end at the shared refresh below the switch. Delete and Insert return early, as
// Changed refreshes the field when the text changes.
void Edit::OnKey(WPARAM key) {
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const size_t caret = text_.Caret();
    const std::string& text = text_.Text();
    const EditLines layout = Lines();
    const size_t line = layout.LineOf(caret);
    switch (key) {
        case VK_LEFT:
            if (!shift && text_.HasSelection()) {
                text_.MoveCaret(text_.SelectionStart(), false);
            } else if (control) {
                text_.MoveCaret(text_.PreviousWord(caret), shift);
            } else if (caret > 0) {
                const bool lineBreak = caret >= 2 && text.compare(caret - 2, 2, "\r\n") == 0;
                text_.MoveCaret(caret - (lineBreak ? 2 : 1), shift);
            }
            break;
        case VK_RIGHT:
            if (!shift && text_.HasSelection()) {
                text_.MoveCaret(text_.SelectionEnd(), false);
            } else if (control) {
                text_.MoveCaret(text_.NextWord(caret), shift);
            } else if (caret < text.size()) {
                const bool lineBreak = text.compare(caret, 2, "\r\n") == 0;
                text_.MoveCaret(caret + (lineBreak ? 2 : 1), shift);
            }
            break;
        case VK_HOME:
            text_.MoveCaret(control ? 0 : layout.LineStart(line), shift);
            break;
        case VK_END:
            text_.MoveCaret(
                control ? text.size() : layout.LineStart(line) + layout.LineLength(line), shift);
            break;
        case VK_UP:
            if (Multiline()) MoveVertically(-1, shift);
            break;
        case VK_DOWN:
            if (Multiline()) MoveVertically(1, shift);
            break;
        case VK_DELETE:
            if (shift)
                Cut();
            else
                DeleteAround(true);
            return;
        case VK_INSERT:
            if (shift) Paste();
            if (control) Copy();
            return;
        default:
            return;
    }
    KeepCaretInView();
    Redraw();
    UpdateCaret();
}

void Edit::Copy() const {
    if (!text_.HasSelection() || ((Style() & ES_PASSWORD) != 0 && !Multiline())) return;
    const std::string selected = text_.SelectedText();
    if (!OpenClipboard(window_)) return;
    EmptyClipboard();
    // One byte more for the NUL that ends CF_TEXT. The block must be movable and unlocked when
    // handed over, and belongs to the system once SetClipboardData succeeds.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, selected.size() + 1);
    if (auto* bytes = static_cast<char*>(GlobalLock(block))) {
        std::memcpy(bytes, selected.c_str(), selected.size() + 1);
        GlobalUnlock(block);
        SetClipboardData(CF_TEXT, block);
    }
    CloseClipboard();
}

void Edit::Cut() {
    if (ReadOnly() || (Style() & ES_PASSWORD) != 0) return;
    Copy();
    Clear();
}

void Edit::Clear() {
    if (ReadOnly() || !text_.HasSelection()) return;
    text_.Replace("", true);
    Changed(true);
}

// The text up to its first NUL, within the block; a one-line field takes its first line.
void Edit::Paste() {
    if (ReadOnly() || !OpenClipboard(window_)) return;
    std::string pasted;
    HGLOBAL block = GetClipboardData(CF_TEXT);
    if (const auto* bytes = static_cast<const char*>(GlobalLock(block))) {
        // The block belongs to the clipboard, so its text is copied before CloseClipboard;
        // GlobalSize bounds the search for a NUL that may not be there.
        pasted.assign(bytes, strnlen(bytes, GlobalSize(block)));
        GlobalUnlock(block);
    }
    CloseClipboard();
    if (!Multiline()) pasted = pasted.substr(0, pasted.find_first_of("\r\n"));
    if (!pasted.empty() || text_.HasSelection()) InsertTyped(pasted, false);
}

// The pointers may be null; otherwise they get the 32-bit offsets. The answer packs both into 16
// bits each, start low: 3 and 7 give 0x00070003. If either is past 0xFFFF it is -1, and only the
// pointers tell.
LRESULT Edit::Selection(WPARAM wParam, LPARAM lParam) const {
    const auto start = static_cast<DWORD>(text_.SelectionStart());
    const auto end = static_cast<DWORD>(text_.SelectionEnd());
    if (wParam != 0) *reinterpret_cast<DWORD*>(wParam) = start;
    if (lParam != 0) *reinterpret_cast<DWORD*>(lParam) = end;
    if (start > 0xFFFF || end > 0xFFFF) return -1;
    return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end)));
}

// The buffer's first word holds its capacity; the line is copied without a NUL.
LRESULT Edit::GetLine(WPARAM line, LPARAM buffer) const {
    const EditLines layout = Lines();
    if (buffer == 0 || line >= layout.LineCount()) return 0;
    auto* bytes = reinterpret_cast<char*>(buffer);
    WORD capacity = 0;
    // Read first, as the text overwrites these two bytes; memcpy because the buffer needn't be
    // aligned for a WORD. A line of 11 with capacity 5 copies and answers 5.
    std::memcpy(&capacity, bytes, sizeof capacity);
    const size_t length = std::min<size_t>(layout.LineLength(line), capacity);
    std::memcpy(bytes, text_.Text().data() + layout.LineStart(line), length);
    return static_cast<LRESULT>(length);
}

size_t Edit::LineOfArgument(WPARAM wParam) const {
    // Cast to int so that -1 is recognised whether or not it was widened to 64 bits with its sign.
    // Other values are character offsets, and one past the end gives the last line.
    if (static_cast<int>(wParam) == -1) return Lines().LineOf(text_.SelectionStart());
    return Lines().LineOf(wParam);
}

LRESULT Edit::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: {
            const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            if (create != nullptr && create->lpszName != nullptr &&
                !IS_INTRESOURCE(create->lpszName))
                text_.SetText(create->lpszName);
            Changed(false);
            return 0;
        }
        case WM_GETDLGCODE:
            // A multiline field asks the dialog for all keys, so Enter and Tab reach WM_CHAR
            // instead of pressing the default button or moving the focus.
            return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS |
                   (Multiline() ? DLGC_WANTALLKEYS : 0);
        case WM_PAINT:
            Paint();
            return 0;
        case WM_SETCURSOR:
            if (LOWORD(lParam) == HTCLIENT) {
                SetCursor(LoadCursorA(nullptr, IDC_IBEAM));
                return TRUE;
            }
            return Control::Handle(message, wParam, lParam);
        case WM_SETFOCUS:
            // A new caret is hidden, so it is placed first and then shown. The redraw brings out
            // the selection, which Paint shows only with the focus or ES_NOHIDESEL.
            CreateCaret(window_, nullptr, 1, LineHeightNow());
            UpdateCaret();
            ShowCaret(window_);
            Redraw();
            Notify(EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            DestroyCaret();
            dragging_ = false;
            Redraw();
            Notify(EN_KILLFOCUS);
            return 0;
        case WM_SIZE:
            // A new width can wrap the text differently and a new height changes the number of
            // visible lines, so the caret may have left the view.
            KeepCaretInView();
            UpdateCaret();
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            if (!Focused()) SetFocus(window_);
            const size_t at = OffsetAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            if (message == WM_LBUTTONDBLCLK) {
                // Stepping one past the click makes PreviousWord find the word under it. In "one
                // two six" a click at 4 gives PreviousWord(5) = 4 and NextWord(4) = 8, which
                // selects "two "; PreviousWord(4) would go back to 0.
                const size_t inside = std::min(at + 1, text_.Text().size());
                text_.Select(static_cast<long long>(text_.PreviousWord(inside)),
                             static_cast<long long>(text_.NextWord(at)));
            } else {
                text_.MoveCaret(at, (wParam & MK_SHIFT) != 0);
                dragging_ = true;
                SetCapture(window_);
            }
            KeepCaretInView();
            Redraw();
            UpdateCaret();
            return 0;
        }
        case WM_MOUSEMOVE:
            if (dragging_) {
                text_.MoveCaret(OffsetAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}), true);
                KeepCaretInView();
                Redraw();
                UpdateCaret();
            }
            return 0;
        case WM_LBUTTONUP:
        case WM_CAPTURECHANGED:
            if (dragging_) {
                // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back into this
                // case; that call then finds no drag to end.
                dragging_ = false;
                if (GetCapture() == window_) ReleaseCapture();
            }
            return 0;
        case WM_KEYDOWN:
            OnKey(wParam);
            return 0;
        case WM_CHAR:
            switch (wParam) {
                case 0x03:
                    Copy();
                    return 0;
                case 0x16:
                    Paste();
                    return 0;
                case 0x18:
                    Cut();
                    return 0;
                case 0x1A:
                    // Sent as a message rather than called, so a subclass procedure sees this undo
                    // like one asked for from outside.
                    SendMessageA(window_, EM_UNDO, 0, 0);
                    return 0;
                case '\b':
                    DeleteAround(false);
                    return 0;
                case '\r':
                    // Not part of a typing run, so the break gets an undo step of its own.
                    if (Multiline()) InsertTyped("\r\n", false);
                    return 0;
                case '\n':
                    return 0;
                case '\t':
                    if (Multiline()) Type('\t');
                    return 0;
                default:
                    if (wParam >= 0x20) Type(static_cast<char>(wParam));
                    return 0;
            }
        case WM_SETTEXT:
            text_.SetText(lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "");
            scrollX_ = 0;
            firstLine_ = 0;
            modified_ = false;
            Changed(false);
            // Sent here and not by Changed(true), which would set modified_ again.
            if (!Multiline()) {
                Notify(EN_UPDATE);
                if (IsWindow(window_)) Notify(EN_CHANGE);
            }
            return TRUE;
        case WM_CUT:
            Cut();
            return 0;
        case WM_COPY:
            Copy();
            return 0;
        case WM_PASTE:
            Paste();
            return 0;
        case WM_CLEAR:
            Clear();
            return 0;
        case WM_UNDO:
        case EM_UNDO:
            if (!text_.CanUndo() || ReadOnly()) return FALSE;
            text_.Undo();
            Changed(true);
            return TRUE;
        case EM_CANUNDO:
            return text_.CanUndo() ? TRUE : FALSE;
        case EM_EMPTYUNDOBUFFER:
            text_.ForgetUndo();
            return 0;
        case EM_GETSEL:
            return Selection(wParam, lParam);
        case EM_SETSEL:
            // The casts to int turn -1 into a negative number, which Select treats specially: 0
            // and -1 select everything, and a start of -1 drops the selection.
            text_.Select(static_cast<int>(wParam), static_cast<int>(lParam));
            KeepCaretInView();
            Redraw();
            UpdateCaret();
            return 0;
        case EM_REPLACESEL: {
            std::string text = lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "";
            if (!Multiline()) text = text.substr(0, text.find_first_of("\r\n"));
            // Unlike typing, this isn't stopped by ES_READONLY; the limit still applies, and
            // wParam says whether the change can be undone.
            const bool fitted = text_.Replace(text, wParam != FALSE);
            Changed(true);
            if (!fitted && IsWindow(window_)) Notify(EN_MAXTEXT);
            return 0;
        }
        case EM_LIMITTEXT:
            text_.SetLimit(wParam == 0 ? kDefaultLimit : wParam);
            return 0;
        case EM_GETLIMITTEXT:
            return static_cast<LRESULT>(text_.Limit());
        case EM_SETREADONLY: {
            const DWORD style = wParam != FALSE ? Style() | ES_READONLY : Style() & ~ES_READONLY;
            SetWindowLongA(window_, GWL_STYLE, static_cast<LONG>(style));
            Redraw();
            return TRUE;
        }
        case EM_GETMODIFY:
            return modified_ ? TRUE : FALSE;
        case EM_SETMODIFY:
            modified_ = wParam != FALSE;
            return 0;
        case EM_GETLINECOUNT:
            return static_cast<LRESULT>(Lines().LineCount());
        case EM_LINEFROMCHAR:
            return static_cast<LRESULT>(LineOfArgument(wParam));
        case EM_LINEINDEX: {
            // Takes a line number, unlike LineOfArgument, and -1 means the caret's line, not the
            // line where the selection starts.
            const size_t line =
                static_cast<int>(wParam) == -1 ? Lines().LineOf(text_.Caret()) : wParam;
            const EditLines layout = Lines();
            if (line >= layout.LineCount()) return -1;
            return static_cast<LRESULT>(layout.LineStart(line));
        }
        case EM_LINELENGTH:
            // wParam is a character offset here, not a line number.
            return static_cast<LRESULT>(Lines().LineLength(LineOfArgument(wParam)));
        case EM_GETLINE:
            return GetLine(wParam, lParam);
        case EM_GETFIRSTVISIBLELINE:
            return static_cast<LRESULT>(Multiline() ? firstLine_ : 0);
        case EM_SCROLLCARET:
            KeepCaretInView();
            Redraw();
            UpdateCaret();
            return TRUE;
        case WM_SETFONT: {
            // The base class must take the new font first, since LineHeightNow() measures with
            // font_. A caret keeps the height it was made with, so a focused field makes a new
            // one, hidden until ShowCaret.
            const LRESULT answer = Control::Handle(message, wParam, lParam);
            if (Focused()) {
                CreateCaret(window_, nullptr, 1, LineHeightNow());
                UpdateCaret();
                ShowCaret(window_);
            }
            return answer;
        }
        default:
            return Control::Handle(message, wParam, lParam);
    }
}

void Edit::PaintLine(HDC dc, const EditLines& layout, size_t line, int y,
                     bool showSelection) const {
    const size_t start = layout.LineStart(line);
    const size_t end = start + layout.LineLength(line);
    const std::string& text = text_.Text();
    const size_t selectedFrom = std::clamp(text_.SelectionStart(), start, end);
    const size_t selectedTo = std::clamp(text_.SelectionEnd(), start, end);
    const COLORREF ink = GetTextColor(dc);
    int x = kMargin - scrollX_;
    // Three pieces: before, inside and after the selection, which clamping keeps in order. A line
    // from 10 to 20 with 14 to 30 selected gives 10, 14, 20, 20; with 2 to 5 selected it gives 10,
    // 10, 10, 20, all drawn plain. Empty pieces are skipped.
    const size_t cuts[] = {start, selectedFrom, selectedTo, end};
    for (int piece = 0; piece < 3; ++piece) {
        if (cuts[piece + 1] <= cuts[piece]) continue;
        const std::string shown = Shown(text.substr(cuts[piece], cuts[piece + 1] - cuts[piece]));
        SIZE size{0, 0};
        GetTextExtentPoint32A(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
        const bool selected = piece == 1 && showSelection;
        if (selected) {
            RECT band{x, y, x + size.cx, y + LineHeight(dc)};
            FillWithColour(dc, band, COLOR_HIGHLIGHT);
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        }
        TextOutA(dc, x, y, shown.c_str(), static_cast<int>(shown.size()));
        SetTextColor(dc, ink);
        x += size.cx;
    }
}

void Edit::Paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    RECT client;
    GetClientRect(window_, &client);
    const bool greyed = !Enabled() || ReadOnly();
    FillRect(dc, &client, AskColours(dc, greyed ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT));
    // Comes after AskColours, because the parent may set a text colour there that a disabled field
    // must override.
    if (!Enabled()) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    HGDIOBJ font = SelectFont(dc);
    // Opaque text would paint its own background over the highlight band and the parent's brush.
    SetBkMode(dc, TRANSPARENT);
    const bool showSelection = Focused() || (Style() & ES_NOHIDESEL) != 0;
    const int height = LineHeight(dc);
    const EditLines layout = Lines();
    if (Multiline()) {
        const size_t rows = VisibleLines();
        // The test row <= rows draws one line more than fits whole, for the part of it that shows
        // at the bottom.
        for (size_t line = firstLine_, row = 0; line < layout.LineCount() && row <= rows;
             ++line, ++row)
            PaintLine(dc, layout, line, static_cast<int>(row) * height, showSelection);
    } else {
        PaintLine(dc, layout, 0, 1, showSelection);
    }
    SelectObject(dc, font);
    EndPaint(window_, &paint);
}

}  // namespace

LRESULT SystemEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlProcedure<Edit>(window, message, wParam, lParam);
}
