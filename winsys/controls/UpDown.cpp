// The up-down control: two arrows that step a position between two limits, asking the
// parent first (UDN_DELTAPOS), then reporting it (WM_VSCROLL, WM_HSCROLL when
// horizontal) and writing it into the buddy window when told to.

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "winsys/api/WinDialogs.h"
#include "winsys/api/WinGDI.h"
#include "winsys/dialogs/DialogClasses.h"

namespace {

// State of one control. With these defaults the upper limit is the smaller number, so the up arrow
// counts down from 100 toward 0.
struct UpDown {
    int lower = 100;  // the position the down arrow moves toward
    int upper = 0;    // and the up arrow
    int position = 0;
    int base = 10;
    HWND buddy = nullptr;
    // Never empty, since UDM_SETACCEL refuses an empty list; Step relies on this when it takes
    // front().
    std::vector<UDACCEL> accelerations = {{0, 1}};
    bool pressed = false;
};

// UpDownProc adds an entry at a window's first message and erases it at WM_NCDESTROY. A map keeps
// references to its other entries valid while controls come and go, so a handler can hold one
// across nested messages.
std::map<HWND, UpDown> gUpDowns;

DWORD StyleOf(HWND window) {
    return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
}

// Base 16 shows the low 16 bits in at least four digits, so 26 gives 0x001A. Base 10 shows the
// sign, then the digits, grouped by thousands unless UDS_NOTHOUSANDS is set.
std::string PositionText(const UpDown& control, DWORD style) {
    if (control.base == 16) {
        char text[16];
        snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(control.position) & 0xFFFFu);
        return text;
    }
    // Widened first because the absolute value of the smallest int does not fit in an int.
    std::string digits = std::to_string(std::abs(static_cast<long long>(control.position)));
    // Commas go in from the right, so the places still to be visited do not shift: 1234567 becomes
    // 1234,567 at 4 and then 1,234,567 at 1.
    if ((style & UDS_NOTHOUSANDS) == 0)
        for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
            digits.insert(static_cast<size_t>(at), ",");
    return (control.position < 0 ? "-" : "") + digits;
}

void UpdateBuddy(HWND window, const UpDown& control) {
    const DWORD style = StyleOf(window);
    if ((style & UDS_SETBUDDYINT) && control.buddy != nullptr)
        SetWindowTextA(control.buddy, PositionText(control, style).c_str());
}

// The buddy's text read back as a number (thousands separators allowed); false when it
// holds none.
bool BuddyNumber(const UpDown& control, int& number) {
    char text[64];
    GetWindowTextA(control.buddy, text, sizeof text);
    // Commas and spaces are dropped wherever they stand, so "1,234" is read as 1234.
    std::string digits;
    for (const char* at = text; *at != 0; ++at)
        if (*at != ',' && *at != ' ') digits.push_back(*at);
    if (digits.empty()) return false;
    char* end = nullptr;
    // With base 16 strtol also accepts the 0x prefix that PositionText writes.
    const long value = std::strtol(digits.c_str(), &end, control.base == 16 ? 16 : 10);
    // Any character left over rejects the whole text, so "12a" is no number.
    if (end == nullptr || *end != 0) return false;
    number = static_cast<int>(value);
    return true;
}

// The limits may come in either order. Low and High sort them, as std::clamp needs its lower bound
// first.
int Low(const UpDown& control) {
    return std::min(control.lower, control.upper);
}
int High(const UpDown& control) {
    return std::max(control.lower, control.upper);
}

// The position travels in the high word of wParam, so the parent receives only its low 16 bits;
// UDM_GETPOS32 gives the full value.
void Notify(HWND window, WORD code, int position) {
    const UINT message = (StyleOf(window) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
    SendMessageA(GetParent(window), message, MAKEWPARAM(code, static_cast<WORD>(position)),
                 reinterpret_cast<LPARAM>(window));
}

// One step of the up arrow (toward the upper limit) or the down arrow.
void Step(HWND window, UpDown& control, bool up) {
    // Text typed into the buddy since the last step becomes the starting point, pulled into the
    // range. Unreadable text leaves the stored position in force.
    if (control.buddy != nullptr && (StyleOf(window) & UDS_SETBUDDYINT)) {
        int number = 0;
        if (BuddyNumber(control, number))
            control.position = std::clamp(number, Low(control), High(control));
    }
    // The up arrow heads for the upper limit even when that is the smaller number: with lower 100
    // and upper 0, toward is -1 and up lowers the position.
    const int toward = control.upper >= control.lower ? 1 : -1;
    NMUPDOWN change{};
    change.hdr.hwndFrom = window;
    change.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(window));
    change.hdr.code = UDN_DELTAPOS;
    change.iPos = control.position;
    // Only the first acceleration entry sets the size of a step.
    change.iDelta = static_cast<int>(control.accelerations.front().nInc) * (up ? toward : -toward);
    // A nonzero answer cancels the step. The parent gets a pointer to the record, so it may also
    // change iDelta, which is read again below.
    const LRESULT refused = SendMessageA(GetParent(window), WM_NOTIFY, change.hdr.idFrom,
                                         reinterpret_cast<LPARAM>(&change));
    // The parent's answer may have destroyed the control.
    if (refused != 0 || !IsWindow(window)) return;
    int next = control.position + change.iDelta;
    // In a range of 0 to 100, a step of 5 from 98 gives 103. With UDS_WRAP it lands on 0, the
    // excess being dropped; without, it stops at 100.
    if (next < Low(control) || next > High(control)) {
        if (StyleOf(window) & UDS_WRAP)
            next = next < Low(control) ? High(control) : Low(control);
        else
            next = std::clamp(next, Low(control), High(control));
    }
    control.position = next;
    // The buddy is written before the parent is told, so a parent that reads the buddy in its
    // handler finds the new number.
    UpdateBuddy(window, control);
    Notify(window, SB_THUMBPOSITION, control.position);
}

// Splits the client area at the same middle as Paint, so a click is matched to the half drawn
// there.
bool IsUpHalf(HWND window, LPARAM point) {
    RECT client;
    GetClientRect(window, &client);
    if (StyleOf(window) & UDS_HORZ) return GET_X_LPARAM(point) >= client.right / 2;
    return GET_Y_LPARAM(point) < client.bottom / 2;
}

// With UDS_ALIGNRIGHT or UDS_ALIGNLEFT the control sits against that side of its buddy,
// which gives up the room.
void AttachBuddy(HWND window, UpDown& control, HWND buddy) {
    control.buddy = buddy;
    const DWORD style = StyleOf(window);
    if (buddy == nullptr || (style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) == 0) {
        UpdateBuddy(window, control);
        return;
    }
    // MoveWindow places a child relative to its parent's client area, so the buddy's screen
    // rectangle is converted first.
    RECT area;
    GetWindowRect(buddy, &area);
    MapWindowPoints(nullptr, GetParent(buddy), reinterpret_cast<POINT*>(&area), 2);
    RECT own;
    GetWindowRect(window, &own);
    const int width = own.right - own.left;
    // The control keeps its own width but takes the buddy's height.
    const int height = area.bottom - area.top;
    // The total width stays the same: a buddy at 10 that is 80 wide, with a control 16 wide on the
    // right, shrinks to 64 and the control goes to 74. A buddy narrower than the control ends at
    // width 0, not below.
    const int buddyWidth = std::max(0, static_cast<int>(area.right - area.left) - width);
    if (style & UDS_ALIGNRIGHT) {
        MoveWindow(buddy, area.left, area.top, buddyWidth, height, TRUE);
        MoveWindow(window, area.left + buddyWidth, area.top, width, height, TRUE);
    } else {
        MoveWindow(buddy, area.left + width, area.top, buddyWidth, height, TRUE);
        MoveWindow(window, area.left, area.top, width, height, TRUE);
    }
    UpdateBuddy(window, control);
}

void DrawArrow(HDC dc, RECT box, bool up, bool horizontal) {
    FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
    FrameRect(dc, &box, GetSysColorBrush(COLOR_BTNSHADOW));
    const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    HGDIOBJ previous = SelectObject(dc, GetStockObject(BLACK_PEN));
    // LineTo leaves out its end point, so the three lines are 1, 3 and 5 pixels long and form a
    // small triangle around the centre of the box.
    for (int row = 0; row < 3; ++row) {
        const int at = up ? row - 1 : 1 - row;
        if (horizontal) {
            MoveToEx(dc, cx + at, cy - row, nullptr);
            LineTo(dc, cx + at, cy + row + 1);
        } else {
            MoveToEx(dc, cx - row, cy + at, nullptr);
            LineTo(dc, cx + row + 1, cy + at);
        }
    }
    // The device context gets its earlier pen back before the caller goes on using it.
    SelectObject(dc, previous);
}

void Paint(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    const bool horizontal = (StyleOf(window) & UDS_HORZ) != 0;
    RECT first = client, second = client;
    if (horizontal) {
        first.right = second.left = client.right / 2;
    } else {
        first.bottom = second.top = client.bottom / 2;
    }
    // Vertically the up arrow is on top; horizontally the right arrow steps up.
    DrawArrow(dc, first, !horizontal, horizontal);
    DrawArrow(dc, second, horizontal, horizontal);
    EndPaint(window, &paint);
}

LRESULT Message(HWND window, UpDown& control, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            // The automatic buddy is the sibling just before this window in the Z order, so the
            // buddy has to be created ahead of the control.
            if (StyleOf(window) & UDS_AUTOBUDDY)
                AttachBuddy(window, control, GetWindow(window, GW_HWNDPREV));
            return 0;
        case UDM_SETRANGE:
            // The low word is the upper limit and the high word the lower one. Each goes through
            // short to keep its sign, so 0xFFFF means -1.
            control.upper = static_cast<short>(LOWORD(static_cast<DWORD>(lParam)));
            control.lower = static_cast<short>(HIWORD(static_cast<DWORD>(lParam)));
            control.position = std::clamp(control.position, Low(control), High(control));
            return 0;
        case UDM_GETRANGE:
            // Going through DWORD keeps a negative lower limit from filling the high half of a
            // 64-bit result with ones.
            return static_cast<DWORD>(
                MAKELONG(static_cast<WORD>(control.upper), static_cast<WORD>(control.lower)));
        case UDM_SETRANGE32:
            control.lower = static_cast<int>(wParam);
            control.upper = static_cast<int>(lParam);
            control.position = std::clamp(control.position, Low(control), High(control));
            return 0;
        case UDM_GETRANGE32:
            // Either pointer may be null when the caller wants just one limit.
            if (wParam != 0) *reinterpret_cast<int*>(wParam) = control.lower;
            if (lParam != 0) *reinterpret_cast<int*>(lParam) = control.upper;
            return 0;
        case UDM_SETPOS:
        case UDM_SETPOS32: {
            // The old position is the answer, so it is saved before the change. Unlike Step, this
            // path sends the parent no notification.
            const int previous = control.position;
            // UDM_SETPOS carries a signed 16-bit position in the low word, UDM_SETPOS32 a full
            // int.
            const int wanted =
                message == UDM_SETPOS ? GET_X_LPARAM(lParam) : static_cast<int>(lParam);
            control.position = std::clamp(wanted, Low(control), High(control));
            UpdateBuddy(window, control);
            return previous;
        }
        case UDM_GETPOS:
        case UDM_GETPOS32: {
            // With a numbered buddy the position is what the buddy shows.
            bool failed = false;
            if (control.buddy != nullptr && (StyleOf(window) & UDS_SETBUDDYINT)) {
                int number = 0;
                failed = !BuddyNumber(control, number);
                if (!failed) control.position = std::clamp(number, Low(control), High(control));
            }
            if (message == UDM_GETPOS32) {
                // TRUE here reports a failure. The position returned with it is then the last one
                // stored.
                if (lParam != 0) *reinterpret_cast<BOOL*>(lParam) = failed;
                return control.position;
            }
            // The low word is the position and the high word is 1 when the buddy's text could not
            // be read.
            return static_cast<DWORD>(
                MAKELONG(static_cast<WORD>(control.position), failed ? 1 : 0));
        }
        case UDM_SETBUDDY: {
            HWND previous = control.buddy;
            AttachBuddy(window, control, reinterpret_cast<HWND>(wParam));
            return reinterpret_cast<LRESULT>(previous);
        }
        case UDM_GETBUDDY:
            return reinterpret_cast<LRESULT>(control.buddy);
        case UDM_SETBASE: {
            // A result of 0 means refused; it cannot be mistaken for an earlier base, which is 10
            // or 16.
            if (wParam != 10 && wParam != 16) return 0;
            const int previous = control.base;
            control.base = static_cast<int>(wParam);
            UpdateBuddy(window, control);
            return previous;
        }
        case UDM_GETBASE:
            return control.base;
        case UDM_SETACCEL: {
            const auto* given = reinterpret_cast<const UDACCEL*>(lParam);
            if (wParam == 0 || given == nullptr) return FALSE;
            control.accelerations.assign(given, given + wParam);
            return TRUE;
        }
        case UDM_GETACCEL: {
            auto* out = reinterpret_cast<UDACCEL*>(lParam);
            // Copies no more than the caller has room for, yet returns the full count, so a caller
            // can ask for the size first.
            const size_t count = std::min<size_t>(wParam, control.accelerations.size());
            if (out != nullptr) std::copy_n(control.accelerations.begin(), count, out);
            return static_cast<LRESULT>(control.accelerations.size());
        }
        case WM_GETDLGCODE:
            // Asks the dialog manager to leave the arrow keys to this control instead of moving
            // the focus with them.
            return (StyleOf(window) & UDS_ARROWKEYS) ? DLGC_WANTARROWS : 0;
        case WM_KEYDOWN:
            if ((StyleOf(window) & UDS_ARROWKEYS) && (wParam == VK_UP || wParam == VK_DOWN))
                Step(window, control, wParam == VK_UP);
            return 0;
        case WM_LBUTTONDOWN:
            // The capture brings the button's release here even when the mouse has left the
            // control. Step comes last because the parent may destroy the window during it, which
            // erases the entry behind control.
            SetCapture(window);
            control.pressed = true;
            Step(window, control, IsUpHalf(window, lParam));
            return 0;
        case WM_LBUTTONUP: {
            if (!control.pressed) return 0;
            control.pressed = false;
            // Copied before ReleaseCapture, which sends WM_CAPTURECHANGED; from there on the
            // handler no longer needs control.
            const int position = control.position;
            ReleaseCapture();
            Notify(window, SB_ENDSCROLL, position);
            return 0;
        }
        case WM_CAPTURECHANGED:
            // Once the capture is lost the press is forgotten, so a later button release sends no
            // SB_ENDSCROLL.
            control.pressed = false;
            return 0;
        case WM_PAINT:
            Paint(window);
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

// WM_NCDESTROY is the last message a window gets. It is handled ahead of the lookup, since
// gUpDowns[window] creates a missing entry.
LRESULT UpDownProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCDESTROY) {
        gUpDowns.erase(window);
        return DefWindowProcA(window, message, wParam, lParam);
    }
    return Message(window, gUpDowns[window], message, wParam, lParam);
}
