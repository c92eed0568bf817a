/*
 * Keeps rows of named folders and files, draws them itself and answers list-box messages about
 * them. Handle receives the messages: clicks and movement keys go through Click or MoveCaret,
 * which set the selection marks, caret and anchor and end in Changed, which scrolls, repaints and
 * then tells the parent. The wheel and the bar go to ScrollTo, which moves the view but not the
 * selection. A change in the number of rows must be followed by UpdateBar, since the bar's range
 * and visibility depend on it.
 */
#include "winsys/dialogs/FileList.h"

#include <algorithm>
#include <cstring>

#include "winsys/api/WinDialogs.h"
#include "winsys/controls/Control.h"

namespace {

constexpr int kWheelRows = 3;
constexpr int kMarkWidth = 20;

struct Row {
    FileDialogEntry entry;
    bool selected = false;
};

class FileList : public Control {
public:
    explicit FileList(HWND window) : Control(window) {}
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;
    void SetEntries(std::vector<FileDialogEntry> entries);
    std::vector<FileDialogEntry> Selected() const;

private:
    int Count() const { return static_cast<int>(rows_.size()); }
    // An index sent as -1 arrives as a huge unsigned number; the cast to int makes it negative
    // again, so the first test refuses it.
    bool Valid(WPARAM index) const {
        return static_cast<int>(index) >= 0 && static_cast<int>(index) < Count();
    }
    bool Extended() const { return (Style() & LBS_EXTENDEDSEL) != 0; }
    int RowHeight() const { return FontLineHeight(window_, font_) + 2; }
    RECT ItemsRect() const;
    int VisibleRows() const;
    int RowAt(int y) const;

    void Click(int row, WPARAM keys);
    void MoveCaret(int row, bool extend);
    void SelectOnly(int row);
    void SelectRange(int from, int to);
    void Changed();
    void KeepCaretInView();
    void ScrollTo(int top);
    void Scroll(WPARAM code);
    void UpdateBar();
    void DrawMark(HDC dc, const RECT& row, bool folder) const;
    void Paint();
    LRESULT CopyText(WPARAM index, LPARAM buffer) const;
    LRESULT SelectedItems(WPARAM capacity, LPARAM buffer) const;

    std::vector<Row> rows_;
    int top_ = 0;
    // Movement keys start from this row and it gets the focus frame; -1 means none, as after
    // SetEntries or a deletion.
    int caret_ = -1;
    int anchor_ = -1;
    HWND bar_ = nullptr;
};

RECT FileList::ItemsRect() const {
    RECT client;
    GetClientRect(window_, &client);
    if (bar_ != nullptr && IsWindowVisible(bar_)) client.right -= GetSystemMetrics(SM_CXVSCROLL);
    return client;
}

// Counts rows that fit whole: 100 pixels with rows of 18 give 5, though Paint also draws the cut
// sixth. The minimum of 1 keeps paging moving in a window lower than one row.
int FileList::VisibleRows() const {
    const RECT items = ItemsRect();
    return std::max(1, static_cast<int>(items.bottom - items.top) / RowHeight());
}

// With top_ at 5 and rows of 18 pixels, y = 40 gives 5 + 2 = row 7. Negative y is refused first,
// because division rounds toward zero and -5 would otherwise hit the top row.
int FileList::RowAt(int y) const {
    if (y < 0) return -1;
    const int row = top_ + y / RowHeight();
    return row < Count() ? row : -1;
}

// Old indices mean nothing for the new rows, so caret and anchor are dropped. The parent gets no
// LBN_SELCHANGE from here.
void FileList::SetEntries(std::vector<FileDialogEntry> entries) {
    rows_.clear();
    rows_.reserve(entries.size());
    for (FileDialogEntry& entry : entries) rows_.push_back({std::move(entry), false});
    top_ = 0;
    caret_ = anchor_ = -1;
    UpdateBar();
    Redraw();
}

std::vector<FileDialogEntry> FileList::Selected() const {
    std::vector<FileDialogEntry> selected;
    for (const Row& row : rows_)
        if (row.selected) selected.push_back(row.entry);
    return selected;
}

void FileList::SelectOnly(int row) {
    for (int i = 0; i < Count(); ++i) rows_[static_cast<size_t>(i)].selected = i == row;
}

// Rows outside the range are cleared, so a Shift range replaces earlier Ctrl picks. The ends come
// in either order: 6 and 2 select rows 2 to 6.
void FileList::SelectRange(int from, int to) {
    const int low = std::min(from, to), high = std::max(from, to);
    for (int i = 0; i < Count(); ++i)
        rows_[static_cast<size_t>(i)].selected = i >= low && i <= high;
}

void FileList::Changed() {
    KeepCaretInView();
    Redraw();
    Notify(LBN_SELCHANGE);
}

// Ctrl is tested before Shift, so it wins when both are down. A plain or Ctrl click moves the
// anchor; a Shift click leaves it, so the next Shift click spans from the same row. Without an
// anchor, Shift acts as a plain click.
void FileList::Click(int row, WPARAM keys) {
    if (row < 0) return;
    if (Extended() && (keys & MK_CONTROL)) {
        rows_[static_cast<size_t>(row)].selected = !rows_[static_cast<size_t>(row)].selected;
        anchor_ = row;
    } else if (Extended() && (keys & MK_SHIFT) && anchor_ >= 0) {
        SelectRange(anchor_, row);
    } else {
        SelectOnly(row);
        anchor_ = row;
    }
    caret_ = row;
    Changed();
}

void FileList::MoveCaret(int row, bool extend) {
    if (Count() == 0) return;
    // Callers may aim past either end: with no caret (-1), Up asks for -2 and Down for 0, and both
    // land on row 0. The empty list has returned already, as std::clamp needs a valid range.
    caret_ = std::clamp(row, 0, Count() - 1);
    if (extend && Extended() && anchor_ >= 0) {
        SelectRange(anchor_, caret_);
    } else {
        SelectOnly(caret_);
        anchor_ = caret_;
    }
    Changed();
}

void FileList::KeepCaretInView() {
    if (caret_ < top_) ScrollTo(caret_);
    // Scrolls just far enough to make the caret the last whole row: caret 9 with 5 visible gives
    // top 5, showing rows 5 to 9.
    if (caret_ >= top_ + VisibleRows()) ScrollTo(caret_ - VisibleRows() + 1);
}

// The last allowed top leaves a full page: 20 rows with 5 visible stop at 15, and a list that fits
// stays at 0. Callers can therefore pass -1 or Count() without checks.
void FileList::ScrollTo(int top) {
    const int last = std::max(0, Count() - VisibleRows());
    top = std::clamp(top, 0, last);
    if (top == top_) return;
    top_ = top;
    UpdateBar();
    Redraw();
}

void FileList::Scroll(WPARAM code) {
    const int page = VisibleRows();
    switch (LOWORD(code)) {
        case SB_LINEUP:
            return ScrollTo(top_ - 1);
        case SB_LINEDOWN:
            return ScrollTo(top_ + 1);
        case SB_PAGEUP:
            return ScrollTo(top_ - page);
        case SB_PAGEDOWN:
            return ScrollTo(top_ + page);
        case SB_TOP:
            return ScrollTo(0);
        case SB_BOTTOM:
            return ScrollTo(Count());
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            // The position is read from the bar because the message carries only its low 16 bits,
            // too few for a very long list.
            SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
            GetScrollInfo(bar_, SB_CTL, &info);
            return ScrollTo(info.nTrackPos);
        }
        default:
            return;
    }
}

// The bar shows only while the rows do not all fit.
void FileList::UpdateBar() {
    if (bar_ == nullptr) return;
    RECT client;
    GetClientRect(window_, &client);
    const bool needed = Count() > std::max(1, static_cast<int>(client.bottom) / RowHeight());
    const int width = GetSystemMetrics(SM_CXVSCROLL);
    MoveWindow(bar_, client.right - width, 0, width, client.bottom, FALSE);
    ShowWindow(bar_, needed ? SW_SHOWNA : SW_HIDE);
    // A bar's furthest position is its maximum - page + 1. With 20 rows and 5 visible that is 19 -
    // 5 + 1 = 15, the same limit as in ScrollTo.
    SCROLLINFO info{sizeof info,
                    SIF_RANGE | SIF_PAGE | SIF_POS,
                    0,
                    std::max(0, Count() - 1),
                    static_cast<UINT>(VisibleRows()),
                    top_,
                    0};
    SetScrollInfo(bar_, SB_CTL, &info, TRUE);
}

// A folder is a yellow folder with a tab, a file a white page.
void FileList::DrawMark(HDC dc, const RECT& row, bool folder) const {
    const int middle = (row.top + row.bottom) / 2;
    RECT mark{row.left + 4, middle - 5, row.left + 16, middle + 5};
    if (folder) {
        HBRUSH fill = CreateSolidBrush(RGB(0xE8, 0xC8, 0x50));
        FillRect(dc, &mark, fill);
        RECT tab{mark.left, mark.top - 2, mark.left + 5, mark.top};
        FillRect(dc, &tab, fill);
        // This brush was created here and must be deleted, after both fills; those from
        // GetSysColorBrush belong to the system and must not be.
        DeleteObject(ToGdiObject(fill));
        FrameRect(dc, &mark, GetSysColorBrush(COLOR_BTNSHADOW));
        return;
    }
    mark.left += 2;
    mark.right -= 1;
    mark.top -= 1;
    FillWithColour(dc, mark, COLOR_WINDOW);
    FrameRect(dc, &mark, GetSysColorBrush(COLOR_BTNSHADOW));
}

void FileList::Paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    const RECT items = ItemsRect();
    FillRect(dc, &items, AskColours(dc, WM_CTLCOLORLISTBOX));
    HGDIOBJ font = SelectFont(dc);
    SetBkMode(dc, TRANSPARENT);
    const int height = RowHeight();
    for (int i = top_, y = 0; i < Count() && y < items.bottom; ++i, y += height) {
        const Row& row = rows_[static_cast<size_t>(i)];
        const RECT rect{items.left, y, items.right, y + height};
        RECT label{rect.left + kMarkWidth, rect.top, rect.right - 2, rect.bottom};
        if (row.selected) FillWithColour(dc, rect, COLOR_HIGHLIGHT);
        DrawMark(dc, rect, row.entry.isFolder);
        SetTextColor(dc, GetSysColor(row.selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        // DT_NOPREFIX draws an ampersand in a name as it is, instead of underlining the letter
        // after it.
        DrawTextA(dc, row.entry.name.c_str(), static_cast<int>(row.entry.name.size()), &label,
                  DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (i == caret_ && Focused()) DrawFocusRect(dc, &rect);
    }
    SelectObject(dc, font);
    EndPaint(window_, &paint);
}

// The copy includes the terminating zero but the result does not count it, so the buffer needs one
// byte more than LB_GETTEXTLEN reports.
LRESULT FileList::CopyText(WPARAM index, LPARAM buffer) const {
    if (!Valid(index) || buffer == 0) return LB_ERR;
    const std::string& name = rows_[index].entry.name;
    std::memcpy(reinterpret_cast<char*>(buffer), name.c_str(), name.size() + 1);
    return static_cast<LRESULT>(name.size());
}

// Indices go out in ascending order up to the capacity: rows 2, 5 and 9 with room for two give 2
// and 5, and the result 2. A null buffer gives 0.
LRESULT FileList::SelectedItems(WPARAM capacity, LPARAM buffer) const {
    auto* out = reinterpret_cast<int*>(buffer);
    size_t written = 0;
    for (size_t i = 0; i < rows_.size() && written < capacity && out != nullptr; ++i)
        if (rows_[i].selected) out[written++] = static_cast<int>(i);
    return static_cast<LRESULT>(written);
}

LRESULT FileList::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            bar_ = CreateWindowExA(0, "SCROLLBAR", nullptr, WS_CHILD | SBS_VERT, 0, 0, 0, 0,
                                   window_, nullptr, nullptr, nullptr);
            UpdateBar();
            return 0;
        case WM_SIZE:
            UpdateBar();
            return 0;
        case WM_PAINT:
            Paint();
            return 0;
        case WM_GETDLGCODE:
            // Without this the dialog manager would use the arrow keys to move the focus between
            // controls.
            return DLGC_WANTARROWS;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            Redraw();
            return 0;
        case WM_LBUTTONDOWN:
            SetFocus(window_);
            Click(RowAt(static_cast<short>(HIWORD(lParam))), wParam);
            return 0;
        case WM_LBUTTONDBLCLK: {
            const int row = RowAt(static_cast<short>(HIWORD(lParam)));
            // Keys are passed as 0, so a double click selects this row alone even with Ctrl or
            // Shift down.
            Click(row, 0);
            if (row >= 0 && IsWindow(window_)) Notify(LBN_DBLCLK);
            return 0;
        }
        case WM_MOUSEWHEEL:
            ScrollTo(top_ + (static_cast<short>(HIWORD(wParam)) > 0 ? -kWheelRows : kWheelRows));
            return 0;
        case WM_VSCROLL:
            Scroll(wParam);
            return 0;
        case WM_KEYDOWN: {
            const bool shift = GetKeyState(VK_SHIFT) < 0;
            // One row less than a page keeps a row in view: with 5 visible and top 0, Page Down
            // from row 4 goes to 8 and the top becomes 4.
            const int page = std::max(1, VisibleRows() - 1);
            switch (wParam) {
                case VK_UP:
                    MoveCaret(caret_ - 1, shift);
                    return 0;
                case VK_DOWN:
                    MoveCaret(caret_ + 1, shift);
                    return 0;
                case VK_PRIOR:
                    MoveCaret(caret_ - page, shift);
                    return 0;
                case VK_NEXT:
                    MoveCaret(caret_ + page, shift);
                    return 0;
                case VK_HOME:
                    MoveCaret(0, shift);
                    return 0;
                case VK_END:
                    MoveCaret(Count() - 1, shift);
                    return 0;
                default:
                    return Control::Handle(message, wParam, lParam);
            }
        }
        case LB_GETCOUNT:
            return Count();
        case LB_GETTEXT:
            return CopyText(wParam, lParam);
        case LB_GETTEXTLEN:
            return Valid(wParam) ? static_cast<LRESULT>(rows_[wParam].entry.name.size()) : LB_ERR;
        case LB_GETITEMDATA:
            return Valid(wParam) ? static_cast<LRESULT>(rows_[wParam].entry.isFolder) : LB_ERR;
        case LB_GETSEL:
            return Valid(wParam) ? static_cast<LRESULT>(rows_[wParam].selected) : LB_ERR;
        case LB_SETSEL:
            if (lParam != -1 && !Valid(static_cast<WPARAM>(lParam))) return LB_ERR;
            // An lParam of -1 addresses every row. Caret and anchor stay where they are, and the
            // parent is not notified.
            for (int i = 0; i < Count(); ++i)
                if (lParam == -1 || lParam == i) rows_[static_cast<size_t>(i)].selected = wParam;
            Redraw();
            return 0;
        case LB_GETSELCOUNT:
            return std::count_if(rows_.begin(), rows_.end(),
                                 [](const Row& r) { return r.selected; });
        case LB_GETSELITEMS:
            return SelectedItems(wParam, lParam);
        case LB_GETITEMRECT: {
            if (!Valid(wParam) || lParam == 0) return LB_ERR;
            const RECT items = ItemsRect();
            const int y = (static_cast<int>(wParam) - top_) * RowHeight();
            *reinterpret_cast<RECT*>(lParam) = {items.left, y, items.right, y + RowHeight()};
            return 0;
        }
        case LB_ADDSTRING:
            rows_.push_back({{reinterpret_cast<const char*>(lParam), false}, false});
            UpdateBar();
            Redraw();
            return Count() - 1;
        case LB_DELETESTRING:
            if (!Valid(wParam)) return LB_ERR;
            rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(wParam));
            // Rows after the erased one move down by one index, so a kept caret or anchor could
            // name another row or none.
            caret_ = anchor_ = -1;
            UpdateBar();
            Redraw();
            return Count();
        case LB_RESETCONTENT:
            SetEntries({});
            return 0;
        default:
            return Control::Handle(message, wParam, lParam);
    }
}

// The class name is checked first, because the same slot in another kind of window may hold
// anything. The slot is read as a Control pointer and then cast down, so it must have been stored
// as that type.
FileList* ListOf(HWND window) {
    char name[sizeof kFileListClass];
    if (GetClassNameA(window, name, sizeof name) == 0 ||
        (std::strcmp(name, kFileListClass) != 0 && std::strcmp(name, kListBoxClass) != 0))
        return nullptr;
    return static_cast<FileList*>(reinterpret_cast<Control*>(GetWindowLongPtrA(window, 0)));
}

}  // namespace

LRESULT FileListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlProcedure<FileList>(window, message, wParam, lParam);
}

void SetFileListEntries(HWND list, std::vector<FileDialogEntry> entries) {
    if (FileList* found = ListOf(list)) found->SetEntries(std::move(entries));
}

// An empty result means either that nothing is selected or that the window is not such a list.
std::vector<FileDialogEntry> SelectedFileListEntries(HWND list) {
    FileList* found = ListOf(list);
    return found != nullptr ? found->Selected() : std::vector<FileDialogEntry>{};
}
