/*
 * Runs menus as a modal loop, whether opened from a menu bar, as a system menu or by
 * TrackPopupMenu. The entry functions build a MenuTracker on the stack, and its Run takes messages
 * from the queue until an item is chosen, the menu is cancelled or the owner window is gone. Open
 * pop-ups form a stack, while the selection lives only as MFS_HILITE in the menu records, which
 * painting reads too. The choice is returned or posted after the loop has ended, and gTracking
 * lets EndMenu and GetMenuItemRect reach the running tracker.
 */
#include "winsys/menus/MenuTracking.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

#include "winsys/input/Input.h"
#include "winsys/menus/MenuLayout.h"
#include "winsys/menus/MenuPainting.h"
#include "winsys/menus/SystemMenus.h"
#include "winsys/windows/WindowRecords.h"

namespace {

// One open pop-up menu and its window.
struct OpenMenu {
    HMENU menu = nullptr;
    HWND window = nullptr;
    // Handed on to the sub menus opened from this one, and reported to the owner as MF_SYSMENU.
    bool system = false;
};

class MenuTracker;
// Set only while a Run loop is active; the entry functions also test it to refuse a second menu at
// the same time.
MenuTracker* gTracking = nullptr;

// Grayed items count as selectable: the arrows stop on them, and it is Activate that refuses them.
bool IsSelectable(const MenuItemRecord& item) {
    return !item.IsSeparator();
}

// An index out of range or a menu that is gone does nothing, so callers can pass a title_ or
// HilitedIndex of -1 without testing it.
void SetHilite(HMENU menu, int index, bool on) {
    MenuRecord* record = FindMenuRecord(menu);
    if (record == nullptr || index < 0 || index >= static_cast<int>(record->items.size())) return;
    UINT& state = record->items[static_cast<size_t>(index)].state;
    state = on ? state | MFS_HILITE : state & ~MFS_HILITE;
}

int HilitedIndex(HMENU menu) {
    const MenuRecord* record = FindMenuRecord(menu);
    if (record == nullptr) return -1;
    for (size_t i = 0; i < record->items.size(); ++i)
        if ((record->items[i].state & MFS_HILITE) != 0) return static_cast<int>(i);
    return -1;
}

// The pointer leads into the record's vector and holds only until items are added or removed,
// which an owner may do while it handles a message.
const MenuItemRecord* ItemOf(HMENU menu, int index) {
    const MenuRecord* record = FindMenuRecord(menu);
    if (record == nullptr || index < 0 || index >= static_cast<int>(record->items.size()))
        return nullptr;
    return &record->items[static_cast<size_t>(index)];
}

RECT ScreenRectOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

// One tracker serves one Run, since done_ is never set back. Whether bar_ is null decides the
// mode: with a bar, titles can be selected with no pop-up open; without one, the first pop-up is
// the root and closing it ends the menu.
class MenuTracker {
public:
    MenuTracker(HWND owner, HMENU bar, UINT flags, bool byMouse)
        : owner_(owner), bar_(bar), flags_(flags), byMouse_(byMouse) {}

    // Answers the chosen item's ID, 0 for none.
    UINT Run(HMENU firstPopup, POINT at, int firstTitle, bool openTitle, bool system);
    // Only raises a flag. The loop sees it after the current message, and End then closes the
    // pop-ups, so this can be called from within a message sent to the owner.
    void Cancel() { done_ = true; }
    // The pop-up window that shows the menu, null when it is not open.
    HWND WindowShowing(HMENU menu) const {
        for (const OpenMenu& open : open_)
            if (open.menu == menu) return open.window;
        return nullptr;
    }

private:
    // TPM_NONOTIFY silences the menu messages only; owner-drawn items are still measured and drawn
    // by the owner.
    bool Notify() const { return (flags_ & TPM_NONOTIFY) == 0; }
    bool InBarMode() const { return bar_ != nullptr; }
    void Begin(HMENU first);
    void End();
    void Dispatch(const MSG& message);
    void OnMouse(UINT message, POINT point);
    void OnKey(WPARAM key);
    void OnCharacter(char character);

    void SelectTitle(int index, bool open);
    void OpenPopup(HMENU menu, POINT at, bool system);
    void OpenSelectedSubMenu(bool selectFirst);
    void CloseDeepest();
    void CloseAll();
    void Select(size_t level, int index);
    void MoveSelection(int step);
    bool MoveAcrossColumns(int direction);
    void Activate(size_t level, int index);
    void SendSelect(HMENU menu, int index, bool system, bool byMouse);
    // The level and item under a screen point; -1 level for the bar, -2 for nowhere.
    std::pair<int, int> HitTest(POINT point) const;

    HWND owner_;
    HMENU bar_;
    UINT flags_;
    // Stays -1 when there is no bar.
    int title_ = -1;
    // From the first pop-up to the deepest; a level is an index into it, and the keyboard acts on
    // the last.
    std::vector<OpenMenu> open_;
    bool done_ = false;
    UINT chosen_ = 0;
    // Which device acted last. It sets MF_MOUSESELECT, and decides whether a title that opens also
    // selects its first item.
    bool byMouse_;
};

UINT MenuTracker::Run(HMENU firstPopup, POINT at, int firstTitle, bool openTitle, bool system) {
    MenuTracker* outer = gTracking;
    gTracking = this;
    Begin(InBarMode() ? bar_ : firstPopup);
    if (firstPopup != nullptr)
        OpenPopup(firstPopup, at, system);
    else
        SelectTitle(firstTitle, openTitle);
    // The owner may be destroyed by a message handled in the loop, and no input could end the menu
    // properly after that.
    while (!done_ && IsWindow(owner_)) {
        MSG message;
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got == -1) break;
        if (got == FALSE) {
            // The quit message has been taken from the queue here, so it is posted again with its
            // exit code for the program's own loop to find.
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        // Message hooks come first; a message that one of them takes is not seen by the menu.
        if (CallMsgFilterA(&message, MSGF_MENU)) continue;
        Dispatch(message);
    }
    End();
    gTracking = outer;
    return chosen_;
}

// Capture brings in mouse messages from outside the program's windows too, so that a press there
// can close the menu. WM_INITMENU goes out before anything is opened, which lets the owner still
// change the items.
void MenuTracker::Begin(HMENU first) {
    SetCapture(owner_);
    if (!Notify()) return;
    SendMessageA(owner_, WM_ENTERMENULOOP, InBarMode() ? FALSE : TRUE, 0);
    SendMessageA(owner_, WM_INITMENU, reinterpret_cast<WPARAM>(first), 0);
}

void MenuTracker::End() {
    // The pop-ups go before the owner hears that the loop has ended, so it finds no menu window
    // left when it handles the closing messages.
    CloseAll();
    if (InBarMode()) {
        SetHilite(bar_, title_, false);
        DrawMenuBar(owner_);
    }
    // Capture that has passed to another window in the meantime is left alone.
    if (GetCapture() == owner_) ReleaseCapture();
    if (!IsWindow(owner_) || !Notify()) return;
    // Flags of 0xFFFF with a null menu tell the owner that the menu has closed.
    SendMessageA(owner_, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    SendMessageA(owner_, WM_EXITMENULOOP, InBarMode() ? FALSE : TRUE, 0);
}

// Mouse and key messages are used up here and never reach the window they were meant for; the
// rest, such as painting and timers, are dispatched so that the program stays alive while a menu
// is open.
void MenuTracker::Dispatch(const MSG& message) {
    switch (message.message) {
        case WM_MOUSEMOVE:
        case WM_NCMOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_NCLBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_NCLBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_NCLBUTTONUP:
        case WM_RBUTTONUP:
        case WM_NCRBUTTONUP:
            // The message's pt is in screen coordinates for client and non-client messages alike,
            // unlike lParam.
            return OnMouse(message.message, message.pt);
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            // This is what produces the WM_CHAR or WM_SYSCHAR that OnCharacter compares with the
            // mnemonics.
            TranslateMessage(&message);
            return OnKey(message.wParam);
        case WM_CHAR:
        case WM_SYSCHAR:
            return OnCharacter(static_cast<char>(message.wParam));
        case WM_KEYUP:
        case WM_SYSKEYUP:
            return;
        default:
            TranslateMessage(&message);
            DispatchMessageA(&message);
    }
}

std::pair<int, int> MenuTracker::HitTest(POINT point) const {
    // Deepest first, because a sub menu may cover part of the menu it came from. A point on a
    // pop-up's border gives its level with item -1.
    for (size_t level = open_.size(); level-- > 0;) {
        const RECT frame = ScreenRectOf(open_[level].window);
        if (!PtInRect(&frame, point)) continue;
        POINT local = point;
        ScreenToClient(open_[level].window, &local);
        return {static_cast<int>(level), ItemAt(PopupItemRects(open_[level].menu), local)};
    }
    if (!InBarMode()) return {-2, -1};
    const RECT window = ScreenRectOf(owner_);
    // The bar lies in the frame, so the point is taken relative to the window's corner and not to
    // the client area.
    POINT local{point.x - window.left, point.y - window.top};
    const RECT bar = MenuBarRect(owner_);
    if (!PtInRect(&bar, local)) return {-2, -1};
    return {-1, ItemAt(BarItemRects(owner_, bar_), local)};
}

void MenuTracker::OnMouse(UINT message, POINT point) {
    byMouse_ = true;
    const auto [level, index] = HitTest(point);
    const bool press = message == WM_LBUTTONDOWN || message == WM_NCLBUTTONDOWN ||
                       message == WM_LBUTTONDBLCLK || message == WM_NCLBUTTONDBLCLK ||
                       message == WM_RBUTTONDOWN || message == WM_NCRBUTTONDOWN;
    const bool release = message == WM_LBUTTONUP || message == WM_NCLBUTTONUP ||
                         message == WM_RBUTTONUP || message == WM_NCRBUTTONUP;
    if (level == -2) {
        // Only a press outside closes the menu; moving or releasing there changes nothing.
        if (press) Cancel();
        return;
    }
    if (level == -1) {
        // A press opens the title at once. Mere movement switches titles only while a pop-up is
        // open, and only to a different title, so that resting on the current one does not close
        // and reopen it.
        if (index >= 0 && (press || (index != title_ && !open_.empty()))) SelectTitle(index, true);
        return;
    }
    const auto at = static_cast<size_t>(level);
    if (index < 0) return;
    // Selecting first closes the levels beyond this one, which makes it the deepest, and that is
    // the level OpenSelectedSubMenu works on.
    Select(at, index);
    const MenuItemRecord* item = ItemOf(open_[at].menu, index);
    if (item == nullptr) return;
    if (item->subMenu != nullptr) {
        OpenSelectedSubMenu(false);
    } else if (release) {
        Activate(at, index);
    }
}

void MenuTracker::OnKey(WPARAM key) {
    byMouse_ = false;
    switch (key) {
        case VK_MENU:
        case VK_F10:
            return Cancel();
        case VK_ESCAPE:
            // Escape goes back one level. With a bar, closing the last pop-up leaves its title
            // highlighted and a second Escape ends the menu; without a bar, the only pop-up has
            // nothing to go back to.
            if (!open_.empty() && !(open_.size() == 1 && !InBarMode())) return CloseDeepest();
            return Cancel();
        case VK_UP:
            return open_.empty() ? SelectTitle(title_, true) : MoveSelection(-1);
        case VK_DOWN:
            return open_.empty() ? SelectTitle(title_, true) : MoveSelection(1);
        case VK_LEFT:
            // The order matters: first a column to the left in the same menu, then back out of a
            // sub menu, and only then the title before.
            if (MoveAcrossColumns(-1)) return;
            if (open_.size() > 1) return CloseDeepest();
            // Whether a pop-up is open is read before SelectTitle closes it, so the next title
            // opens if this one was open and is only highlighted if not.
            if (InBarMode()) SelectTitle(title_ - 1, !open_.empty());
            return;
        case VK_RIGHT: {
            const int index = open_.empty() ? -1 : HilitedIndex(open_.back().menu);
            const MenuItemRecord* item = open_.empty() ? nullptr : ItemOf(open_.back().menu, index);
            // A sub menu takes precedence over a neighbouring column; with neither, even a nested
            // menu moves on to the next title.
            if (item != nullptr && item->subMenu != nullptr) return OpenSelectedSubMenu(true);
            if (MoveAcrossColumns(1)) return;
            if (InBarMode()) SelectTitle(title_ + 1, !open_.empty());
            return;
        }
        case VK_RETURN:
            if (open_.empty()) return SelectTitle(title_, true);
            return Activate(open_.size() - 1, HilitedIndex(open_.back().menu));
        default:
            return;
    }
}

void MenuTracker::OnCharacter(char character) {
    const char wanted = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
    // Only the deepest menu is searched, or the bar when no pop-up is open; of several items with
    // the same mnemonic the first is taken.
    HMENU menu = open_.empty() ? bar_ : open_.back().menu;
    const MenuRecord* record = FindMenuRecord(menu);
    if (record == nullptr) return;
    for (size_t i = 0; i < record->items.size(); ++i) {
        if (MnemonicOf(record->items[i]) != wanted) continue;
        if (open_.empty()) return SelectTitle(static_cast<int>(i), true);
        Select(open_.size() - 1, static_cast<int>(i));
        return Activate(open_.size() - 1, static_cast<int>(i));
    }
}

// Titles wrap around; an open title shows its pop-up menu below it.
void MenuTracker::SelectTitle(int index, bool open) {
    const int count = GetMenuItemCount(bar_);
    if (count <= 0) return Cancel();
    // Adding count covers the negative remainder: with 3 titles, -1 becomes 2 and 3 becomes 0.
    index = (index % count + count) % count;
    CloseAll();
    SetHilite(bar_, title_, false);
    title_ = index;
    SetHilite(bar_, title_, true);
    DrawMenuBar(owner_);
    const MenuItemRecord* item = ItemOf(bar_, title_);
    SendSelect(bar_, title_, false, byMouse_);
    if (!open || item == nullptr || item->subMenu == nullptr) return;
    const RECT window = ScreenRectOf(owner_);
    const RECT rect = BarItemRects(owner_, bar_)[static_cast<size_t>(title_)];
    // Bar rectangles are in window coordinates. With the window at (100, 50) and a title whose
    // left is 4 and bottom 42, the pop-up opens at (104, 92).
    OpenPopup(item->subMenu, {window.left + rect.left, window.top + rect.bottom}, false);
    // From the keyboard the first selectable item is selected at once; with the mouse nothing is
    // until the pointer reaches an item.
    if (!byMouse_) MoveSelection(1);
}

void MenuTracker::OpenPopup(HMENU menu, POINT at, bool system) {
    if (FindMenuRecord(menu) == nullptr) return;
    if (Notify()) {
        // The position of the item that the pop-up hangs from, in the bar or in the deepest open
        // menu. title_ is -1 without a bar, hence the 0.
        const int index = open_.empty() ? std::max(title_, 0) : HilitedIndex(open_.back().menu);
        SendMessageA(owner_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                     MAKELPARAM(static_cast<WORD>(index), system ? TRUE : FALSE));
    }
    // The owner may have cancelled tracking or destroyed the menu while handling the message; the
    // same is tested again after measuring.
    if (done_ || FindMenuRecord(menu) == nullptr) return;
    // Has to follow WM_INITMENUPOPUP, in which owners often fill the menu, and come before
    // PopupSize, which reads the measured sizes.
    MeasureOwnerDrawnItems(menu, owner_);
    if (done_ || FindMenuRecord(menu) == nullptr) return;
    const SIZE size = PopupSize(menu);
    RECT rect{0, 0, size.cx, size.cy};
    // The styles must be those of the window created below, or its client area would not match the
    // layout.
    AdjustWindowRectEx(&rect, WS_POPUP | WS_BORDER, FALSE, WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // Alignment applies only to the first pop-up of a menu without a bar. For a width of 120 and x
    // of 300, centring gives 240 and right alignment 180.
    if (open_.empty() && !InBarMode()) {
        if ((flags_ & TPM_RIGHTALIGN) != 0) at.x -= width;
        if ((flags_ & TPM_CENTERALIGN) != 0) at.x -= width / 2;
        if ((flags_ & TPM_BOTTOMALIGN) != 0) at.y -= height;
        if ((flags_ & TPM_VCENTERALIGN) != 0) at.y -= height / 2;
    }
    // Moves the pop-up back onto the screen: 200 wide at 900 on a screen of 1024 goes to 824. The
    // inner max keeps the upper limit from falling below 0, which std::clamp does not allow; a
    // menu wider than the screen starts at 0.
    at.x = std::clamp<LONG>(at.x, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - width));
    at.y = std::clamp<LONG>(at.y, 0, std::max(0, GetSystemMetrics(SM_CYSCREEN) - height));
    HWND window = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, PopupMenuClass(), nullptr,
                                  WS_POPUP | WS_BORDER, at.x, at.y, width, height, owner_, nullptr,
                                  nullptr, nullptr);
    if (window == nullptr) return;
    // Must come before the window is shown, as its painting looks up the menu here.
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(menu));
    open_.push_back({menu, window, system});
    // The owner stays the active window, and UpdateWindow paints the pop-up without waiting for
    // the loop.
    ShowWindow(window, SW_SHOWNOACTIVATE);
    UpdateWindow(window);
}

void MenuTracker::OpenSelectedSubMenu(bool selectFirst) {
    const OpenMenu& deepest = open_.back();
    const int index = HilitedIndex(deepest.menu);
    const MenuItemRecord* item = ItemOf(deepest.menu, index);
    if (item == nullptr || item->subMenu == nullptr || item->IsGrayed()) return;
    const RECT rect = PopupItemRects(deepest.menu)[static_cast<size_t>(index)];
    // The sub menu opens at the item's upper right corner, converted from the pop-up's client
    // coordinates to the screen.
    POINT at{rect.right, rect.top};
    ClientToScreen(deepest.window, &at);
    // OpenPopup may grow open_ and so move its elements; the reference deepest must not be used
    // after this call.
    OpenPopup(item->subMenu, at, deepest.system);
    if (selectFirst) MoveSelection(1);
}

// Needs an open pop-up. The entry leaves the stack before its window is destroyed, so messages
// sent meanwhile no longer find it, and the highlight is cleared so that the menu opens without a
// selection next time.
void MenuTracker::CloseDeepest() {
    const OpenMenu deepest = open_.back();
    open_.pop_back();
    SetHilite(deepest.menu, HilitedIndex(deepest.menu), false);
    DestroyWindow(deepest.window);
}

void MenuTracker::CloseAll() {
    while (!open_.empty()) CloseDeepest();
}

// Selecting in a menu closes the pop-ups opened beyond it.
void MenuTracker::Select(size_t level, int index) {
    while (open_.size() > level + 1) CloseDeepest();
    OpenMenu& menu = open_[level];
    const int previous = HilitedIndex(menu.menu);
    // With the same item again there is no repaint and no WM_MENUSELECT, which matters as the
    // mouse sends many moves over one item.
    if (previous == index) return;
    SetHilite(menu.menu, previous, false);
    SetHilite(menu.menu, index, true);
    InvalidateRect(menu.window, nullptr, TRUE);
    UpdateWindow(menu.window);
    SendSelect(menu.menu, index, menu.system, byMouse_);
}

void MenuTracker::MoveSelection(int step) {
    if (open_.empty()) return;
    const MenuRecord* record = FindMenuRecord(open_.back().menu);
    if (record == nullptr || record->items.empty()) return;
    const int count = static_cast<int>(record->items.size());
    int index = HilitedIndex(record->handle);
    // Going up with nothing selected should reach the last item: in a menu of 5, 0 - 1 wraps to 4,
    // whereas -1 - 1 would give 3.
    if (index < 0 && step < 0) index = 0;
    // At most one full round, so a menu of nothing but separators ends with the selection
    // unchanged.
    for (int tried = 0; tried < count; ++tried) {
        index = ((index + step) % count + count) % count;
        if (IsSelectable(record->items[static_cast<size_t>(index)]))
            return Select(open_.size() - 1, index);
    }
}

// In a menu of several columns the arrows sideways go to the nearest item of the next
// column; false when there is none that way.
bool MenuTracker::MoveAcrossColumns(int direction) {
    if (open_.empty()) return false;
    const HMENU menu = open_.back().menu;
    const int index = HilitedIndex(menu);
    const std::vector<RECT> rects = PopupItemRects(menu);
    if (index < 0 || index >= static_cast<int>(rects.size())) return false;
    const RECT& from = rects[static_cast<size_t>(index)];
    int best = -1;
    for (size_t i = 0; i < rects.size(); ++i) {
        // Only items lying wholly past the current one count, which rules out its own column.
        const bool beyond =
            direction > 0 ? rects[i].left >= from.right : rects[i].right <= from.left;
        const MenuItemRecord* item = ItemOf(menu, static_cast<int>(i));
        if (!beyond || item == nullptr || !IsSelectable(*item)) continue;
        if (best < 0) {
            best = static_cast<int>(i);
            continue;
        }
        const RECT& chosen = rects[static_cast<size_t>(best)];
        const bool nearerColumn =
            direction > 0 ? rects[i].left < chosen.left : rects[i].left > chosen.left;
        const bool sameColumn = rects[i].left == chosen.left;
        // The nearest column wins, and within it the item whose top is closest: from a top of 40,
        // one at 38 beats one at 57. On a tie the earlier item stays, because the comparison is
        // strict.
        if (nearerColumn ||
            (sameColumn && std::abs(rects[i].top - from.top) < std::abs(chosen.top - from.top)))
            best = static_cast<int>(i);
    }
    if (best < 0) return false;
    Select(open_.size() - 1, best);
    return true;
}

// Separators and grayed items are ignored and leave the menu open. An item with a sub menu opens
// it; any other item's ID becomes the answer of Run, where 0 counts as no choice.
void MenuTracker::Activate(size_t level, int index) {
    const MenuItemRecord* item = ItemOf(open_[level].menu, index);
    if (item == nullptr || item->IsSeparator() || item->IsGrayed()) return;
    if (item->subMenu != nullptr) return OpenSelectedSubMenu(true);
    chosen_ = item->id;
    done_ = true;
}

void MenuTracker::SendSelect(HMENU menu, int index, bool system, bool byMouse) {
    const MenuItemRecord* item = ItemOf(menu, index);
    if (!Notify() || item == nullptr) return;
    UINT flags = item->type | (item->state & (MF_GRAYED | MF_CHECKED | MF_HILITE));
    if (item->subMenu != nullptr) flags |= MF_POPUP;
    if (system) flags |= MF_SYSMENU;
    if (byMouse) flags |= MF_MOUSESELECT;
    // WM_MENUSELECT names an item with a sub menu by its position and any other by its ID.
    const UINT id = item->subMenu != nullptr ? static_cast<UINT>(index) : item->id;
    SendMessageA(owner_, WM_MENUSELECT, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(flags)),
                 reinterpret_cast<LPARAM>(menu));
}

// The title whose mnemonic is the character; -1 for none.
int TitleOfMnemonic(HMENU bar, char character) {
    const MenuRecord* record = FindMenuRecord(bar);
    const char wanted = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
    if (record == nullptr) return -1;
    for (size_t i = 0; i < record->items.size(); ++i)
        if (MnemonicOf(record->items[i]) == wanted) return static_cast<int>(i);
    return -1;
}

void PostChoice(HWND owner, UINT id, bool system) {
    // Posted, not sent, so the command is handled from the queue after the menu has closed.
    if (id != 0) PostMessageA(owner, system ? WM_SYSCOMMAND : WM_COMMAND, id, 0);
}

void TrackSystemMenu(HWND window) {
    HMENU menu = ShownSystemMenu(window);
    // The items are brought up to date before the menu opens, since it is laid out from its
    // record.
    UpdateSystemMenu(window, menu);
    RECT rect = ScreenRectOf(window);
    POINT at{rect.left, rect.top + GetSystemMetrics(SM_CYCAPTION)};
    // A null bar makes this a plain pop-up, with no titles to move to sideways.
    MenuTracker tracker(window, nullptr, 0, false);
    PostChoice(window, tracker.Run(menu, at, -1, false, true), true);
}

struct AltState {
    // True from the press of Alt or F10 until another key or a character comes in between.
    bool alone = false;
};

AltState& Alt() {
    static AltState state;
    return state;
}

}  // namespace

void TrackWindowMenu(HWND window, WPARAM command, LPARAM lParam) {
    // The menu being tracked keeps the input; a nested request is dropped.
    if (gTracking != nullptr) return;
    window = TopLevelOf(window);
    HMENU bar = GetMenu(window);
    // The low four bits of a system command are used by the system itself and have to be masked
    // off before comparing.
    const bool keyboard = (command & 0xFFF0) == SC_KEYMENU;
    const char character = static_cast<char>(lParam);
    // Comes before the test for a bar, as a window without one can still have a system menu.
    if (keyboard && character == ' ') {
        if ((GetWindowLongA(window, GWL_STYLE) & WS_SYSMENU) != 0) TrackSystemMenu(window);
        return;
    }
    if (bar == nullptr || GetMenuItemCount(bar) <= 0) {
        if (keyboard && character != 0) MessageBeep(0);
        return;
    }
    // Alt or F10 alone arrives with character 0 and only highlights the first title; a mnemonic or
    // a click also opens the title.
    int title = 0;
    bool open = false;
    if (keyboard && character != 0) {
        title = TitleOfMnemonic(bar, character);
        if (title < 0) return static_cast<void>(MessageBeep(0));
        open = true;
    } else if (!keyboard) {
        const RECT rect = ScreenRectOf(window);
        // For the mouse, lParam holds a screen position, and the bar's rectangles are relative to
        // the window.
        POINT local{GET_X_LPARAM(lParam) - rect.left, GET_Y_LPARAM(lParam) - rect.top};
        title = ItemAt(BarItemRects(window, bar), local);
        if (title < 0) return;
        open = true;
    }
    MenuTracker tracker(window, bar, 0, !keyboard);
    const UINT chosen = tracker.Run(nullptr, {0, 0}, title, open, false);
    PostChoice(window, chosen, false);
}

void HandleMenuKey(HWND window, UINT message, WPARAM wParam) {
    HWND topLevel = TopLevelOf(window);
    if (message == WM_SYSKEYDOWN) {
        // With Alt+F, Alt sets the flag, F clears it and the character then opens the title marked
        // F; the release of Alt finds the flag cleared and does nothing.
        Alt().alone = wParam == VK_MENU || wParam == VK_F10;
        return;
    }
    if (message == WM_SYSCHAR) {
        Alt().alone = false;
        // Alt+Enter is left out, so it neither opens a menu nor beeps.
        if (wParam != '\r')
            SendMessageA(topLevel, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
        return;
    }
    // A key the program took for itself in between (Alt+F4 closing a window) also makes the
    // Alt no longer alone, though no window procedure saw it.
    const bool nothingInBetween = LastKeyDownRetrieved() == static_cast<int>(wParam);
    if (message == WM_SYSKEYUP && Alt().alone && nothingInBetween &&
        (wParam == VK_MENU || wParam == VK_F10)) {
        Alt().alone = false;
        SendMessageA(topLevel, WM_SYSCOMMAND, SC_KEYMENU, 0);
    }
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND window, const RECT*) {
    // Refused while another menu is tracked, just as for an invalid menu or window.
    if (FindMenuRecord(menu) == nullptr || !IsWindow(window) || gTracking != nullptr) return FALSE;
    MenuTracker tracker(window, nullptr, flags, true);
    const UINT chosen = tracker.Run(menu, {x, y}, -1, false, false);
    // The caller gets the ID itself, 0 when nothing was chosen, and no WM_COMMAND is posted.
    // Without this flag the result is TRUE even when the menu was cancelled.
    if ((flags & TPM_RETURNCMD) != 0) return static_cast<BOOL>(chosen);
    PostChoice(window, chosen, false);
    return TRUE;
}

BOOL EndMenu() {
    if (gTracking == nullptr) return FALSE;
    gTracking->Cancel();
    return TRUE;
}

BOOL GetMenuItemRect(HWND window, HMENU menu, UINT item, RECT* rect) {
    if (rect == nullptr || FindMenuRecord(menu) == nullptr) return FALSE;
    // A menu open as a pop-up is measured there first; only otherwise is it looked for as the
    // window's bar.
    HWND popup = gTracking != nullptr ? gTracking->WindowShowing(menu) : nullptr;
    const bool onBar = popup == nullptr && IsWindow(window) && GetMenu(window) == menu;
    const std::vector<RECT> rects = onBar ? BarItemRects(window, menu) : PopupItemRects(menu);
    // A pop-up menu that is not open has no place on the screen, so there is nothing to answer.
    if ((!onBar && popup == nullptr) || item >= rects.size()) return FALSE;
    *rect = rects[item];
    if (onBar) {
        const RECT frame = ScreenRectOf(window);
        OffsetRect(rect, frame.left, frame.top);
    } else {
        // The rectangle is mapped as its two corner points, from the pop-up's client area to the
        // screen.
        MapWindowPoints(popup, nullptr, reinterpret_cast<POINT*>(rect), 2);
    }
    return TRUE;
}
