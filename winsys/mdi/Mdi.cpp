/*
 * Runs the multiple document interface: the client window that holds the document windows, and the
 * default procedures of the frame around it and of the children in it. Each client has a record in
 * clients, made at WM_CREATE and erased at WM_NCDESTROY, with its children and the active one. The
 * client's messages go to helpers that create, destroy, activate and arrange children; the frame
 * and child procedures end in the same helpers, directly or by sending the client a message.
 * Window calls can run the program's own procedures, which may destroy windows, so handles and
 * records are looked up again after several of them.
 */
#include "winsys/mdi/Mdi.h"

#include <algorithm>
#include <map>
#include <vector>

#include "winsys/mdi/MdiArrange.h"
#include "winsys/system/StateReset.h"
#include "winsys/windows/WindowRecords.h"

namespace {

struct MdiClient {
    HMENU windowMenu = nullptr;
    HMENU frameMenu = nullptr;
    UINT firstChildId = 0;
    HWND active = nullptr;
    std::vector<HWND> children;  // in order of creation: their IDs follow it
};

// A map keeps its elements in place, so a pointer from FindClient stays good while other clients
// come and go, and ends only when its own record is erased.
std::map<HWND, MdiClient> clients;

// Drops the handles of destroyed windows before anyone counts or indexes the children, so a child
// that went without WM_MDIDESTROY disappears here. Answers null for a window without a record.
MdiClient* FindClient(HWND client) {
    auto found = clients.find(client);
    if (found == clients.end()) return nullptr;
    MdiClient& state = found->second;
    std::erase_if(state.children, [](HWND child) { return !IsWindow(child); });
    if (state.active != nullptr && !IsWindow(state.active)) state.active = nullptr;
    return &state;
}

// The client's children front first, as the arrangement and the next-window order see them.
std::vector<HWND> ChildrenInZOrder(HWND client, bool skipDisabled) {
    std::vector<HWND> ordered;
    // GW_CHILD is the top of the Z order and GW_HWNDNEXT goes down from there.
    for (HWND child = GetWindow(client, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        // Hidden children are left out, so they are neither arranged nor chosen as the next active
        // child.
        if ((GetWindowLongA(child, GWL_EXSTYLE) & WS_EX_MDICHILD) == 0 || !IsWindowVisible(child))
            continue;
        if (skipDisabled && !IsWindowEnabled(child)) continue;
        ordered.push_back(child);
    }
    return ordered;
}

void ActivateChild(HWND client, HWND child) {
    MdiClient* state = FindClient(client);
    // Also ends the recursion: SetFocus below can bring WM_SETFOCUS to the child, whose default
    // procedure calls this method again.
    if (state == nullptr || state->active == child) return;
    HWND old = state->active;
    // Read before any message goes out, since a handler may change or destroy the old child.
    bool keepMaximized = old != nullptr && IsZoomed(old) && child != nullptr;
    // Recorded before the messages, so that a handler asking for the active child already gets the
    // new one.
    state->active = child;
    if (old != nullptr) {
        SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
        // Both children receive the same pair, the old one in wParam and the new one in lParam,
        // and tell from their own handle whether they gain or lose.
        SendMessageA(old, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old),
                     reinterpret_cast<LPARAM>(child));
    }
    if (child == nullptr) return;
    SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The maximised state passes from the old child to the new one. The old child may have been
    // destroyed by its handlers in the meantime, hence the check before it is restored.
    if (keepMaximized) {
        ShowWindow(child, SW_SHOWMAXIMIZED);
        if (IsWindow(old)) ShowWindow(old, SW_SHOWNOACTIVATE);
    }
    SendMessageA(child, WM_NCACTIVATE, TRUE, 0);
    SendMessageA(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old),
                 reinterpret_cast<LPARAM>(child));
    // The focus moves only when the client's top-level window is the active one, so activating a
    // child in a background window does not take the focus away.
    if (GetActiveWindow() == TopLevelOf(client) && IsWindow(child)) SetFocus(child);
}

HWND CreateChild(HWND client, const MDICREATESTRUCTA* create) {
    MdiClient* state = FindClient(client);
    if (state == nullptr || create == nullptr) return nullptr;
    DWORD style = create->style | WS_CHILD;
    // Children are not clipped away: a program may draw over its child controls (a caret
    // of its own inverted on the window).
    if ((GetWindowLongA(client, GWL_STYLE) & MDIS_ALLCHILDSTYLES) == 0)
        style |= WS_CLIPSIBLINGS | WS_SYSMENU | WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX |
                 WS_MAXIMIZEBOX;
    RECT area;
    GetClientRect(client, &area);
    int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    // Default positions run down a diagonal and start again after eight children. With a step of
    // 24, the fourth child goes to 72,72 and the ninth to 0,0.
    int slot = static_cast<int>(state->children.size() % 8);
    int x = create->x == CW_USEDEFAULT ? slot * step : create->x;
    // y is judged by x, and height by cx: CW_USEDEFAULT in the first of a pair sets both.
    int y = create->x == CW_USEDEFAULT ? slot * step : create->y;
    int width = create->cx == CW_USEDEFAULT ? area.right * 3 / 4 : create->cx;
    int height = create->cx == CW_USEDEFAULT ? area.bottom * 3 / 4 : create->cy;
    UINT id = state->firstChildId + static_cast<UINT>(state->children.size());
    // A new child also opens maximised when the active one is, so the state carries over to it.
    bool maximize =
        (style & WS_MAXIMIZE) != 0 || (state->active != nullptr && IsZoomed(state->active));
    // The child is created hidden and at normal size, and is shown only after it has joined the
    // list. The whole create structure is passed on, so the child finds it as its creation
    // parameter.
    HWND child =
        CreateWindowExA(WS_EX_MDICHILD, create->szClass, create->szTitle,
                        style & ~(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE), x, y, width, height,
                        client, reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), create->hOwner,
                        const_cast<MDICREATESTRUCTA*>(create));
    // The child's procedure has already run and may have destroyed the client. The record is
    // therefore looked up again, and without one the handle is returned as it is.
    if (child == nullptr || (state = FindClient(client)) == nullptr) return child;
    state->children.push_back(child);
    int command = maximize                     ? SW_SHOWMAXIMIZED
                  : (style & WS_MINIMIZE) != 0 ? SW_SHOWMINIMIZED
                                               : SW_SHOW;
    ShowWindow(child, command);
    // Does nothing if showing the child has already activated it.
    ActivateChild(client, child);
    return child;
}

void DestroyChild(HWND client, HWND child) {
    MdiClient* state = FindClient(client);
    if (state == nullptr || !IsWindow(child)) return;
    if (state->active == child) {
        // The successor is chosen and activated before the window is destroyed, while the child
        // can still be asked whether it is maximised.
        std::vector<HWND> others = ChildrenInZOrder(client, false);
        std::erase(others, child);
        // With no active child recorded, ActivateChild sends the closing one no messages and has
        // no maximised state to carry over, which is why the successor is maximised here.
        state->active = nullptr;
        if (!others.empty()) {
            if (IsZoomed(child)) ShowWindow(others.front(), SW_SHOWMAXIMIZED);
            ActivateChild(client, others.front());
        }
    }
    DestroyWindow(child);
    // Destroying the child may have taken the client's record with it, so the old pointer must not
    // be used.
    if ((state = FindClient(client)) != nullptr) std::erase(state->children, child);
}

// The next child behind the active one comes forward and the active one goes to the back;
// going to the previous child brings the backmost forward.
void ActivateNext(HWND client, HWND from, bool previous) {
    std::vector<HWND> ordered = ChildrenInZOrder(client, false);
    if (ordered.size() < 2) return;
    // Without a starting child the front one is meant.
    if (from == nullptr) from = ordered.front();
    auto position = std::find(ordered.begin(), ordered.end(), from);
    if (position == ordered.end()) return;
    // With A, B, C from front to back, next activates B and sends A to the back, giving B, C, A.
    // Previous then brings A forward again, giving A, B, C, so the two undo each other.
    HWND target = previous ? ordered.back()
                           : (position + 1 == ordered.end() ? ordered.front() : *(position + 1));
    ActivateChild(client, target);
    if (!previous)
        SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void FitMaximizedChild(HWND client) {
    MdiClient* state = FindClient(client);
    if (state == nullptr || state->active == nullptr || !IsZoomed(state->active)) return;
    // Restoring and maximising again makes the child take its size from the client's new one.
    ShowWindow(state->active, SW_SHOWNOACTIVATE);
    ShowWindow(state->active, SW_SHOWMAXIMIZED);
}

LRESULT Arrange(HWND client, UINT message, WPARAM wParam) {
    bool skipDisabled = (wParam & MDITILE_SKIPDISABLED) != 0;
    std::vector<HWND> children = ChildrenInZOrder(client, skipDisabled);
    if (message == WM_MDICASCADE) CascadeChildren(client, children);
    if (message == WM_MDITILE) TileChildren(client, children, (wParam & MDITILE_HORIZONTAL) != 0);
    if (message == WM_MDIICONARRANGE) ArrangeIcons(client, children);
    return TRUE;
}

LRESULT Active(HWND client, LPARAM maximizedOut) {
    MdiClient* state = FindClient(client);
    HWND active = state != nullptr ? state->active : nullptr;
    if (maximizedOut != 0)
        *reinterpret_cast<BOOL*>(maximizedOut) = active != nullptr && IsZoomed(active);
    return reinterpret_cast<LRESULT>(active);
}

LRESULT SetMenus(HWND client, WPARAM frameMenu, LPARAM windowMenu) {
    MdiClient* state = FindClient(client);
    if (state == nullptr) return 0;
    HMENU previous = state->frameMenu;
    // A zero handle leaves that menu as it is. The answer is the former frame menu, even when only
    // the window menu changes.
    if (frameMenu != 0) state->frameMenu = reinterpret_cast<HMENU>(frameMenu);
    if (windowMenu != 0) state->windowMenu = reinterpret_cast<HMENU>(windowMenu);
    return reinterpret_cast<LRESULT>(previous);
}

void StartClient(HWND client, LPARAM lParam) {
    auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    auto* settings = create != nullptr
                         ? static_cast<const CLIENTCREATESTRUCT*>(create->lpCreateParams)
                         : nullptr;
    MdiClient& state = clients[client];
    // Clears what an earlier window with the same handle may have left. Without settings, child
    // IDs start at 0 and there is no window menu.
    state = MdiClient{};
    if (settings != nullptr) {
        state.windowMenu = settings->hWindowMenu;
        state.firstChildId = settings->idFirstChild;
    }
}

}  // namespace

LRESULT MdiClientProc(HWND client, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND child = reinterpret_cast<HWND>(wParam);
    switch (message) {
        case WM_CREATE:
            StartClient(client, lParam);
            return 0;
        case WM_MDICREATE:
            return reinterpret_cast<LRESULT>(
                CreateChild(client, reinterpret_cast<const MDICREATESTRUCTA*>(lParam)));
        case WM_MDIDESTROY:
            DestroyChild(client, child);
            return 0;
        case WM_MDIACTIVATE:
            // IsChild turns away null and windows outside this client.
            if (IsChild(client, child)) ActivateChild(client, child);
            return 0;
        case WM_MDIGETACTIVE:
            return Active(client, lParam);
        case WM_MDINEXT:
            ActivateNext(client, child, lParam != 0);
            return 0;
        case WM_MDIMAXIMIZE:
            ShowWindow(child, SW_SHOWMAXIMIZED);
            return 0;
        case WM_MDIRESTORE:
            ShowWindow(child, SW_SHOWNOACTIVATE);
            return 0;
        case WM_MDICASCADE:
        case WM_MDITILE:
        case WM_MDIICONARRANGE:
            return Arrange(client, message, wParam);
        case WM_MDISETMENU:
            return SetMenus(client, wParam, lParam);
        case WM_MDIREFRESHMENU: {
            MdiClient* state = FindClient(client);
            return reinterpret_cast<LRESULT>(state != nullptr ? state->frameMenu : nullptr);
        }
        case WM_SIZE:
            FitMaximizedChild(client);
            return DefWindowProcA(client, message, wParam, lParam);
        case WM_SETFOCUS: {
            MdiClient* state = FindClient(client);
            // The client passes the focus on to its active child, but not to a minimised one.
            if (state != nullptr && state->active != nullptr && !IsIconic(state->active))
                SetFocus(state->active);
            return 0;
        }
        // This is the last message a window gets, after its children are destroyed, so the record
        // is there for as long as they may need it.
        case WM_NCDESTROY:
            clients.erase(client);
            return 0;
        default:
            return DefWindowProcA(client, message, wParam, lParam);
    }
}

// The frame keeps its client filling the client area and forwards the focus to it; a
// command from the window menu activates the child it names.
LRESULT DefFrameProcA(HWND frame, HWND client, UINT message, WPARAM wParam, LPARAM lParam) {
    // With a null client, or one without a record, every message goes to DefWindowProcA as for an
    // ordinary window.
    MdiClient* state = client != nullptr ? FindClient(client) : nullptr;
    if (state != nullptr) {
        switch (message) {
            case WM_COMMAND: {
                UINT id = LOWORD(wParam);
                // IDs count up from firstChildId by position in the list: with 100 as the first
                // and three children, 102 activates children[2]. Other commands fall through to
                // the default procedure.
                if (id >= state->firstChildId &&
                    id < state->firstChildId + state->children.size()) {
                    ActivateChild(client, state->children[id - state->firstChildId]);
                    return 0;
                }
                break;
            }
            case WM_NCACTIVATE:
                // The active child's caption follows the frame's.
                if (state->active != nullptr)
                    SendMessageA(state->active, WM_NCACTIVATE, wParam, lParam);
                // The frame's own caption is still left to the default procedure.
                break;
            case WM_SETFOCUS:
                SetFocus(client);
                return 0;
            case WM_SIZE:
                // lParam holds the new size of the frame's client area. Resizing the client brings
                // it a WM_SIZE of its own, which refits a maximised child.
                MoveWindow(client, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
                return 0;
            default:
                break;
        }
    }
    return DefWindowProcA(frame, message, wParam, lParam);
}

LRESULT DefMDIChildProcA(HWND child, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND client = GetParent(child);
    switch (message) {
        case WM_CHILDACTIVATE:
            ActivateChild(client, child);
            return 0;
        case WM_CLOSE:
            // Closing goes through the client, so that DestroyChild can activate a successor;
            // destroying the window here would skip that.
            SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0);
            return 0;
        case WM_SETFOCUS:
            // A child that gets the focus, for instance by a click, becomes the active one; the
            // default handling still follows.
            ActivateChild(client, child);
            break;
        case WM_SYSCOMMAND:
            // The system uses the low four bits of wParam itself, so they are masked off before
            // comparing.
            if ((wParam & 0xFFF0) == SC_NEXTWINDOW || (wParam & 0xFFF0) == SC_PREVWINDOW) {
                // The comparison gives 1 in lParam for the previous child and 0 for the next,
                // which MdiClientProc hands to ActivateNext.
                SendMessageA(client, WM_MDINEXT, reinterpret_cast<WPARAM>(child),
                             (wParam & 0xFFF0) == SC_PREVWINDOW);
                return 0;
            }
            break;
        default:
            break;
    }
    return DefWindowProcA(child, message, wParam, lParam);
}

// Forgets the records but destroys no windows. For a client still open FindClient then answers
// null, and the helpers that need its record do nothing.
void ResetMdiClients() {
    clients.clear();
}
