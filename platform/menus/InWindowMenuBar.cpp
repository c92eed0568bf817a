// The owner-drawn bar inside a window: its titles drawn through the window's port, and the
// tracking of their menus with the mouse and the arrow keys.
#include <vector>

#include "foundation/hooks/FoundationHooks.h"
#include "foundation/menus/MenuSet.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/utilities/UITextStyle.h"
#include "platform/menus/PopUpMenus.h"
#include "platform/menus/RWinMenuBar.h"
#include "platform/ports/RGDPort.h"
#include "platform/toolbox/Ctl3D.h"
#include "platform/toolbox/ToolboxTime.h"
#include "platform/windowprocs/MenuTracking.h"
#include "winsys/api/WinMenus.h"
#include "winsys/api/WinUser.h"

namespace {

constexpr int16_t kFirstTitleLeft = 3;
// A title's rectangle ends one pixel past its text and the next starts five past it, so four
// pixels between neighbours belong to no title. A text 30 wide at 3 spans 3 to 34, and the next
// title starts at 38.
constexpr int16_t kTitleGap = 5;
// A click on the open title this soon after its menu closed only closes it.
constexpr uint32_t kReopenTicks = 10;
// One line of text, centred vertically.
constexpr int32_t kSingleLineText = 6;

enum class KeyRequest { None, Left, Right };

// What one tracking of an in-window bar shares with its message filter and mouse follower;
// the title tracked last and when its menu closed outlive the tracking.
struct BarTracking {
    RWinMenuBar* bar = nullptr;
    HWND window = nullptr;
    std::vector<ShortRect> titles;
    int openTitle = -1;
    KeyRequest keyRequest = KeyRequest::None;
    // Asks the loop in TrackMenus for another pass at the title under the cursor; set for the
    // first pass and when the mouse reaches another title.
    bool retrack = false;
    bool buttonReleased = false;
    bool running = false;
    const RWinMenuBar* trackedBar = nullptr;
    int trackedTitle = -1;
    uint32_t closedAt = 0;
};

// Global because the hook procedure and the follower are plain functions that are handed no bar;
// `running` keeps a second tracking from overwriting it.
BarTracking gBar;
HHOOK gFilterHook = nullptr;

RGB16 SystemColour(int index) {
    const COLORREF colour = GetSysColor(index);
    // Multiplying by 257 spreads 8 bits over 16: 0 stays 0, 128 becomes 32896 and 255 becomes
    // 65535.
    return {static_cast<uint16_t>(GetRValue(colour) * 257),
            static_cast<uint16_t>(GetGValue(colour) * 257),
            static_cast<uint16_t>(GetBValue(colour) * 257)};
}

void FillWithColour(RGDPort& port, const ShortRect& rect, const RGB16& colour) {
    port.FillRectWithColor(rect, colour.red, colour.green, colour.blue);
}

// Must run before LayOutTitles, whose widths depend on the port's current style. A null style
// leaves that style as it is.
void SetTitleStyle(RGDPort& port, const UITextStyle* style) {
    if (style == nullptr) return;
    UITextStyle plain = *style;
    if (IsWindowsVersion4OrLater()) plain.face = 0;
    port.SetTextStyle(plain);
}

int TitleAt(const std::vector<ShortRect>& titles, POINT point) {
    for (size_t i = 0; i < titles.size(); ++i) {
        const ShortRect& title = titles[i];
        // Right and bottom edges lie outside, and a point in the gap between two titles gives -1.
        if (point.x >= title.left && point.x < title.right && point.y >= title.top &&
            point.y < title.bottom)
            return static_cast<int>(i);
    }
    return -1;
}

POINT CursorInWindow(HWND window) {
    POINT cursor{0, 0};
    GetCursorPos(&cursor);
    ScreenToClient(window, &cursor);
    return cursor;
}

// The mouse on another title closes the open menu so that the tracking opens that one.
void FollowMouse(int16_t h, int16_t v) {
    if (gBar.bar == nullptr) return;
    // GetKeyState is negative while the button is down. Once a release is seen the flag sticks, so
    // the menu stays open and later moves no longer switch titles.
    if (gBar.buttonReleased || GetKeyState(VK_LBUTTON) >= 0) {
        gBar.buttonReleased = true;
        return;
    }
    POINT point{h, v};
    ScreenToClient(gBar.window, &point);
    const int title = TitleAt(gBar.titles, point);
    if (title < 0 || title == gBar.openTitle) return;
    // Set before EndMenu makes TrackPopupMenu return, so that the loop in TrackMenus goes round
    // again.
    gBar.retrack = true;
    EndMenu();
}

// While a title's menu is open, Left and Right close it and ask for the title beside it.
LRESULT MenuFilter(int code, WPARAM wParam, LPARAM lParam) {
    const auto* message = reinterpret_cast<const MSG*>(lParam);
    if (code == MSGF_MENU && gBar.bar != nullptr && message != nullptr) {
        if (message->message == WM_KEYDOWN &&
            (message->wParam == VK_LEFT || message->wParam == VK_RIGHT)) {
            gBar.keyRequest = message->wParam == VK_LEFT ? KeyRequest::Left : KeyRequest::Right;
            EndMenu();
            // Swallows the key, so the menu never acts on it: Right goes to the next title even on
            // an item with a submenu.
            return TRUE;
        }
        if (message->message == WM_MOUSEMOVE)
            FollowMouseInMenuBar(static_cast<int16_t>(message->pt.x),
                                 static_cast<int16_t>(message->pt.y));
    }
    return CallNextHookEx(gFilterHook, code, wParam, lParam);
}

// The tracking state, the follower and the filter for the life of one tracking, given back
// however the tracking ends.
class TrackingScope {
public:
    TrackingScope(RWinMenuBar* bar, HWND window, std::vector<ShortRect> titles) {
        gBar.bar = bar;
        gBar.window = window;
        gBar.titles = std::move(titles);
        gBar.running = true;
        SetMenuBarFollower(FollowMouse);
        gFilterHook = SetWindowsHookExA(WH_MSGFILTER, MenuFilter, nullptr, 0);
    }
    // `trackedBar`, `trackedTitle` and `closedAt` are left alone, because the next click is
    // compared with them.
    ~TrackingScope() {
        if (gFilterHook != nullptr) UnhookWindowsHookEx(gFilterHook);
        gFilterHook = nullptr;
        SetMenuBarFollower(nullptr);
        gBar.bar = nullptr;
        gBar.window = nullptr;
        gBar.openTitle = -1;
        gBar.running = false;
        GetMenuTrackingState().tracking = false;
    }
    TrackingScope(const TrackingScope&) = delete;
    TrackingScope& operator=(const TrackingScope&) = delete;
};

int Neighbour(int title, KeyRequest request, int count) {
    // Wraps at both ends: with 3 titles, Left from 0 gives 2 and Right from 2 gives 0. From -1,
    // Left gives the last and Right the first.
    if (request == KeyRequest::Left) return title <= 0 ? count - 1 : title - 1;
    return title < 0 || title >= count - 1 ? 0 : title + 1;
}

void DiscardButtonMessages(HWND window) {
    MSG discarded;
    while (PeekMessageA(&discarded, window, WM_LBUTTONDOWN, WM_LBUTTONUP, PM_REMOVE)) {
    }
}

}  // namespace

void RWinMenuBar::TitleText(int index, RString255& text) const {
    // Zeroed, so a failed call leaves an empty title; a longer one is cut at 255 characters.
    char buffer[256] = {};
    GetMenuStringA(platformMenu_, static_cast<UINT>(index), buffer, sizeof buffer, MF_BYPOSITION);
    text.AssignNulTerminated(buffer);
}

std::vector<ShortRect> RWinMenuBar::LayOutTitles(RGDPort& port) const {
    std::vector<ShortRect> titles;
    // Without a platform menu the list is empty, so nothing is drawn and the loop in TrackMenus
    // never runs.
    const int count = platformMenu_ != nullptr ? GetMenuItemCount(platformMenu_) : 0;
    int16_t left = kFirstTitleLeft;
    const auto bottom = static_cast<int16_t>(GetStandardLineHeight() - 1);
    for (int i = 0; i < count; ++i) {
        RString255 text;
        TitleText(i, text);
        const int16_t width = port.TextWidth(text);
        titles.push_back({0, left, bottom, static_cast<int16_t>(left + width + 1)});
        left = static_cast<int16_t>(left + width + kTitleGap);
    }
    return titles;
}

void RWinMenuBar::DrawTitle(RGDPort& port, const ShortRect& rect, int index,
                            bool highlighted) const {
    FillWithColour(port, rect, SystemColour(highlighted ? COLOR_HIGHLIGHT : COLOR_MENU));
    port.SetForeColor(SystemColour(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    RString255 text;
    TitleText(index, text);
    port.DrawTextInRect(rect, text, 0, kSingleLineText);
}

void RWinMenuBar::DrawMenuTitles(RGDPort* port, const UITextStyle* style, const ShortRect& rect) {
    if (port == nullptr) return;
    FillWithColour(*port, rect, SystemColour(COLOR_MENU));
    SetTitleStyle(*port, style);
    // Titles are placed from the port's origin, not from `rect`, which only bounds the background.
    const std::vector<ShortRect> titles = LayOutTitles(*port);
    for (size_t i = 0; i < titles.size(); ++i)
        DrawTitle(*port, titles[i], static_cast<int>(i), false);
}

void RWinMenuBar::TrackMenus(RGDPort* port, const UITextStyle* style, ShortPoint, REvent*, void*) {
    MenuTrackingState& tracking = GetMenuTrackingState();
    // An open menu dispatches messages, so a call can arrive during a tracking; it must leave
    // before it touches gBar.
    if (port == nullptr || gBar.running || tracking.tracking) return;
    GetFoundationHooks().menus.runMenuSetup();
    SetTitleStyle(*port, style);
    const HWND window = WindowOrFrame(window_);
    TrackingScope scope(this, window, LayOutTitles(*port));
    gBar.keyRequest = KeyRequest::None;
    gBar.buttonReleased = false;
    gBar.retrack = true;
    tracking.commandChosen = false;
    tracking.capturedCommand = 0;
    // A title index remembered from another bar means nothing in this one.
    if (gBar.trackedBar != this) gBar.trackedTitle = -1;
    const int count = static_cast<int>(gBar.titles.size());
    // Each pass opens one title's menu or breaks off. A menu that closes with no request pending,
    // as after a choice or Escape, ends the tracking.
    while (count > 0 && (gBar.keyRequest != KeyRequest::None || gBar.retrack)) {
        gBar.retrack = false;
        const POINT cursor = CursorInWindow(window);
        int title = -1;
        if (gBar.keyRequest == KeyRequest::None) {
            title = TitleAt(gBar.titles, cursor);
            if (title < 0) break;
            // Forgetting the title here lets the next click open it, however soon it comes.
            if (title == gBar.trackedTitle && ReadTickCount() - gBar.closedAt < kReopenTicks) {
                gBar.trackedTitle = -1;
                break;
            }
            // The button went up after the mouse had asked for this title, so its menu is not
            // opened, and the leftover button messages are dropped.
            if (gBar.buttonReleased) {
                if (title == gBar.trackedTitle) gBar.trackedTitle = -1;
                gBar.buttonReleased = false;
                DiscardButtonMessages(window);
                break;
            }
        } else {
            // The cursor plays no part in a key step, so it works with the mouse anywhere.
            title = Neighbour(gBar.openTitle >= 0 ? gBar.openTitle : gBar.trackedTitle,
                              gBar.keyRequest, count);
            gBar.keyRequest = KeyRequest::None;
            gBar.buttonReleased = false;
        }
        const ShortRect& rect = gBar.titles[static_cast<size_t>(title)];
        DrawTitle(*port, rect, title, true);
        gBar.trackedBar = this;
        gBar.trackedTitle = title;
        gBar.openTitle = title;
        POINT at{rect.left, rect.bottom};
        ClientToScreen(window, &at);
        tracking.tracking = true;
        // Returns only when the menu has closed; FollowMouse and MenuFilter run meanwhile and
        // leave their requests in gBar. A chosen item arrives as a WM_COMMAND in the window's
        // queue, fetched after the loop.
        TrackPopupMenu(GetSubMenu(platformMenu_, title), TPM_LEFTBUTTON, at.x, at.y, 0, window,
                       nullptr);
        gBar.closedAt = ReadTickCount();
        const POINT after = CursorInWindow(window);
        // Closed with the cursor elsewhere, the title is forgotten, so a quick click on it opens
        // the menu again.
        if (TitleAt(gBar.titles, after) != title) gBar.trackedTitle = -1;
        DrawTitle(*port, rect, title, false);
    }
    // The command the menu sent is captured, then posted for the window to carry out.
    MSG pending;
    tracking.tracking = true;
    if (PeekMessageA(&pending, window, WM_COMMAND, WM_COMMAND, PM_REMOVE))
        DispatchMessageA(&pending);
    // Posted rather than sent, so the command is handled after this method has returned and
    // TrackingScope has reset the state.
    if (tracking.capturedCommand != 0)
        PostMessageA(window, WM_COMMAND, tracking.capturedCommand, 0);
}
