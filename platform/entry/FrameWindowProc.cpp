/*
 * Handles the messages of the multiple-document frame window and of its subclassed MDI client.
 * FrameWindowProc shows a message to the shell hook, then to the modal filter, and only then picks
 * a case; cases that break go on to DefFrameProcA. WM_CREATE makes the client window, on which
 * finding the active document and the default handling depend. Commands go on to the active
 * document, while size and activation changes become events for the application object. The frame
 * rectangles and the marginsApplied flag are shared through ShellState.
 */
#include "foundation/clipboard/RClipboardBehavior.h"
#include "foundation/events/RCommandContext.h"
#include "foundation/events/REvent.h"
#include "foundation/failure/Failure.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/timers/Timer.h"
#include "foundation/utilities/UISettings.h"
#include "platform/entry/FrameWindow.h"

#include "platform/controls/ControlWindows.h"
#include "platform/windowprocs/OwnerDrawnItems.h"
#include "platform/events/InputState.h"
#include "platform/events/RWinEvent.h"
#include "platform/palette/ScreenPalette.h"
#include "platform/shell/RPlatformShell.h"
#include "platform/shell/ShellState.h"
#include "platform/tablets/TabletContext.h"
#include "platform/toolbox/Ctl3D.h"
#include "platform/toolbox/ShellWindows.h"
#include "platform/toolbox/ToolboxCursors.h"
#include "platform/windowprocs/CommonMessages.h"
#include "platform/windowprocs/MenuTracking.h"
#include "platform/windowprocs/SystemMenus.h"
#include "platform/windowprocs/WindowObjects.h"
#include "platform/windows/RWinNativeWindow.h"
#include "winsys/api/WinGDI.h"
#include "winsys/api/WinMenus.h"

namespace {

constexpr int kQuitCommand = 36;
constexpr UINT kFirstMDIChildID = 30000;
constexpr UINT_PTR kMDIClientID = 1;
constexpr UINT kTabletPacketMessage = 0x7FF0;
constexpr WPARAM kFloatCommand = 0xE000;
constexpr WPARAM kFirstSystemCommand = 0xF000;
constexpr WPARAM kCandidateListClosed = 4;
constexpr WPARAM kCandidateListOpened = 5;

// Set when CreateMDIClient subclasses the client; MDIClientProc hands its messages on to it.
WNDPROC gSystemMDIClientProc = nullptr;

LRESULT DefaultFrameHandling(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // DefFrameProcA must stand in for DefWindowProcA here, because it also sizes the client,
    // switches documents and runs the Window menu's commands.
    return DefFrameProcA(window, GetMDIClientWindow(), message, wParam, lParam);
}

HWND ActiveMDIChild(bool* maximised = nullptr) {
    BOOL zoomed = FALSE;
    HWND child = reinterpret_cast<HWND>(
        SendMessageA(GetMDIClientWindow(), WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&zoomed)));
    // Without a document the child is null and maximised is false.
    if (maximised != nullptr) *maximised = child != nullptr && zoomed != FALSE;
    return child;
}

void CreateMDIClient(HWND frame) {
    // Windows numbers the document windows upwards from this ID (30000, 30001 and so on), so the
    // program's command IDs must stay clear of that range.
    CLIENTCREATESTRUCT creation{nullptr, kFirstMDIChildID};
    HWND client =
        CreateWindowExA(IsWindowsVersion4OrLater() ? WS_EX_CLIENTEDGE : 0, "MDICLIENT", nullptr,
                        WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0, frame,
                        reinterpret_cast<HMENU>(kMDIClientID), GetProgramInstance(), &creation);
    // Called even when the client could not be made, so that the frame is recorded; subclassing
    // and the tablet context then do not happen.
    SetShellWindows(frame, client);
    if (client == nullptr) return;
    gSystemMDIClientProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(client, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MDIClientProc)));
    OpenTabletContext(frame);
}

// Hands a new event of the frame to the application at once, which frees it; nothing
// before the application exists.
void ProcessFrameEvent(int32_t kind, ShortPoint globalPoint) {
    RCommandContext* application = GetFoundationHooks().application.getApplication();
    if (application == nullptr) return;
    REvent* event = new RWinEvent(application);
    event->kind = kind;
    event->globalPoint = globalPoint;
    event->Process();
}

LRESULT HandleSize(HWND window, WPARAM wParam, LPARAM lParam) {
    UpdateFrameRects();
    ShellState& state = GetShellState();
    // Cleared first, so that a true value after the event can only come from handling this resize.
    // DefFrameProcA would stretch the client over the whole frame and undo the margins, so it is
    // left out in that case. This works only because ProcessFrameEvent runs the event before it
    // returns.
    state.marginsApplied = false;
    // The point carries the new client width and height, not a position.
    ProcessFrameEvent(kFrameResizedEvent, ShortPoint{static_cast<int16_t>(LOWORD(lParam)),
                                                     static_cast<int16_t>(HIWORD(lParam))});
    if (state.marginsApplied) return 0;
    return DefaultFrameHandling(window, WM_SIZE, wParam, lParam);
}

void DrawLine(HDC dc, int color, int left, int right, int y) {
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(color));
    HPEN previous = SelectObject(dc, pen);
    MoveToEx(dc, left, y, nullptr);
    // LineTo leaves out its end point: from 0 to 100 it draws pixels 0 to 99.
    LineTo(dc, right, y);
    // The old pen goes back first, since a pen still selected into a device context must not be
    // deleted.
    SelectObject(dc, previous);
    DeleteObject(pen);
}

// Older systems get a black frame around the document area; newer ones a sunken edge
// along the top when the document area leaves room for it.
void PaintFrame(HWND window) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    FillRect(dc, &paint.rcPaint, GetSysColorBrush(COLOR_BTNFACE));
    RECT client{};
    GetWindowRect(GetMDIClientWindow(), &client);
    // A RECT is converted as two points, from screen coordinates to those of the frame's client
    // area.
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&client), 2);
    if (!IsWindowsVersion4OrLater()) {
        // FrameRect draws its line just inside the given rectangle, so one pixel more on each side
        // puts the line around the document area, not over it.
        RECT outside{client.left - 1, client.top - 1, client.right + 1, client.bottom + 1};
        FrameRect(dc, &outside, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    } else if (client.top > 5) {
        DrawLine(dc, COLOR_BTNSHADOW, paint.rcPaint.left, paint.rcPaint.right, paint.rcPaint.top);
        DrawLine(dc, COLOR_BTNHIGHLIGHT, paint.rcPaint.left, paint.rcPaint.right,
                 paint.rcPaint.top + 1);
    }
    EndPaint(window, &paint);
}

// The session may end only when the application quits; a refusal leaves it running.
LRESULT HandleQueryEndSession(HWND window) {
    const ShellHooks& shell = GetFoundationHooks().shell;
    shell.setForeground(true, false);
    SetForegroundWindow(window);
    SetActiveWindow(window);
    // A failure out of quit means that quitting was refused. It is caught here so that it does not
    // pass through the window procedure into Windows; the quitting state is then taken back and
    // the answer 0 keeps the session open.
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        shell.setQuitting(true);
        shell.quit();
    });
    if (failure) shell.setQuitting(false);
    shell.setForeground(false, false);
    return failure ? 0 : 1;
}

void RepaintNonClientArea(HWND window, void*) {
    // Nothing moves or changes size; SWP_DRAWFRAME alone makes Windows recalculate and redraw the
    // frame and caption.
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_DRAWFRAME | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void HandleActivateApp(WPARAM active) {
    // Must come first, because the kind of the event below is read back from this state.
    SetApplicationActive(active != 0);
    ForEachProgramWindow(RepaintNonClientArea, nullptr);
    RCommandContext* application = GetFoundationHooks().application.getApplication();
    if (application == nullptr) return;
    REvent* event = new RWinEvent(application);
    event->kind = IsApplicationActive() ? kApplicationActivatedEvent : kApplicationDeactivatedEvent;
    event->character = 1;
    // Queued, unlike the resize event, which ProcessFrameEvent runs within its message.
    application->QueueCommand(event);
}

// The system-menu icon of a maximised document window, at the left end of the menu bar.
bool IsOnChildSystemMenuIcon(HWND frame, LPARAM lParam) {
    RECT frameRect{};
    GetWindowRect(frame, &frameRect);
    // Works in screen coordinates, as the mouse message does. With the frame at (100, 50), a
    // border of 1, a sizing frame of 4 and a caption button of 18 by 18, the icon starts at
    // 100+1+4 = 105 and 50+1+18+4 = 73, and covers 105 to 122 and 73 to 90.
    int left = frameRect.left + GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXFRAME);
    int top = frameRect.top + GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYSIZE) +
              GetSystemMetrics(SM_CYFRAME);
    RECT icon{left, top, left + GetSystemMetrics(SM_CXSIZE), top + GetSystemMetrics(SM_CYSIZE)};
    // The casts to int16_t keep the sign, since coordinates are negative on a monitor left of or
    // above the main one.
    POINT point{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
    return PtInRect(&icon, point) != FALSE;
}

void ExportClipboard(bool renderNow) {
    RCommandContext* application = GetFoundationHooks().application.getApplication();
    // The cast is unchecked, so the behavior registered under this identifier must be an
    // RClipboardBehavior. Without an application or such a behavior nothing is exported.
    auto* clipboard = application != nullptr
                          ? static_cast<RClipboardBehavior*>(
                                application->FindBehavior(RClipboardBehavior::kIdentifier))
                          : nullptr;
    if (clipboard != nullptr) clipboard->ExportClipboard(renderNow);
}

LRESULT HandleCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND child = ActiveMDIChild();
    // Values from 0xF000 up are Windows' own, such as SC_CLOSE. Lower ones are commands added to a
    // system menu, such as 0xE000: they reach the document as WM_COMMAND and stop here, also when
    // no document is open.
    if (message == WM_SYSCOMMAND && wParam < kFirstSystemCommand) {
        if (child != nullptr) PostMessageA(child, WM_COMMAND, wParam, 0);
        return 0;
    }
    // The default handling still follows, because DefFrameProcA needs WM_COMMAND to activate a
    // document picked by its ID from 30000 up.
    if (message == WM_COMMAND && child != nullptr) SendMessageA(child, message, wParam, lParam);
    return DefaultFrameHandling(window, message, wParam, lParam);
}

// Menu items with data of their own, else entries of the program's pop-up lists.
void HandleOwnerDrawnItem(HWND window, UINT message, LPARAM lParam) {
    LRESULT result = 0;
    if (HandleOwnerDrawnMenuMessage(message, lParam, &result)) return;
    if (message == WM_DRAWITEM)
        DrawOwnerDrawnItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    else
        MeasureOwnerDrawnItem(window, reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
}

}  // namespace

void UpdateFrameRects() {
    HWND frame = GetFrameWindow();
    if (frame == nullptr || IsIconic(frame) || IsZoomed(frame)) return;
    RECT window{};
    GetWindowRect(frame, &window);
    RECT borders{0, 0, 0, 0};
    // Adjusting an empty rectangle gives the border widths as offsets, negative at the left and
    // top. With -23 at the top and 4 at the right, a window from top 100 to right 500 gives 100+23
    // = 123 and 500-4 = 496.
    AdjustWindowRectEx(&borders, WS_OVERLAPPEDWINDOW, FALSE, 0);
    ShellState& state = GetShellState();
    state.frameRect =
        ShortRect{static_cast<int16_t>(window.top), static_cast<int16_t>(window.left),
                  static_cast<int16_t>(window.bottom), static_cast<int16_t>(window.right)};
    state.defaultFrameRect = ShortRect{static_cast<int16_t>(window.top - borders.top),
                                       static_cast<int16_t>(window.left - borders.left),
                                       static_cast<int16_t>(window.bottom - borders.bottom),
                                       static_cast<int16_t>(window.right - borders.right)};
}

void FollowMouseWhileTrackingMenuBar() {
    if (!GetMenuTrackingState().tracking) return;
    POINT cursor{0, 0};
    // The position is asked for because a timer message does not carry one.
    GetCursorPos(&cursor);
    FollowMouseInMenuBar(static_cast<int16_t>(cursor.x), static_cast<int16_t>(cursor.y));
}

LRESULT FrameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Before any filter: finished sound buffers must be counted during modal loops too.
    GetFoundationHooks().shell.frameWindowMessage(window, message, wParam, lParam);
    LRESULT filtered = 0;
    // A message the filter takes gets no further, and the filter's result is the answer.
    if (FilterModalMessage(window, message, wParam, lParam, &filtered)) return filtered;
    switch (message) {
        case WM_TIMER:
            if (wParam == kMenuBarTimer) FollowMouseWhileTrackingMenuBar();
            if (wParam == kIntervalTimer) RunDueTimers();
            break;
        case WM_CREATE:
            CreateMDIClient(window);
            break;
        case WM_DESTROY:
            SetCursorById(-2);
            // Closes what CreateMDIClient opened, while the frame's handle still exists.
            CloseTabletContext();
            PostQuitMessage(0);
            return 0;
        case WM_MOVE:
            UpdateFrameRects();
            break;
        case WM_SIZE:
            return HandleSize(window, wParam, lParam);
        case WM_ACTIVATE:
            if (IsReparenting()) return 0;
            // Windows sends WM_ACTIVATE only to top-level windows, so the document hears of it
            // through the frame.
            if (HWND child = ActiveMDIChild()) SendMessageA(child, message, wParam, lParam);
            break;
        case WM_PAINT:
            PaintFrame(window);
            return 0;
        case WM_RBUTTONUP:
            // Only presses on the frame itself come here: the document area and children
            // take their own.
            GetFoundationHooks().shell.showFrameMenu(static_cast<int16_t>(LOWORD(lParam)),
                                                     static_cast<int16_t>(HIWORD(lParam)));
            return 0;
        case WM_CLOSE:
            // Closing becomes the quit command. Answering 0 keeps the default handling from
            // destroying the frame before the program has agreed to quit.
            PostMessageA(window, WM_COMMAND, kQuitCommand, 0);
            return 0;
        case WM_QUERYENDSESSION:
            return HandleQueryEndSession(window);
        case WM_SYSCOLORCHANGE:
            if (RPlatformShell* shell = GetPlatformShell()) shell->FillUISettings(GetUISettings());
            break;
        case WM_ACTIVATEAPP:
            HandleActivateApp(wParam);
            break;
        case WM_NCACTIVATE:
            // Both returns keep DefFrameProcA from redrawing the caption. On deactivation 0
            // refuses the change, while 1 lets it go ahead with the caption as it was.
            if (IsReparenting()) return 0;
            if (IsControlTracking()) return 1;
            break;
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
            // A left press on the icon and a right press on the caption both lead to the system
            // menu, so it is rebuilt before the default handling opens it.
            if (wParam == static_cast<WPARAM>(message == WM_NCLBUTTONDOWN ? HTSYSMENU : HTCAPTION))
                PrepareFrameSystemMenu();
            break;
        case WM_NCLBUTTONDBLCLK: {
            bool maximised = false;
            HWND child = ActiveMDIChild(&maximised);
            if (!maximised || !IsOnChildSystemMenuIcon(window, lParam)) break;
            // The icon of a maximised document sits in the frame's menu bar, so the double click
            // arrives here but must close the document, not the frame.
            SendMessageA(child, WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        }
        case WM_COMMAND:
        case WM_SYSCOMMAND:
            return HandleCommand(window, message, wParam, lParam);
        case WM_INITMENU:
            GetFoundationHooks().menus.runMenuSetup();
            break;
        case WM_INITMENUPOPUP:
            // A nonzero high word marks a window's system menu. The float command is greyed while
            // the active document is maximised.
            if (HIWORD(lParam) != 0) {
                bool maximised = false;
                ActiveMDIChild(&maximised);
                EnableMenuItem(reinterpret_cast<HMENU>(wParam), kFloatCommand,
                               MF_BYCOMMAND | (maximised ? MF_GRAYED : MF_ENABLED));
            }
            break;
        case WM_IME_NOTIFY:
            if (wParam == kCandidateListOpened || wParam == kCandidateListClosed)
                SetCandidateWindowOpen(wParam == kCandidateListOpened);
            break;
        case WM_RENDERFORMAT:
        case WM_RENDERALLFORMATS:
            ExportClipboard(true);
            return 0;
        case WM_QUERYNEWPALETTE:
        case WM_PALETTECHANGED:
            return RealizeScreenPaletteInWindow(window, message, wParam);
        case kTabletPacketMessage:
            TakeTabletPacket(wParam, lParam);
            return 0;
        case WM_DRAWITEM:
        case WM_MEASUREITEM:
            HandleOwnerDrawnItem(window, message, lParam);
            return 1;
        default:
            break;
    }
    return DefaultFrameHandling(window, message, wParam, lParam);
}

LRESULT MDIClientProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            // The client's own procedure still gets the command afterwards.
            if (HWND child = ActiveMDIChild()) SendMessageA(child, message, wParam, lParam);
            break;
        case WM_SYSCOMMAND:
            // The frame's HandleCommand decides on system commands; returning here keeps the
            // client from acting on them a second time.
            SendMessageA(GetFrameWindow(), message, wParam, lParam);
            return 0;
        case WM_RBUTTONUP: {
            PrepareFrameSystemMenu();
            POINT point{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
            // The mouse message gives client coordinates, but the menu is placed on the screen.
            ClientToScreen(window, &point);
            ShowWindowMenuAt(GetFrameWindow(), -1, GetSystemMenu(GetFrameWindow(), FALSE), point);
            break;
        }
        default:
            break;
    }
    // CallWindowProcA is required, since the saved value may be a handle and not a plain function
    // address.
    return CallWindowProcA(gSystemMDIClientProc, window, message, wParam, lParam);
}

void PrepareFrameSystemMenu() {
    HWND frame = GetFrameWindow();
    // Passing TRUE throws away the changed copy and restores the standard menu, but returns no
    // handle, so the fresh copy is fetched by the second call. Without the reset, the commands
    // would be added again each time. Handles obtained before this call are no longer valid.
    GetSystemMenu(frame, TRUE);
    PrepareSystemMenu(frame, kFrameSystemMenuID, GetSystemMenu(frame, FALSE));
}
