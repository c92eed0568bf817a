// The keyboard interface of dialogs: moving between items, the default and cancel
// buttons, and mnemonics.

#include <algorithm>
#include <cctype>
#include <vector>

#include "winsys/api/WinDialogs.h"
#include "winsys/dialogs/DialogState.h"

namespace {

DWORD StyleOf(HWND control) {
    return static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE));
}

// An item's own styles decide, so that a dialog not shown yet has its order too.
bool Usable(HWND control) {
    return (StyleOf(control) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE;
}

// The dialog's items in order, the items of nested control parents (child dialogs) in
// place of their container.
void CollectItems(HWND parent, std::vector<HWND>& items) {
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetWindowLongA(child, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) {
            if (Usable(child)) CollectItems(child, items);
        } else {
            items.push_back(child);
        }
    }
}

std::vector<HWND> ItemsOf(HWND dialog) {
    std::vector<HWND> items;
    CollectItems(dialog, items);
    return items;
}

// The next (or previous) usable item from `start` around the list that `accepts`, or
// null when none is.
template <typename Accepts>
HWND Step(const std::vector<HWND>& items, size_t start, bool previous, Accepts accepts) {
    const size_t count = items.size();
    for (size_t step = 1; step <= count; ++step) {
        const size_t at =
            previous ? (start + count - step % count) % count : (start + step) % count;
        if (Usable(items[at]) && accepts(items[at])) return items[at];
    }
    return nullptr;
}

// The mnemonic of a text: the character after a single '&', upper-cased; 0 for none.
int MnemonicOf(HWND control) {
    char text[256];
    GetWindowTextA(control, text, sizeof text);
    for (const char* at = text; *at != 0; ++at) {
        if (*at != '&') continue;
        if (at[1] == '&') {
            ++at;
            continue;
        }
        return std::toupper(static_cast<unsigned char>(at[1]));
    }
    return 0;
}

void Command(HWND dialog, int id) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// Return: the focused push button, else the default ID, else IDOK; a disabled target
// only beeps.
void PressDefault(HWND dialog, HWND focus) {
    int id = IDOK;
    if (focus != nullptr && IsPushButton(focus)) {
        id = GetDlgCtrlID(focus);
    } else {
        const LRESULT answer = SendMessageA(dialog, DM_GETDEFID, 0, 0);
        if (HIWORD(static_cast<DWORD>(answer)) == DC_HASDEFID) id = LOWORD(answer);
    }
    HWND target = GetDlgItem(dialog, id);
    if (target != nullptr && !IsWindowEnabled(target)) {
        MessageBeep(0);
        return;
    }
    Command(dialog, id);
}

void PressCancel(HWND dialog) {
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    if (cancel != nullptr && !IsWindowEnabled(cancel)) return;
    Command(dialog, IDCANCEL);
}

void MoveTo(HWND dialog, HWND control) {
    if (control != nullptr)
        SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
}

// The item whose mnemonic the character is, after the focus and around; a label's
// mnemonic leads to the item after it. False when no item has it.
bool RunMnemonic(HWND dialog, HWND focus, int character) {
    const int wanted = std::toupper(character);
    if (wanted == 0) return false;
    const std::vector<HWND> items = ItemsOf(dialog);
    auto found = std::find(items.begin(), items.end(), focus);
    const size_t start =
        found != items.end() ? static_cast<size_t>(found - items.begin()) : items.size() - 1;
    if (items.empty()) return false;
    HWND control = Step(items, start, false, [&](HWND each) { return MnemonicOf(each) == wanted; });
    if (control == nullptr) return false;
    const LRESULT code = DialogCodeOf(control, nullptr);
    if (code & DLGC_STATIC) {
        auto label = std::find(items.begin(), items.end(), control);
        MoveTo(dialog,
               Step(items, static_cast<size_t>(label - items.begin()), false,
                    [](HWND each) { return (DialogCodeOf(each, nullptr) & DLGC_STATIC) == 0; }));
    } else if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
        SendMessageA(control, BM_CLICK, 0, 0);
    } else if (code & (DLGC_BUTTON | DLGC_RADIOBUTTON)) {
        MoveTo(dialog, control);
        SendMessageA(control, BM_CLICK, 0, 0);
    } else {
        MoveTo(dialog, control);
    }
    return true;
}

bool HandleKey(HWND dialog, MSG* message) {
    const LRESULT code = DialogCodeOf(message->hwnd, message);
    if (code & (DLGC_WANTMESSAGE | DLGC_WANTALLKEYS)) return false;
    HWND focus = GetFocus();
    switch (message->wParam) {
        case VK_TAB:
            if (code & DLGC_WANTTAB) return false;
            MoveTo(dialog, GetNextDlgTabItem(dialog, focus, GetKeyState(VK_SHIFT) < 0));
            return true;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            if (code & DLGC_WANTARROWS) return false;
            const bool back = message->wParam == VK_LEFT || message->wParam == VK_UP;
            HWND next = GetNextDlgGroupItem(dialog, focus, back);
            if (next == nullptr || next == focus) return true;
            MoveTo(dialog, next);
            if (DialogCodeOf(next, nullptr) & DLGC_RADIOBUTTON) SendMessageA(next, BM_CLICK, 0, 0);
            return true;
        }
        case VK_RETURN:
            PressDefault(dialog, focus);
            return true;
        case VK_ESCAPE:
            PressCancel(dialog);
            return true;
        default:
            return false;
    }
}

}  // namespace

LRESULT DialogCodeOf(HWND control, const MSG* message) {
    if (control == nullptr) return 0;
    return SendMessageA(control, WM_GETDLGCODE, message != nullptr ? message->wParam : 0,
                        reinterpret_cast<LPARAM>(message));
}

bool IsPushButton(HWND control) {
    return (DialogCodeOf(control, nullptr) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    const std::vector<HWND> items = ItemsOf(dialog);
    if (items.empty()) return nullptr;
    auto found = std::find(items.begin(), items.end(), control);
    // Without a current item the search starts before the first (or after the last).
    const size_t start = found != items.end() ? static_cast<size_t>(found - items.begin())
                         : previous           ? 0
                                              : items.size() - 1;
    HWND next = Step(items, start, previous != FALSE,
                     [](HWND each) { return (StyleOf(each) & WS_TABSTOP) != 0; });
    return next != nullptr ? next : control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    const std::vector<HWND> items = ItemsOf(dialog);
    auto found = std::find(items.begin(), items.end(), control);
    if (found == items.end()) return GetNextDlgTabItem(dialog, nullptr, FALSE);
    // The group runs from an item with WS_GROUP to the one before the next such item.
    auto first = found;
    while (first != items.begin() && (StyleOf(*first) & WS_GROUP) == 0) --first;
    auto last = found + 1;
    while (last != items.end() && (StyleOf(*last) & WS_GROUP) == 0) ++last;
    const std::vector<HWND> group(first, last);
    HWND next = Step(group, static_cast<size_t>(found - first), previous != FALSE,
                     [](HWND) { return true; });
    return next != nullptr ? next : control;
}

BOOL IsDialogMessageA(HWND dialog, MSG* message) {
    if (dialog == nullptr || message == nullptr || message->hwnd == nullptr ||
        (message->hwnd != dialog && !IsChild(dialog, message->hwnd)))
        return FALSE;
    switch (message->message) {
        case WM_KEYDOWN:
            if (HandleKey(dialog, message)) return TRUE;
            break;
        case WM_CHAR: {
            const LRESULT code = DialogCodeOf(message->hwnd, message);
            if ((code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)) == 0 &&
                RunMnemonic(dialog, GetFocus(), static_cast<int>(message->wParam & 0xFF)))
                return TRUE;
            break;
        }
        case WM_SYSCHAR:
            if (RunMnemonic(dialog, GetFocus(), static_cast<int>(message->wParam & 0xFF)))
                return TRUE;
            MessageBeep(0);
            return TRUE;
        default:
            break;
    }
    TranslateMessage(message);
    DispatchMessageA(message);
    return TRUE;
}
