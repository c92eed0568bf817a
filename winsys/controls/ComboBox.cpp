/*
 * Keeps a list of items with one selection, shows the selection in a field and, while dropped, the
 * items in a popup window made for that time. Drop runs a nested message loop in which
 * TrackMessage moves a highlight apart from the selection; only after a choice does Drop make the
 * highlighted item the selection and notify the parent. Editable boxes have an EDIT child as their
 * field, which takes the focus and the text messages. The two helper windows hold no state: the
 * list finds its box through its user data, the field through its parent. WM_CREATE sets the
 * heights that the rest of the code relies on.
 */
#include "winsys/controls/ComboBox.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "winsys/controls/TrackingLoop.h"

namespace {

constexpr char kListClass[] = "ComboLBox";
// What the field is higher than its item. SetHeight adds it and CB_GETITEMHEIGHT takes it off
// again; the 3 and 6 pixels in PlaceEdit correspond to it.
constexpr int kFieldPadding = 6;
// Used when the height given at creation leaves no room for even one item below the field.
constexpr int kDefaultVisibleItems = 8;
constexpr int kWheelLines = 3;
constexpr int kEditId = 1001;

// A box that holds strings fills text on insertion, and data waits for CB_SETITEMDATA; otherwise
// the inserted value itself becomes data and text stays empty. The height is kept per item even
// when all are alike, so that the list code can simply add them up.
struct ComboItem {
    std::string text;
    ULONG_PTR data = 0;
    int height = 0;
};

class ComboBox : public Control {
public:
    explicit ComboBox(HWND window) : Control(window) {}
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PaintList(HWND list);
    void ScrollList(WPARAM wParam);
    // ComboEditProc passes on through this whatever it does not divert.
    WNDPROC EditProcedure() const { return editProc_; }

private:
    bool OwnerDrawn() const {
        return (Style() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
    }
    bool Variable() const { return (Style() & CBS_OWNERDRAWVARIABLE) != 0; }
    // Decides whether the lParam of the insert and find messages is a pointer to text or a bare
    // value. An owner-drawn box holds strings only with CBS_HASSTRINGS.
    bool HoldsStrings() const { return !OwnerDrawn() || (Style() & CBS_HASSTRINGS) != 0; }
    // CBS_DROPDOWNLIST is 3, both type bits, and so serves as the mask: of the types 1, 2 and 3
    // only CBS_DROPDOWN, 2, passes.
    bool Editable() const { return (Style() & CBS_DROPDOWNLIST) == CBS_DROPDOWN; }
    int Count() const { return static_cast<int>(items_.size()); }
    bool Valid(WPARAM index) const {
        return static_cast<int>(index) >= 0 && static_cast<int>(index) < Count();
    }

    void Create(const CREATESTRUCTA& create);
    void CreateEdit();
    void PlaceEdit() const;
    void EditNotified(WORD code);
    LRESULT ShownText(UINT message, WPARAM wParam, LPARAM lParam);
    int Measure(int index, ULONG_PTR data);
    LRESULT Insert(int index, LPARAM value);
    LRESULT Find(WPARAM start, LPARAM value, bool exact) const;
    LRESULT CopyText(WPARAM index, LPARAM buffer) const;
    LRESULT SetHeight(WPARAM index, LPARAM height);
    void SetSelection(int index, bool notify);
    void Reselect(int step, bool toEnd);

    void Drop();
    Tracked TrackMessage(const MSG& message, bool& chosen);
    void MoveHot(int index);
    void KeepHotInView();
    int ItemAtListPoint(POINT client) const;
    int ListItemsHeight() const;
    int VisibleFrom(int top) const;
    void UpdateListScrollBar() const;
    RECT ButtonRect() const;
    void DrawItem(HDC dc, int index, const RECT& rect, UINT state) const;
    void Paint();

    std::vector<ComboItem> items_;
    // Either -1 or the index of an item. Insertions and deletions before the item shift it, so it
    // stays with the same item.
    int selected_ = -1;
    bool extendedUI_ = false;
    int itemHeight_ = 0;   // list items of fixed height
    int fieldHeight_ = 0;  // the selection field
    int listHeight_ = 0;   // room for the items of the open list
    HWND list_ = nullptr;
    HWND listBar_ = nullptr;
    HWND edit_ = nullptr;  // the field of a drop-down combo box
    WNDPROC editProc_ = nullptr;
    bool settingEdit_ = false;  // the box itself puts a text into the field
    // Apart from selected_ so that closing the list without a choice leaves the selection as it
    // was.
    int hot_ = -1;              // the item the open list shows selected
    int top_ = 0;               // the first item the open list shows
    // Set by CB_SHOWDROPDOWN while Drop is running its loop; the loop ends on it, so that Drop
    // alone destroys the list.
    bool closeRequested_ = false;
};

// Asks the parent for a height: index -1 stands for the field, 0 for the items of a fixed-height
// box. The font's line height is filled in beforehand and stands if the parent does not answer.
// The result is at least 1, so each item takes up some space in the list.
int ComboBox::Measure(int index, ULONG_PTR data) {
    MEASUREITEMSTRUCT measure{ODT_COMBOBOX,
                              Id(),
                              static_cast<UINT>(index),
                              0,
                              static_cast<UINT>(FontLineHeight(window_, font_)),
                              data};
    RECT rect;
    GetWindowRect(window_, &rect);
    measure.itemWidth = static_cast<UINT>(rect.right - rect.left);
    SendMessageA(Parent(), WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
    return std::max(1, static_cast<int>(measure.itemHeight));
}

// The window shrinks to its field; what the creation gave below it is the list's room.
void ComboBox::Create(const CREATESTRUCTA& create) {
    itemHeight_ = FontLineHeight(window_, font_) + 2;
    int field = itemHeight_;
    if (OwnerDrawn()) {
        field = Measure(-1, 0);
        // A box with fixed heights asks once here; one with variable heights asks for each item in
        // Insert.
        if (!Variable()) itemHeight_ = Measure(0, 0);
    }
    fieldHeight_ = field + kFieldPadding;
    // With items 18 high the field is 18 + 6 = 24, so a creation height of 150 leaves 126, room
    // for seven items. A height of 24 leaves nothing, and the default of 8 * 18 = 144 applies.
    listHeight_ = create.cy - fieldHeight_;
    if (listHeight_ < itemHeight_) listHeight_ = kDefaultVisibleItems * itemHeight_;
    // fieldHeight_ has to be set by now: the WM_WINDOWPOSCHANGING this causes compares the height
    // with it and would otherwise take the difference for list room.
    SetWindowPos(window_, nullptr, 0, 0, create.cx, fieldHeight_,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Comes after the resizing because the field is placed by the button, whose position depends
    // on the client area.
    if (Editable()) CreateEdit();
}

ComboBox* ComboOfWindow(HWND combo);

// The field hands the keys that open the list to its box, as the box would take them.
LRESULT ComboEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND combo = GetParent(edit);
    // Plain Down goes to the box as well, which opens the list with the extended interface and
    // otherwise steps the selection. Plain Up stays with the field.
    const bool opens = (message == WM_KEYDOWN && (wParam == VK_F4 || wParam == VK_DOWN)) ||
                       (message == WM_SYSKEYDOWN && (wParam == VK_DOWN || wParam == VK_UP));
    if (opens) return SendMessageA(combo, message, wParam, lParam);
    ComboBox* box = ComboOfWindow(combo);
    auto procedure = box != nullptr ? box->EditProcedure() : nullptr;
    return procedure != nullptr ? CallWindowProcA(procedure, edit, message, wParam, lParam)
                                : DefWindowProcA(edit, message, wParam, lParam);
}

void ComboBox::CreateEdit() {
    edit_ =
        CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 0, 0, window_,
                        reinterpret_cast<HMENU>(static_cast<uintptr_t>(kEditId)), nullptr, nullptr);
    if (edit_ == nullptr) return;
    // Puts ComboEditProc in front of the EDIT class's own procedure, which is kept so that
    // ordinary typing still reaches it.
    editProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ComboEditProc)));
    PlaceEdit();
}

// Inside the sunken edge, left of the button.
void ComboBox::PlaceEdit() const {
    if (edit_ == nullptr) return;
    const RECT button = ButtonRect();
    // From x = 3 this width ends one pixel before the button. Both sizes stop at 0 when the box is
    // too small for a field.
    MoveWindow(edit_, 3, 3, std::max(0, static_cast<int>(button.left) - 4),
               std::max(0, fieldHeight_ - 6), FALSE);
}

// Passes the field's notifications on as the box's own, so that the parent deals with one control.
// Changes the box makes itself are left out, or selecting an item would look like typing.
void ComboBox::EditNotified(WORD code) {
    switch (code) {
        case EN_SETFOCUS:
            return Notify(CBN_SETFOCUS);
        case EN_KILLFOCUS:
            return Notify(CBN_KILLFOCUS);
        case EN_UPDATE:
            if (!settingEdit_) Notify(CBN_EDITUPDATE);
            return;
        case EN_CHANGE:
            if (!settingEdit_) Notify(CBN_EDITCHANGE);
            return;
        default:
            return;
    }
}

// Answers the index at which the item went in, or CB_ERR for a bad index or a null string; index
// -1 means the end.
LRESULT ComboBox::Insert(int index, LPARAM value) {
    if (index < -1 || index > Count()) return CB_ERR;
    ComboItem item;
    if (HoldsStrings()) {
        if (value == 0) return CB_ERR;
        item.text = reinterpret_cast<LPCSTR>(value);
    } else {
        item.data = static_cast<ULONG_PTR>(value);
    }
    if (index == -1) index = Count();
    // In a sorted box the new string goes after those that are equal or lower without regard to
    // case: added to "Alpha" and "beta", "Beta" lands at 2. The scan stops at the first greater
    // item, so it counts on the earlier ones being in order.
    if (index == Count() && (Style() & CBS_SORT) != 0 && HoldsStrings()) {
        index = 0;
        while (index < Count() &&
               strcasecmp(items_[static_cast<size_t>(index)].text.c_str(), item.text.c_str()) <= 0)
            ++index;
    }
    // The parent is asked before the item is in the list, and gets the inserted value itself as
    // item data.
    item.height = Variable() ? Measure(index, static_cast<ULONG_PTR>(value)) : itemHeight_;
    items_.insert(items_.begin() + index, item);
    // With item 2 selected, an insertion at 1 makes it item 3. No selection, -1, stays as it is.
    if (selected_ >= index) ++selected_;
    return index;
}

// Strings by case-insensitive prefix (whole, when exact), data by value; the search starts
// after the given item and wraps around.
LRESULT ComboBox::Find(WPARAM start, LPARAM value, bool exact) const {
    if (Count() == 0 || (HoldsStrings() && value == 0)) return CB_ERR;
    // The given item is looked at last. With three items and start 2, first is 3 and the order is
    // 0, 1, 2; an invalid start such as -1 also begins at 0.
    const int first = Valid(start) ? static_cast<int>(start) + 1 : 0;
    for (int step = 0; step < Count(); ++step) {
        const ComboItem& item = items_[static_cast<size_t>((first + step) % Count())];
        bool found = false;
        if (!HoldsStrings()) {
            found = item.data == static_cast<ULONG_PTR>(value);
        } else {
            const char* wanted = reinterpret_cast<LPCSTR>(value);
            const size_t length = std::strlen(wanted);
            // An empty prefix has length 0 and so matches the first item looked at.
            found = exact ? strcasecmp(item.text.c_str(), wanted) == 0
                          : strncasecmp(item.text.c_str(), wanted, length) == 0;
        }
        if (found) return (first + step) % Count();
    }
    return CB_ERR;
}

// The message carries no buffer size, so the caller must provide room for the text and its
// terminating zero; CB_GETLBTEXTLEN answers the length without the zero. A box without strings
// copies the item's data value instead.
LRESULT ComboBox::CopyText(WPARAM index, LPARAM buffer) const {
    if (!Valid(index) || buffer == 0) return CB_ERR;
    const ComboItem& item = items_[index];
    if (!HoldsStrings()) {
        std::memcpy(reinterpret_cast<void*>(buffer), &item.data, sizeof item.data);
        return sizeof item.data;
    }
    std::memcpy(reinterpret_cast<char*>(buffer), item.text.c_str(), item.text.size() + 1);
    return static_cast<LRESULT>(item.text.size());
}

// Index -1 sets the field. In a box with variable heights the index names one item; in any other
// it is ignored and all items change together. Heights outside 1 to 255 are refused.
LRESULT ComboBox::SetHeight(WPARAM index, LPARAM height) {
    if (height <= 0 || height > 255) return CB_ERR;
    if (static_cast<int>(index) == -1) {
        // Set before SetWindowPos, so that the WM_WINDOWPOSCHANGING handler accepts the new height
        // as the field's.
        fieldHeight_ = static_cast<int>(height) + kFieldPadding;
        RECT rect;
        GetWindowRect(window_, &rect);
        SetWindowPos(window_, nullptr, 0, 0, rect.right - rect.left, fieldHeight_,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return CB_OKAY;
    }
    if (Variable()) {
        if (!Valid(index)) return CB_ERR;
        items_[index].height = static_cast<int>(height);
        return CB_OKAY;
    }
    itemHeight_ = static_cast<int>(height);
    for (ComboItem& item : items_) item.height = itemHeight_;
    return CB_OKAY;
}

// An index out of range clears the selection. Choosing the item already selected does nothing, not
// even with notify, so CBN_SELCHANGE stands for a real change.
void ComboBox::SetSelection(int index, bool notify) {
    if (index < -1 || index >= Count()) index = -1;
    if (index == selected_) return;
    selected_ = index;
    // Clearing the selection leaves the field's text alone. The flag is up only during the call,
    // while the EDIT control reports the new text.
    if (edit_ != nullptr && index >= 0) {
        settingEdit_ = true;
        SetWindowTextA(edit_, items_[static_cast<size_t>(index)].text.c_str());
        settingEdit_ = false;
    }
    Redraw();
    if (notify) Notify(CBN_SELCHANGE);
}

// With toEnd only the sign of step counts: negative goes to the first item, positive to the last.
// Otherwise the selection moves by step and stops at the ends without wrapping; from no selection
// either arrow picks item 0.
void ComboBox::Reselect(int step, bool toEnd) {
    if (Count() == 0) return;
    int index = toEnd ? (step < 0 ? 0 : Count() - 1) : std::clamp(selected_ + step, 0, Count() - 1);
    if (selected_ < 0 && !toEnd) index = 0;
    SetSelection(index, true);
}

RECT ComboBox::ButtonRect() const {
    RECT client;
    GetClientRect(window_, &client);
    InflateRect(&client, -2, -2);
    // In a box narrower than a scroll bar the button takes the whole inside and does not stick out
    // on the left.
    client.left = std::max(client.left, client.right - GetSystemMetrics(SM_CXVSCROLL));
    return client;
}

// As many whole items as the room takes, from the first.
int ComboBox::ListItemsHeight() const {
    int height = 0;
    for (const ComboItem& item : items_) {
        // The test for height > 0 lets the first item in even if it is higher than the room. With
        // a room of 100 and items of 18 five fit, 90 high.
        if (height + item.height > listHeight_ && height > 0) break;
        height += item.height;
    }
    // An empty list still opens one item high.
    return std::max(height, itemHeight_);
}

// How many items fit in the list from the given one.
int ComboBox::VisibleFrom(int top) const {
    int used = 0;
    int count = 0;
    for (int i = std::max(top, 0); i < Count(); ++i) {
        used += items_[static_cast<size_t>(i)].height;
        if (used > listHeight_ && count > 0) break;
        ++count;
    }
    return count;
}

// Adds up heights from the top item, as PaintList lays them out. Answers -1 above the list and
// below the last item; the horizontal position is for the caller to check.
int ComboBox::ItemAtListPoint(POINT client) const {
    if (client.y < 0) return -1;
    int y = 0;
    for (int i = top_; i < Count(); ++i) {
        y += items_[static_cast<size_t>(i)].height;
        if (client.y < y) return i;
    }
    return -1;
}

// With the range 0 to Count() - 1 and the visible count as page, the thumb stops at Count() -
// page: ten items with five visible stop at 9 - 5 + 1 = 5, the same limit ScrollList uses.
void ComboBox::UpdateListScrollBar() const {
    if (listBar_ == nullptr) return;
    SCROLLINFO info{sizeof info,
                    SIF_RANGE | SIF_PAGE | SIF_POS,
                    0,
                    Count() - 1,
                    static_cast<UINT>(VisibleFrom(top_)),
                    top_,
                    0};
    SetScrollInfo(listBar_, SB_CTL, &info, TRUE);
}

// Going up, the highlighted item becomes the top one at once. Going down, the top advances one
// item at a time, because with variable heights each step can change how many fit; it stops at the
// highlighted item at the latest.
void ComboBox::KeepHotInView() {
    if (hot_ < 0) return;
    if (hot_ < top_) top_ = hot_;
    while (hot_ >= top_ + VisibleFrom(top_) && top_ < hot_) ++top_;
    UpdateListScrollBar();
}

// Clamping also handles the start without a highlight: Down goes from -1 to 0, and Up asks for -2
// and gets 0 too.
void ComboBox::MoveHot(int index) {
    if (Count() == 0) return;
    hot_ = std::clamp(index, 0, Count() - 1);
    KeepHotInView();
    InvalidateRect(list_, nullptr, TRUE);
    UpdateWindow(list_);
}

// Moves only the view; the highlight stays on its item, even out of sight. Serves both the scroll
// bar's messages and the mouse wheel.
void ComboBox::ScrollList(WPARAM wParam) {
    const int page = std::max(1, VisibleFrom(top_));
    const int last = std::max(0, Count() - page);
    switch (LOWORD(wParam)) {
        case SB_LINEUP:
            top_ -= 1;
            break;
        case SB_LINEDOWN:
            top_ += 1;
            break;
        case SB_PAGEUP:
            top_ -= page;
            break;
        case SB_PAGEDOWN:
            top_ += page;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            // The position is asked of the bar because the message itself carries only 16 bits of
            // it.
            SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
            GetScrollInfo(listBar_, SB_CTL, &info);
            top_ = info.nTrackPos;
            break;
        }
        case SB_TOP:
            top_ = 0;
            break;
        case SB_BOTTOM:
            top_ = last;
            break;
        default:
            return;
    }
    top_ = std::clamp(top_, 0, last);
    UpdateListScrollBar();
    InvalidateRect(list_, nullptr, TRUE);
    UpdateWindow(list_);
}

void ComboBox::Drop() {
    // A list that is already open is not opened again, so messages handled inside the loop cannot
    // start a second one.
    if (list_ != nullptr || !Enabled()) return;
    // Sent before anything is measured, so that a parent may fill the list in its handler. It may
    // also destroy the box, hence the check that follows.
    Notify(CBN_DROPDOWN);
    if (!IsWindow(window_)) return;
    RECT field;
    GetWindowRect(window_, &field);
    const int height = ListItemsHeight() + 2;
    // Opens below the field unless that runs off the screen and there is room above. On a screen
    // 600 high, with the field from 556 to 580 and a list of 92, the end would be 672, so the list
    // goes to 464. If it fits neither way it stays below.
    int y = field.bottom;
    if (y + height > GetSystemMetrics(SM_CYSCREEN) && field.top - height >= 0)
        y = field.top - height;
    hot_ = selected_;
    top_ = 0;
    closeRequested_ = false;
    list_ = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kListClass, nullptr,
                            WS_POPUP | WS_BORDER, field.left, y, field.right - field.left, height,
                            window_, nullptr, nullptr, nullptr);
    if (list_ == nullptr) return;
    // ComboListProc finds the box by this, so it has to be in place before the list is shown and
    // painted.
    SetWindowLongPtrA(list_, GWLP_USERDATA, reinterpret_cast<LPARAM>(window_));
    if (VisibleFrom(0) < Count()) {
        RECT client;
        GetClientRect(list_, &client);
        const int width = GetSystemMetrics(SM_CXVSCROLL);
        listBar_ = CreateWindowExA(0, "SCROLLBAR", nullptr, WS_CHILD | WS_VISIBLE | SBS_VERT,
                                   client.right - width, 0, width, client.bottom, list_, nullptr,
                                   nullptr, nullptr);
    }
    KeepHotInView();
    UpdateListScrollBar();
    // Shown without activation, so the box's own top-level window stays active.
    ShowWindow(list_, SW_SHOWNOACTIVATE);
    UpdateWindow(list_);
    Redraw();
    // Gives the list the mouse wherever it is pressed, so that a press outside can close it.
    SetCapture(list_);

    bool chosen = false;
    // Drop stays in this loop until the list is to close. Handlers run meanwhile may destroy the
    // box or the list, so both are checked before each message is looked at.
    RunTrackingLoop(-1, [&](const MSG& message) {
        if (!IsWindow(window_) || !IsWindow(list_)) return Tracked::Done;
        const Tracked answer = TrackMessage(message, chosen);
        return closeRequested_ ? Tracked::Done : answer;
    });
    // Enter or Tab without a highlighted item counts as a cancel.
    chosen = chosen && hot_ >= 0 && IsWindow(window_);
    Notify(chosen ? CBN_SELENDOK : CBN_SELENDCANCEL);
    // The object outlives its window until this message ends; the list never does.
    if (GetCapture() == list_) ReleaseCapture();
    DestroyWindow(list_);
    // Cleared before the repaint and CBN_CLOSEUP, so that the button is drawn raised and
    // CB_GETDROPPEDSTATE answers FALSE in the parent's handler.
    list_ = nullptr;
    listBar_ = nullptr;
    Redraw();
    Notify(CBN_CLOSEUP);
    // The selection changes last: the parent gets CBN_SELENDOK, CBN_CLOSEUP and then
    // CBN_SELCHANGE, the last one only if another item was chosen.
    if (chosen && IsWindow(window_)) SetSelection(hot_, true);
}

// Decides on one message while the list is open. It works from the screen position in the message,
// so it does not matter which window the message was for. chosen is set only where the user
// accepts the highlight; Done without it is a cancel.
Tracked ComboBox::TrackMessage(const MSG& message, bool& chosen) {
    POINT inList = message.pt;
    ScreenToClient(list_, &inList);
    RECT listClient;
    GetClientRect(list_, &listClient);
    RECT barRect{};
    if (listBar_ != nullptr) {
        GetWindowRect(listBar_, &barRect);
        MapWindowPoints(nullptr, list_, reinterpret_cast<POINT*>(&barRect), 2);
    }
    const bool onBar = listBar_ != nullptr && PtInRect(&barRect, inList);
    const bool onItems = PtInRect(&listClient, inList) && !onBar;
    switch (message.message) {
        case WM_MOUSEMOVE:
            if (onItems) {
                const int item = ItemAtListPoint(inList);
                if (item >= 0 && item != hot_) MoveHot(item);
            }
            return Tracked::Taken;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            if (onBar) {
                // The list gives up the capture for the press, so that the scroll bar can follow
                // the mouse itself, and takes it back afterwards if it still exists.
                ReleaseCapture();
                POINT inBar = message.pt;
                ScreenToClient(listBar_, &inBar);
                SendMessageA(listBar_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inBar.x, inBar.y));
                if (IsWindow(list_)) SetCapture(list_);
                return Tracked::Taken;
            }
            // A press on an item does not choose yet; the release does, and the pointer may move
            // to another item before that.
            if (onItems) return Tracked::Taken;
            return Tracked::Done;  // on the field or anywhere else: the list closes unchosen
        }
        case WM_LBUTTONUP:
            // The release of the click that opened the list falls on the field, so it must not
            // close the list.
            if (!onItems || ItemAtListPoint(inList) < 0) return Tracked::Taken;
            hot_ = ItemAtListPoint(inList);
            chosen = true;
            return Tracked::Done;
        case WM_MOUSEWHEEL:
            // Each wheel message scrolls three lines; only the sign of the rotation counts.
            for (int i = 0; i < kWheelLines; ++i)
                ScrollList(static_cast<short>(HIWORD(message.wParam)) > 0 ? SB_LINEUP
                                                                          : SB_LINEDOWN);
            return Tracked::Taken;
        case WM_KEYDOWN:
            switch (message.wParam) {
                case VK_UP:
                    MoveHot(hot_ - 1);
                    return Tracked::Taken;
                case VK_DOWN:
                    MoveHot(hot_ + 1);
                    return Tracked::Taken;
                case VK_PRIOR:
                    // A page moves one item less than is visible, so that one stays in sight as an
                    // anchor: with five visible it moves by four, and by at least one.
                    MoveHot(hot_ - std::max(1, VisibleFrom(top_) - 1));
                    return Tracked::Taken;
                case VK_NEXT:
                    MoveHot(hot_ + std::max(1, VisibleFrom(top_) - 1));
                    return Tracked::Taken;
                case VK_HOME:
                    MoveHot(0);
                    return Tracked::Taken;
                case VK_END:
                    MoveHot(Count() - 1);
                    return Tracked::Taken;
                case VK_RETURN:
                case VK_F4:
                case VK_TAB:
                    chosen = true;
                    return Tracked::Done;
                case VK_ESCAPE:
                    return Tracked::Done;
                default:
                    return Tracked::Taken;
            }
        case WM_SYSKEYDOWN:
            if (message.wParam == VK_UP || message.wParam == VK_DOWN) {
                chosen = true;
                return Tracked::Done;
            }
            return Tracked::Taken;
        // Taken so that typing, key releases and right clicks do not act on the field or another
        // window while the list is open.
        case WM_CHAR:
        case WM_SYSCHAR:
        case WM_KEYUP:
        case WM_SYSKEYUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
            return Tracked::Taken;
        default:
            return Tracked::Passed;
    }
}

// Draws an item for both the field and the list. Index -1 is a field without a selection; an
// owner-drawing parent then gets an itemID of all ones and item data 0.
void ComboBox::DrawItem(HDC dc, int index, const RECT& rect, UINT state) const {
    if (OwnerDrawn()) {
        DRAWITEMSTRUCT draw{};
        draw.CtlType = ODT_COMBOBOX;
        draw.CtlID = Id();
        draw.itemID = static_cast<UINT>(index);
        draw.itemAction = ODA_DRAWENTIRE;
        draw.itemState = state | (Enabled() ? 0 : ODS_DISABLED);
        draw.hwndItem = window_;
        draw.hDC = dc;
        draw.rcItem = rect;
        draw.itemData = index >= 0 ? items_[static_cast<size_t>(index)].data : 0;
        SendMessageA(Parent(), WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
        return;
    }
    const bool selected = (state & ODS_SELECTED) != 0;
    if (selected) FillWithColour(dc, rect, COLOR_HIGHLIGHT);
    if (index < 0) return;
    const std::string& text = items_[static_cast<size_t>(index)].text;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(!Enabled() ? COLOR_GRAYTEXT
                                 : selected ? COLOR_HIGHLIGHTTEXT
                                            : COLOR_WINDOWTEXT));
    RECT label{rect.left + 2, rect.top, rect.right - 2, rect.bottom};
    // DT_NOPREFIX shows an "&" in an item as it is, unlike in a button's label.
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &label,
              DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void ComboBox::Paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    RECT client;
    GetClientRect(window_, &client);
    HBRUSH background = AskColours(dc, WM_CTLCOLOREDIT);
    const RECT inner = DrawSunkenEdge(dc, client);
    FillRect(dc, &inner, Enabled() ? background : GetSysColorBrush(COLOR_BTNFACE));
    const RECT button = ButtonRect();
    // The button looks pressed for as long as the list is open, which is why Drop repaints the box
    // after opening and after closing it.
    const bool pressed = list_ != nullptr;
    RECT face = button;
    if (pressed) {
        FrameRect(dc, &face, GetSysColorBrush(COLOR_BTNSHADOW));
        InflateRect(&face, -1, -1);
    } else {
        face = DrawRaisedEdge(dc, button);
    }
    FillWithColour(dc, face, COLOR_BTNFACE);
    if (pressed) OffsetRect(&face, 1, 1);
    DrawArrow(dc, face, 1, Enabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    RECT item{inner.left + 1, inner.top + 1, button.left - 1, inner.bottom - 1};
    HGDIOBJ font = SelectFont(dc);
    // While the list is open it shows the highlight, so the field gives up its own.
    const bool focused = Focused() && list_ == nullptr;
    if (edit_ != nullptr) {
        // The field draws itself.
    } else if (selected_ >= 0 || OwnerDrawn())
        DrawItem(dc, selected_, item, ODS_COMBOBOXEDIT | (focused ? ODS_SELECTED | ODS_FOCUS : 0));
    if (focused && !OwnerDrawn() && edit_ == nullptr) DrawFocusRect(dc, &item);
    SelectObject(dc, font);
    EndPaint(window_, &paint);
}

void ComboBox::PaintList(HWND list) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(list, &paint);
    RECT client;
    GetClientRect(list, &client);
    // The scroll bar's strip is left out of both the filling and the items.
    if (listBar_ != nullptr) client.right -= GetSystemMetrics(SM_CXVSCROLL);
    FillRect(dc, &client, AskColours(dc, WM_CTLCOLORLISTBOX));
    HGDIOBJ font = SelectFont(dc);
    int y = 0;
    // Starts at the top item and goes on while there is height left, so the last item drawn may be
    // cut off.
    for (int i = top_; i < Count() && y < client.bottom; ++i) {
        const int height = items_[static_cast<size_t>(i)].height;
        DrawItem(dc, i, {client.left, y, client.right, y + height}, i == hot_ ? ODS_SELECTED : 0);
        y += height;
    }
    SelectObject(dc, font);
    EndPaint(list, &paint);
}

// A drop-down list's text is its selected item's.
LRESULT ComboBox::ShownText(UINT message, WPARAM wParam, LPARAM lParam) {
    // Without a selection, or in a box without strings, the text is empty.
    const std::string text = selected_ >= 0 && HoldsStrings()
                                 ? items_[static_cast<size_t>(selected_)].text
                                 : std::string();
    if (message == WM_GETTEXTLENGTH) return static_cast<LRESULT>(text.size());
    if (message == WM_SETTEXT) {
        // It shows only its items: the text selects the item it names.
        const LRESULT found = lParam != 0 ? Find(static_cast<WPARAM>(-1), lParam, true) : CB_ERR;
        if (found == CB_ERR) return CB_ERR;
        SetSelection(static_cast<int>(found), false);
        return TRUE;
    }
    if (wParam == 0 || lParam == 0) return 0;
    // wParam counts the terminating zero and is at least 1 here, so the subtraction cannot wrap:
    // "Hello" into a buffer of 4 gives "Hel", and 3 is answered.
    const size_t length = std::min(text.size(), static_cast<size_t>(wParam) - 1);
    std::memcpy(reinterpret_cast<char*>(lParam), text.data(), length);
    reinterpret_cast<char*>(lParam)[length] = 0;
    return static_cast<LRESULT>(length);
}

LRESULT ComboBox::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            if (lParam != 0) Create(*reinterpret_cast<const CREATESTRUCTA*>(lParam));
            return 0;
        case WM_PAINT:
            Paint();
            return 0;
        case WM_GETDLGCODE:
            // Makes a dialog leave the arrow keys and characters to the box, which uses them to
            // change its selection.
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH:
        case WM_SETTEXT:
            if (edit_ != nullptr) return SendMessageA(edit_, message, wParam, lParam);
            return ShownText(message, wParam, lParam);
        case WM_COMMAND:
            // Only the box's own field is listened to.
            if (edit_ != nullptr && reinterpret_cast<HWND>(lParam) == edit_)
                EditNotified(HIWORD(wParam));
            return 0;
        case CB_LIMITTEXT:
            if (edit_ == nullptr) return CB_ERR;
            SendMessageA(edit_, EM_LIMITTEXT, wParam, 0);
            return TRUE;
        case WM_ENABLE:
            if (edit_ != nullptr) EnableWindow(edit_, static_cast<BOOL>(wParam));
            return Control::Handle(message, wParam, lParam);
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (edit_ != nullptr && GetFocus() != edit_)
                SetFocus(edit_);
            else if (edit_ == nullptr && !Focused())
                SetFocus(window_);
            // Returns only once the list has closed again.
            Drop();
            return 0;
        case WM_SETFOCUS:
            // The parent hears of the focus from the field's EN_SETFOCUS, so nothing is sent here.
            // WM_KILLFOCUS is silent for the same reason: the box is losing the focus to its own
            // field.
            if (edit_ != nullptr) return SetFocus(edit_), 0;
            Redraw();
            Notify(CBN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            if (edit_ != nullptr) return 0;
            Redraw();
            Notify(CBN_KILLFOCUS);
            return 0;
        case WM_KEYDOWN:
            switch (wParam) {
                case VK_F4:
                    // The extended interface swaps the keys: F4 does nothing, and Down opens the
                    // list where it would otherwise step the selection.
                    if (!extendedUI_) Drop();
                    return 0;
                case VK_DOWN:
                    if (extendedUI_) return Drop(), 0;
                    Reselect(1, false);
                    return 0;
                case VK_UP:
                    Reselect(-1, false);
                    return 0;
                case VK_HOME:
                    Reselect(-1, true);
                    return 0;
                case VK_END:
                    Reselect(1, true);
                    return 0;
                default:
                    return 0;
            }
        case WM_SYSKEYDOWN:
            if (wParam == VK_DOWN || wParam == VK_UP) return Drop(), 0;
            return Control::Handle(message, wParam, lParam);
        case WM_CHAR: {
            if (!HoldsStrings() || wParam < 0x20) return 0;
            const char prefix[2] = {static_cast<char>(wParam), 0};
            // The search starts after the selected item, so repeating a letter walks through its
            // items: with "Ann", "Al" and "Bob" and the first selected, "a" goes to "Al" and then
            // back to "Ann".
            const LRESULT found =
                Find(static_cast<WPARAM>(selected_), reinterpret_cast<LPARAM>(prefix), false);
            if (found != CB_ERR) SetSelection(static_cast<int>(found), true);
            return 0;
        }
        case WM_WINDOWPOSCHANGING: {
            // A new height sets the room of the list; the window stays the field.
            auto* position = reinterpret_cast<WINDOWPOS*>(lParam);
            // With a field of 24, a request for 150 makes the list room 126 and leaves the window
            // at 24. A height that does not leave room for one item keeps the old list room. Until
            // Create has set fieldHeight_ the request passes unchanged.
            if (position != nullptr && (position->flags & SWP_NOSIZE) == 0 && fieldHeight_ > 0 &&
                position->cy != fieldHeight_) {
                if (position->cy - fieldHeight_ >= itemHeight_)
                    listHeight_ = position->cy - fieldHeight_;
                position->cy = fieldHeight_;
            }
            return Control::Handle(message, wParam, lParam);
        }
        case WM_SETFONT: {
            // Items of the system's drawing take the new font's height.
            const LRESULT answer = Control::Handle(message, wParam, lParam);
            if (edit_ != nullptr) SendMessageA(edit_, WM_SETFONT, wParam, lParam);
            if (!OwnerDrawn()) {
                itemHeight_ = FontLineHeight(window_, font_) + 2;
                for (ComboItem& item : items_) item.height = itemHeight_;
                SetHeight(static_cast<WPARAM>(-1), itemHeight_);
            }
            PlaceEdit();
            return answer;
        }
        case CB_ADDSTRING:
            return Insert(-1, lParam);
        case CB_INSERTSTRING:
            if (static_cast<int>(wParam) == -1) {
                const DWORD style = Style();
                // Insert would sort a string added at the end, but index -1 of this message means
                // the real end, so the sort style is off for the length of the call.
                SetWindowLongA(window_, GWL_STYLE, static_cast<LONG>(style & ~CBS_SORT));
                const LRESULT index = Insert(-1, lParam);
                SetWindowLongA(window_, GWL_STYLE, static_cast<LONG>(style));
                return index;
            }
            return Insert(static_cast<int>(wParam), lParam);
        case CB_DELETESTRING:
            if (!Valid(wParam)) return CB_ERR;
            items_.erase(items_.begin() + static_cast<long>(wParam));
            // Deleting the selected item leaves none selected; deleting one before it moves the
            // index down, from 3 to 2 when item 1 goes. The parent is not notified.
            if (selected_ == static_cast<int>(wParam))
                selected_ = -1;
            else if (selected_ > static_cast<int>(wParam))
                --selected_;
            Redraw();
            return Count();
        case CB_RESETCONTENT:
            items_.clear();
            selected_ = -1;
            Redraw();
            return CB_OKAY;
        case CB_GETCOUNT:
            return Count();
        case CB_GETCURSEL:
            return selected_;
        case CB_SETCURSEL:
            // Index -1 clears the selection and still answers CB_ERR, as the message is defined to
            // do.
            SetSelection(static_cast<int>(wParam), false);
            return Valid(wParam) ? static_cast<LRESULT>(wParam) : CB_ERR;
        case CB_GETLBTEXT:
            return CopyText(wParam, lParam);
        case CB_GETLBTEXTLEN:
            if (!Valid(wParam)) return CB_ERR;
            return HoldsStrings() ? static_cast<LRESULT>(items_[wParam].text.size())
                                  : static_cast<LRESULT>(sizeof(ULONG_PTR));
        case CB_SETITEMDATA:
            if (!Valid(wParam)) return CB_ERR;
            items_[wParam].data = static_cast<ULONG_PTR>(lParam);
            return CB_OKAY;
        case CB_GETITEMDATA:
            if (!Valid(wParam)) return CB_ERR;
            return static_cast<LRESULT>(items_[wParam].data);
        case CB_FINDSTRING:
            return Find(wParam, lParam, false);
        case CB_SELECTSTRING: {
            const LRESULT found = Find(wParam, lParam, false);
            if (found != CB_ERR) SetSelection(static_cast<int>(found), false);
            return found;
        }
        case CB_SETEXTENDEDUI:
            extendedUI_ = wParam != FALSE;
            return CB_OKAY;
        case CB_GETEXTENDEDUI:
            return extendedUI_ ? TRUE : FALSE;
        case CB_SHOWDROPDOWN:
            // Opening returns only when the list has closed. Closing just sets a flag, since Drop
            // is further up the call stack and still uses the list.
            if (wParam != FALSE)
                Drop();
            else if (list_ != nullptr)
                closeRequested_ = true;
            return TRUE;
        case CB_GETDROPPEDSTATE:
            return list_ != nullptr ? TRUE : FALSE;
        case CB_GETDROPPEDCONTROLRECT: {
            if (lParam == 0) return CB_ERR;
            auto* rect = reinterpret_cast<RECT*>(lParam);
            GetWindowRect(window_, rect);
            // Adds the list's height and its border of one pixel above and below, whether the list
            // is open or not.
            rect->bottom += ListItemsHeight() + 2;
            return CB_OKAY;
        }
        case CB_SETITEMHEIGHT:
            return SetHeight(wParam, lParam);
        case CB_GETITEMHEIGHT:
            if (static_cast<int>(wParam) == -1) return fieldHeight_ - kFieldPadding;
            if (Variable()) return Valid(wParam) ? items_[wParam].height : CB_ERR;
            return itemHeight_;
        default:
            return Control::Handle(message, wParam, lParam);
    }
}

// The window's first extra slot holds the object as a Control pointer, so it is read as one before
// the cast down. The window must therefore be a combo box; null or a destroyed window gives null.
ComboBox* ComboOfWindow(HWND combo) {
    if (combo == nullptr || !IsWindow(combo)) return nullptr;
    return static_cast<ComboBox*>(reinterpret_cast<Control*>(GetWindowLongPtrA(combo, 0)));
}

// Until Drop has set the user data this answers null, and ComboListProc does without a box during
// the list's creation.
ComboBox* ComboOfList(HWND list) {
    return ComboOfWindow(reinterpret_cast<HWND>(GetWindowLongPtrA(list, GWLP_USERDATA)));
}

}  // namespace

LRESULT SystemComboBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlProcedure<ComboBox>(window, message, wParam, lParam);
}

LRESULT ComboListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ComboBox* combo = ComboOfList(window);
    switch (message) {
        case WM_PAINT:
            if (combo == nullptr) break;
            combo->PaintList(window);
            return 0;
        case WM_ERASEBKGND:
            // PaintList fills the background itself, so erasing first would only make the list
            // flicker.
            return 1;
        case WM_NCPAINT: {
            // winsys draws no frames: the list's border is its own.
            RECT rect;
            GetWindowRect(window, &rect);
            // A window's device context has its origin at the window's corner, so the screen
            // rectangle is moved to 0, 0.
            OffsetRect(&rect, -rect.left, -rect.top);
            HDC dc = GetWindowDC(window);
            FrameRect(dc, &rect, GetSysColorBrush(COLOR_WINDOWFRAME));
            ReleaseDC(window, dc);
            return 0;
        }
        case WM_VSCROLL:
            if (combo != nullptr) combo->ScrollList(wParam);
            return 0;
        case WM_MOUSEACTIVATE:
            // A click in the list does not activate it, so the focus stays with the box.
            return MA_NOACTIVATE;
        default:
            break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
