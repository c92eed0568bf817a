/*
 * Implements the native window on Win32 windows: document, movable dialog and floating frame.
 * NewNativeWindow chooses the class and calls Create, which makes the window with the object as
 * creation parameter; AttachHandle must run during that creation, because Create fails when
 * handle_ is still null afterwards. Drawing then goes through one device context kept in dc_, with
 * origin_ as its scroll position and clipRegion_ as the held clip or update area. All objects
 * stand in one list, in order of creation, which the lookups by handle and owner search.
 */
#include "platform/windows/RWinNativeWindow.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "foundation/failure/Failure.h"
#include "platform/palettes/RWinFloatingWindow.h"
#include "platform/ports/RWinGDPort.h"
#include "platform/toolbox/ScreenGeometry.h"
#include "platform/toolbox/ShellWindows.h"
#include "platform/windows/NativeWindowClasses.h"
#include "platform/windows/WindowIcons.h"
#include "winsys/api/WinBase.h"
#include "winsys/api/WinGDI.h"
#include "winsys/api/WinMenus.h"
#include "winsys/api/WinMessages.h"
#include "winsys/api/WinStyles.h"

namespace {

// The largest 16-bit coordinate, used for a rectangle without practical limits.
constexpr int16_t kNoClip = 32767;

std::vector<RWinNativeWindow*>& LiveWindows() {
    // Built on first use, so the list exists whenever the first window registers itself.
    static std::vector<RWinNativeWindow*> windows;
    return windows;
}

// True only while HideFully hides a window; IsWhiteEraseActive reports it.
bool gWhiteErase = false;

RECT ToRect(const ShortRect& rect) {
    RECT result;
    ShortRectToRect(rect, &result);
    return result;
}

ShortRect ToShortRect(const RECT& rect) {
    ShortRect result;
    RectToShortRect(rect, &result);
    return result;
}

// The file name of a path without drive, folder or extension.
void KeepFileName(RString* title) {
    // "C:\docs\plan.v2.txt" becomes "plan.v2", as only the last dot after the last separator
    // counts. A name whose only dot comes first becomes empty.
    char text[256];
    title->CopyToNulTerminated(text);
    const char* name = text;
    for (const char* c = text; *c != '\0'; ++c)
        if (*c == '\\' || *c == '/' || *c == ':') name = c + 1;
    const char* dot = std::strrchr(name, '.');
    title->AssignBytes(name, static_cast<int32_t>(dot != nullptr ? dot - name : std::strlen(name)));
}

bool IsWindows4() {
    // The low byte of GetVersion is the major version number.
    return (GetVersion() & 0xFF) >= 4;
}

constexpr UINT_PTR kFloatCommand = 0xE000;

// Appends each item of from (text, identifier and state) to to.
void AppendMenuItems(HMENU from, HMENU to) {
    const int count = GetMenuItemCount(from);
    for (int i = 0; i < count; ++i) {
        char text[256] = {};
        const auto position = static_cast<UINT>(i);
        GetMenuStringA(from, position, text, sizeof(text), MF_BYPOSITION);
        // The state bits are passed on as the flags of the new item, so separators, checks and
        // greyed items come out alike.
        AppendMenuA(to, GetMenuState(from, position, MF_BYPOSITION), GetMenuItemID(from, i), text);
    }
}

HMENU CopyMenu(HMENU menu) {
    // Raises a failure when no menu can be made, so callers get a valid handle.
    HMENU copy = FailIfNull(CreatePopupMenu());
    AppendMenuItems(menu, copy);
    return copy;
}

bool IsSeparator(HMENU menu, int position) {
    return (GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION) & MF_SEPARATOR) != 0;
}

}  // namespace

void RemoveExtraSeparators(HMENU menu) {
    // Going backwards keeps the positions still to be visited valid after a deletion. Item,
    // separator, separator, item, separator loses its last entry, then the first of the two
    // neighbours, leaving item, separator, item. A separator at the very top stays.
    for (int i = GetMenuItemCount(menu) - 1; i >= 0; --i)
        if (IsSeparator(menu, i) && (i == GetMenuItemCount(menu) - 1 || IsSeparator(menu, i + 1)))
            DeleteMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
}

bool IsWhiteEraseActive() {
    return gWhiteErase;
}

RNativeWindow* NewNativeWindow(const NativeWindowSpec& spec, RNativeWindowOwner* window) {
    NativeWindowSpec effective = spec;
    // A resizable window that can float but is not floating now takes the document form, whatever
    // its kind says.
    if (effective.kind == NativeWindowSpec::kFloating && effective.resizable &&
        effective.floatable && !effective.floating)
        effective.kind = NativeWindowSpec::kDocument;
    RWinNativeWindow* native = effective.kind == NativeWindowSpec::kFloating
                                   ? new RWinFloatingWindow(effective, window)
                                   : new RWinNativeWindow(effective, window);
    if (std::optional<CaughtFailure> failure =
            CatchFailure([&] { native->Create(effective.bounds, effective.title); })) {
        // The destructor releases whatever part of the window had been created before the failure
        // is raised again.
        delete native;
        RaiseFailure(failure->code, failure->message);
    }
    return native;
}

RWinNativeWindow::RWinNativeWindow(const NativeWindowSpec& spec, RNativeWindowOwner* owner)
    : owner_(owner) {
    spec_ = spec;
    // The object joins the list before it has a handle, so FromOwner finds it at once while
    // FromHandle does not yet.
    LiveWindows().push_back(this);
}

RWinNativeWindow::~RWinNativeWindow() {
    auto& live = LiveWindows();
    // Leaving the list comes before the window is destroyed, so messages sent during the
    // destruction no longer reach this object through FromHandle.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    ReleaseHandle();
    // The copy is attached to no window, so Windows does not destroy it along with one.
    if (systemMenuCopy_ != nullptr) DestroyMenu(systemMenuCopy_);
    ShowHiddenProgramWindows();
    delete port_;
    // The base destructor deletes port_ as well and must find null here.
    port_ = nullptr;
}

// A window hidden only while another was in front comes back once that one goes.
void RWinNativeWindow::ShowHiddenProgramWindows() {
    HWND frame = GetFrameWindow();
    // While the frame is minimised nothing is brought back.
    if (frame != nullptr && IsIconic(frame)) return;
    // Showing a window sends messages that may create others, so the loop runs over a copy of the
    // list.
    std::vector<RWinNativeWindow*> others = LiveWindows();
    for (RWinNativeWindow* other : others)
        if (other->handle_ != nullptr && !other->IsVisible()) ShowWindow(other->handle_, SW_SHOW);
}

RWinNativeWindow* RWinNativeWindow::FromHandle(HWND handle) {
    if (handle == nullptr) return nullptr;
    for (RWinNativeWindow* window : LiveWindows())
        if (window->handle_ == handle) return window;
    return nullptr;
}

RWinNativeWindow* RWinNativeWindow::LiveWindowAt(size_t index) {
    return index < LiveWindows().size() ? LiveWindows()[index] : nullptr;
}

RWinNativeWindow* RWinNativeWindow::FromOwner(RNativeWindowOwner* owner) {
    if (owner == nullptr) return nullptr;
    for (RWinNativeWindow* window : LiveWindows())
        if (window->owner_ == owner) return window;
    return nullptr;
}

void RWinNativeWindow::AttachHandle(HWND handle) {
    handle_ = handle;
    clipRegion_ = nullptr;
    // The classes are registered with CS_OWNDC, so this context belongs to the window and keeps
    // its origin, clip and modes between uses.
    dc_ = FailIfNull(GetDC(handle));
    // The initial palette is remembered so that ReleaseHandle can select it again before giving up
    // the context.
    contextPalette_ = reinterpret_cast<HPALETTE>(GetCurrentObject(dc_, OBJ_PAL));
    delete port_;
    port_ = new RWinGDPort(dc_);
}

void RWinNativeWindow::ReleaseHandle() {
    // The region is freed even without a window; everything after it needs the handle.
    if (clipRegion_ != nullptr) DeleteObject(clipRegion_);
    clipRegion_ = nullptr;
    if (handle_ == nullptr) return;
    HWND handle = handle_;
    if (contextPalette_ != nullptr) SelectPalette(dc_, contextPalette_, FALSE);
    contextPalette_ = nullptr;
    ReleaseDC(handle, dc_);
    // An MDI child has to be destroyed by its MDI client, which keeps account of its children;
    // other windows are destroyed directly.
    if (IsDocumentWindowClass(handle))
        SendMessageA(GetParent(handle), WM_MDIDESTROY, reinterpret_cast<WPARAM>(handle), 0);
    else
        DestroyWindow(handle);
    handle_ = nullptr;
    dc_ = nullptr;
    // The port outlives the device context and must let go of it.
    if (port_ != nullptr) static_cast<RWinGDPort*>(port_)->SetDeviceContext(nullptr);
}

HDC RWinNativeWindow::RequireDC() const {
    if (handle_ == nullptr || dc_ == nullptr) RaiseFailure(kFailNullObject, 0);
    return dc_;
}

// Widens a content rectangle by the window's present borders. If the client area starts 4 pixels
// right of and 23 below the window's corner, with 4 pixels left over at the right and bottom, (50,
// 60, 250, 160) becomes (46, 37, 254, 164). Before the window exists the rectangle is returned
// unchanged, so Create uses the bounds as the outer rectangle.
RECT RWinNativeWindow::AdjustRectForFrame(const ShortRect& bounds) const {
    RECT rect = ToRect(bounds);
    if (handle_ == nullptr) return rect;
    RECT window;
    RECT client;
    GetWindowRect(handle_, &window);
    GetClientRect(handle_, &client);
    POINT origin{0, 0};
    ClientToScreen(handle_, &origin);
    rect.left -= origin.x - window.left;
    rect.top -= origin.y - window.top;
    rect.right += window.right - (origin.x + client.right);
    rect.bottom += window.bottom - (origin.y + client.bottom);
    return rect;
}

void RWinNativeWindow::Create(const ShortRect& bounds, const RString& title) {
    RECT rect = AdjustRectForFrame(bounds);
    positioning_ = true;
    switch (spec_.kind) {
        case NativeWindowSpec::kDocument:
            CreateDocument(rect, title);
            break;
        case NativeWindowSpec::kMovableDialog:
            CreateMovableDialog(rect, title);
            break;
        case NativeWindowSpec::kFloating:
            CreateFloating(rect);
            break;
        default:
            positioning_ = false;
            RaiseFailure(kFailGeneral, 0);
            return;
    }
    positioning_ = false;
    // Window creation reports an error by returning without a handle; this turns it into a
    // failure.
    FailIfNull(handle_);
    SetBkMode(dc_, TRANSPARENT);
}

void RWinNativeWindow::CreateDocument(const RECT& rect, const RString& title) {
    HWND client = FailIfNull(GetMDIClientWindow());
    const char* className = RegisterNativeWindowClass(NativeWindowSpec::kDocument);
    // The other windows paint what they still owe now, before redrawing of the MDI client is
    // switched off.
    for (RWinNativeWindow* window : LiveWindows())
        if (window != this && window->handle_ != nullptr) window->UpdateNow();
    // Keeps the creation and the hiding that follows from showing on the screen; redrawing is
    // switched on again at the end.
    SendMessageA(client, WM_SETREDRAW, FALSE, 0);
    BOOL maximised = FALSE;
    SendMessageA(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximised));
    // A new document follows an active one that is maximised. The wish is only noted here, as the
    // window stays hidden until ShowFully uses it.
    showMaximised_ = maximised != FALSE || spec_.zoomState == NativeWindowSpec::kMaximised;
    // Messages sent during the creation may change the zoom state, so the requested one is saved
    // and put back afterwards.
    int16_t zoomState = spec_.zoomState;
    MDICREATESTRUCTA create{};
    create.szClass = className;
    create.szTitle = title.GetBuffer();
    create.hOwner = GetProgramInstance();
    create.x = rect.left;
    create.y = rect.top;
    create.cx = rect.right - rect.left;
    create.cy = rect.bottom - rect.top;
    create.style = WS_DISABLED;
    create.lParam = reinterpret_cast<LPARAM>(this);
    SendMessageA(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create));
    spec_.zoomState = zoomState;
    // The MDI client creates its children visible, but a new window must stay hidden and disabled
    // until SetVisible shows it.
    if (handle_ != nullptr) ShowWindow(handle_, SW_HIDE);
    if (handle_ != nullptr && IsWindows4() && owner_ != nullptr)
        SetWindowIcons(handle_, owner_->GetIconPictureID());
    SendMessageA(client, WM_SETREDRAW, TRUE, 0);
}

void RWinNativeWindow::CreateMovableDialog(const RECT& rect, const RString& title) {
    const char* className = RegisterNativeWindowClass(NativeWindowSpec::kMovableDialog);
    HWND owner = GetFrameWindow();
    RWinNativeWindow* active = FromHandle(GetActiveWindow());
    // An owned window stays in front of its owner, so a dialog opened from another dialog or from
    // a floating frame is owned by that one, not by the main frame.
    if (active != nullptr &&
        (active->spec_.kind == NativeWindowSpec::kMovableDialog || active->floatingFrame_))
        owner = active->handle_;
    CreateWindowExA(WS_EX_DLGMODALFRAME, className, title.GetBuffer(),
                    WS_POPUP | WS_CAPTION | WS_SYSMENU, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, owner, nullptr, GetProgramInstance(), this);
    if (handle_ == nullptr) return;
    // FALSE gives this window its own copy of the menu, so deleting commands leaves the menus of
    // other windows alone.
    HMENU menu = ::GetSystemMenu(handle_, FALSE);
    for (WPARAM command :
         {SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_NEXTWINDOW, SC_PREVWINDOW, SC_RESTORE, SC_TASKLIST})
        DeleteMenu(menu, static_cast<UINT>(command), MF_BYCOMMAND);
    // The deleted commands leave their separators behind, now side by side or at the end.
    RemoveExtraSeparators(menu);
}

void RWinNativeWindow::CreateFloating(const RECT& rect) {
    const char* className = RegisterNativeWindowClass(NativeWindowSpec::kFloating);
    // Set before the creation, because messages already arrive while the window is being made.
    floatingFrame_ = true;
    CreateWindowExA(0, className, nullptr, WS_POPUP, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, GetFrameWindow(), nullptr, GetProgramInstance(), this);
}

bool RWinNativeWindow::SetOrigin(const ShortPoint& origin) {
    if (handle_ == nullptr || IsIconic(handle_)) return false;
    // The viewport moves against the origin: with the origin at (0, 100), the port point (10, 120)
    // lands on pixel (10, 20).
    SetViewportOrgEx(dc_, -origin.h, -origin.v, nullptr);
    origin_ = origin;
    return true;
}

void RWinNativeWindow::ResetClip() {
    // A null region removes the clip altogether; otherwise the held clip or the update area
    // applies again. Clip regions are in pixels, so the origin plays no part.
    SelectClipRgn(RequireDC(), clipRegion_);
}

void RWinNativeWindow::IntersectClip(const ShortRect& rect) {
    IntersectClipRect(RequireDC(), rect.left, rect.top, rect.right, rect.bottom);
}

void RWinNativeWindow::ExcludeRect(const ShortRect& rect) {
    ExcludeClipRect(RequireDC(), rect.left, rect.top, rect.right, rect.bottom);
}

void RWinNativeWindow::GetClipBox(ShortRect* box) {
    RECT rect{};
    // An empty clip is reported as the widest rectangle instead of an empty one.
    if (::GetClipBox(RequireDC(), &rect) == NULLREGION) {
        *box = {-kNoClip, -kNoClip, kNoClip, kNoClip};
        return;
    }
    *box = ToShortRect(rect);
}

void RWinNativeWindow::SetClipRect(const ShortRect& rect) {
    HDC dc = RequireDC();
    HRGN region = CreateRectRgn(rect.left, rect.top, rect.right, rect.bottom);
    // The context takes a copy of the region, so clipRegion_ remains owned by this object and
    // ResetClip can select it again.
    SelectClipRgn(dc, region);
    if (clipRegion_ != nullptr) DeleteObject(clipRegion_);
    clipRegion_ = region;
}

RGDPort* RWinNativeWindow::GetPort() {
    return port_;
}

void RWinNativeWindow::InvalidateRect(const ShortRect& rect) {
    HDC dc = RequireDC();
    RECT clip{};
    RECT area = ToRect(rect);
    // Rectangle and clip box are both in port coordinates and can be intersected directly. The
    // result is then shifted into pixels for Windows: with the origin at (0, 100), a top of 120
    // becomes 20. When the clip is empty the whole rectangle is invalidated.
    if (::GetClipBox(dc, &clip) != NULLREGION) IntersectRect(&area, &area, &clip);
    POINT viewport{};
    GetViewportOrgEx(dc, &viewport);
    OffsetRect(&area, viewport.x, viewport.y);
    ::InvalidateRect(handle_, &area, FALSE);
}

void RWinNativeWindow::ValidateRect(const ShortRect& rect) {
    RequireDC();
    RECT area = ToRect(rect);
    ::ValidateRect(handle_, &area);
}

bool RWinNativeWindow::NeedsUpdate() {
    RECT rect{};
    // FALSE only asks for the update area, without erasing the background.
    return handle_ != nullptr && GetUpdateRect(handle_, &rect, FALSE) && !IsRectEmpty(&rect);
}

void RWinNativeWindow::UpdateNow() {
    if (handle_ != nullptr) UpdateWindow(handle_);
}

void RWinNativeWindow::ScrollRect(const ShortRect& rect, int16_t dh, int16_t dv) {
    HDC dc = RequireDC();
    RECT area = ToRect(rect);
    RECT clip{-kNoClip, -kNoClip, kNoClip, kNoClip};
    // ScrollDC needs an existing region to fill in, so an empty one is made for it.
    HRGN uncovered = CreateRectRgn(0, 0, 0, 0);
    ScrollDC(dc, dh, dv, &area, &clip, uncovered, nullptr);
    InvalidateRgn(handle_, uncovered, TRUE);
    DeleteObject(uncovered);
}

void RWinNativeWindow::BeginUpdate(ShortRect* rect) {
    // A region already held means that a paint is running or a clip rectangle is set, and this one
    // would overwrite it.
    if (clipRegion_ != nullptr) return RaiseFailure(kFailGeneral, 0);
    HDC dc = RequireDC();
    clipRegion_ = CreateRectRgn(0, 0, 0, 0);
    // The update region has to be read first, since BeginPaint marks it as painted.
    GetUpdateRgn(handle_, clipRegion_, FALSE);
    // The class has its own device context, so painting uses dc_ and the result is only tested for
    // null.
    if (BeginPaint(handle_, &paint_) == nullptr) return RaiseFailure(kFailNullObject, 0);
    RealizePalette(dc);
    GetViewportOrgEx(dc, &updateOrigin_);
    RECT box{};
    GetRgnBox(clipRegion_, &box);
    *rect = ToShortRect(box);
}

void RWinNativeWindow::EndUpdate() {
    HDC dc = RequireDC();
    if (clipRegion_ != nullptr) DeleteObject(clipRegion_);
    clipRegion_ = nullptr;
    EndPaint(handle_, &paint_);
    // Removes the clip, so drawing outside a paint reaches the whole client area again.
    SelectClipRgn(dc, nullptr);
}

void RWinNativeWindow::ScreenToWindow(ShortPoint* point) {
    POINT origin{0, 0};
    if (handle_ != nullptr) ClientToScreen(handle_, &origin);
    // Differences beyond the 16-bit range go through WrapShort; without a window the point stays
    // as it is.
    point->h = WrapShort(point->h - origin.x);
    point->v = WrapShort(point->v - origin.y);
}

void RWinNativeWindow::GlobalToLocal(ShortPoint* point) {
    ScreenToWindow(point);
    // With the client area at (100, 50) and the origin at (0, 200), the screen point (110, 70)
    // becomes pixel (10, 20) and then port point (10, 220). LocalToGlobal takes the same steps
    // backwards.
    point->AddInPlace(origin_);
}

void RWinNativeWindow::LocalToGlobal(ShortPoint* point) {
    POINT origin{0, 0};
    if (handle_ != nullptr) ClientToScreen(handle_, &origin);
    point->SubtractInPlace(origin_);
    point->h = WrapShort(point->h + origin.x);
    point->v = WrapShort(point->v + origin.y);
}

void RWinNativeWindow::GetBackColor(RGB16* color) {
    // The 8-bit parts move into the high byte of the 16-bit ones, so 0xC0 becomes 0xC000.
    COLORREF back = GetBkColor(RequireDC());
    *color = RGB16{static_cast<uint16_t>(GetRValue(back) << 8),
                   static_cast<uint16_t>(GetGValue(back) << 8),
                   static_cast<uint16_t>(GetBValue(back) << 8)};
}

void RWinNativeWindow::GetContentRect(ShortRect* rect) {
    RequireDC();
    RECT client;
    GetClientRect(handle_, &client);
    *rect = ToShortRect(client);
}

void RWinNativeWindow::SetBounds(const ShortRect& rect, bool redraw) {
    RequireDC();
    // SetWindowPos places the outer rectangle, so the borders are added to the content first.
    RECT window = AdjustRectForFrame(rect);
    positioning_ = true;
    UINT flags = SWP_NOACTIVATE | SWP_NOZORDER | (redraw ? 0 : SWP_NOREDRAW);
    SetWindowPos(handle_, nullptr, window.left, window.top, window.right - window.left,
                 window.bottom - window.top, flags);
    positioning_ = false;
}

void RWinNativeWindow::SetTitle(const RString& title) {
    RequireDC();
    RString255 text;
    // A copy is shortened, since the caller's title must not change; only floating frames reduce
    // it to the file name.
    text.Assign(title);
    if (floatingFrame_ && text.GetByteLength() > 0) KeepFileName(&text);
    SetWindowTextA(handle_, text.GetBuffer());
}

void RWinNativeWindow::GetTitle(RString* title) {
    RequireDC();
    char text[101] = {};
    // At most 100 characters are read, leaving room for the closing zero.
    GetWindowTextA(handle_, text, 101);
    title->AssignNulTerminated(text);
}

bool RWinNativeWindow::IsVisible() {
    return handle_ != nullptr && IsWindowVisible(handle_);
}

void RWinNativeWindow::Select() {
    RequireDC();
    SetVisible(true, true);
    // A floating frame comes to the top without taking the activation from the document.
    if (floatingFrame_)
        SetWindowPos(handle_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    HWND client = GetMDIClientWindow();
    BOOL maximised = FALSE;
    if (client != nullptr)
        SendMessageA(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximised));
    // With a maximised document active, the whole window is marked for repainting.
    if (maximised) ::InvalidateRect(handle_, nullptr, FALSE);
}

void RWinNativeWindow::SetVisible(bool visible, bool full) {
    RequireDC();
    // The quiet way leaves activation and z-order alone, and floating windows take it even when
    // full is asked for. A window is enabled before it is shown and disabled after it is hidden,
    // so it is not seen disabled in between.
    if (!full || spec_.floating) {
        constexpr UINT kQuiet = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER;
        if (!visible) {
            SetWindowPos(handle_, nullptr, 0, 0, 0, 0, kQuiet | SWP_HIDEWINDOW);
            EnableWindow(handle_, FALSE);
        } else {
            EnableWindow(handle_, TRUE);
            SetWindowPos(handle_, nullptr, 0, 0, 0, 0, kQuiet | SWP_SHOWWINDOW);
        }
        return;
    }
    if (visible)
        ShowFully();
    else
        HideFully();
}

void RWinNativeWindow::HideFully() {
    // A minimised window occupies only its icon's place, so the position it would be restored to
    // is kept in the specification.
    if (spec_.zoomState == NativeWindowSpec::kMinimised) {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof(placement);
        GetWindowPlacement(handle_, &placement);
        spec_.bounds = ToShortRect(placement.rcNormalPosition);
    }
    // Asked before hiding, because that may change the activation and the order of the windows.
    bool wasTop = GetNextProgramWindow(nullptr) == owner_;
    gWhiteErase = true;
    ShowWindow(handle_, SW_HIDE);
    gWhiteErase = false;
    SendMessageA(handle_, WM_NCACTIVATE, FALSE, 0);
    EnableWindow(handle_, FALSE);
    if (!wasTop) return;
    // Only a window that was in front passes its place on: the next visible program window comes
    // to the top and, as SWP_NOACTIVATE is not given, becomes active.
    for (RNativeWindowOwner* next = GetNextProgramWindow(owner_); next != nullptr;
         next = GetNextProgramWindow(next)) {
        RWinNativeWindow* window = FromOwner(next);
        if (window == nullptr || !window->IsVisible()) continue;
        SetWindowPos(window->handle_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        return;
    }
}

void RWinNativeWindow::ShowFully() {
    // The window that was in front gets an inactive caption before this one is shown as the active
    // one.
    RWinNativeWindow* below = FromOwner(GetNextProgramWindow(owner_));
    if (below != nullptr && below->handle_ != nullptr)
        SendMessageA(below->handle_, WM_NCACTIVATE, FALSE, 0);
    EnableWindow(handle_, TRUE);
    int command = SW_SHOW;
    // This wish from the creation holds for one showing and goes before the zoom state; it is
    // cleared below.
    if (showMaximised_) {
        command = SW_SHOWMAXIMIZED;
    } else if (spec_.zoomState == NativeWindowSpec::kMaximised) {
        command = SW_SHOWMAXIMIZED;
    } else if (spec_.zoomState == NativeWindowSpec::kMinimised) {
        command = SW_SHOWMINIMIZED;
    } else if (spec_.zoomState != NativeWindowSpec::kNormal) {
        return RaiseFailure(kFailGeneral, 0);
    }
    ShowWindow(handle_, command);
    showMaximised_ = false;
    // The MDI client must learn of the change to know which document is active.
    if (IsDocumentWindowClass(handle_))
        SendMessageA(GetParent(handle_), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(handle_), 0);
    SendMessageA(handle_, WM_NCACTIVATE, TRUE, 0);
    SendMessageA(handle_, WM_CHILDACTIVATE, 0, 0);
}

void RWinNativeWindow::DrawGrowBox(const ShortRect& rect) {
    if (handle_ == nullptr) return;
    RECT area = ToRect(rect);
    FillRect(dc_, &area, GetSysColorBrush(COLOR_BTNFACE));
    if (!IsWindows4()) {
        RECT frame{area.left - 1, area.top - 1, area.right + 1, area.bottom + 1};
        FrameRect(dc_, &frame, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        return;
    }
    // The pens take turns, giving diagonals in shadow, highlight and face colour. In a 12 by 12
    // area at (0, 0), the first runs from (11, 0) towards (0, 11), the second from (11, 1) towards
    // (1, 11).
    HPEN pens[3] = {CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW)),
                    CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT)),
                    CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE))};
    HPEN previous = SelectObject(dc_, pens[0]);
    for (int i = 0; area.top + i < area.bottom && area.left + i < area.right; ++i) {
        SelectObject(dc_, pens[i % 3]);
        MoveToEx(dc_, area.right - 1, area.top + i, nullptr);
        LineTo(dc_, area.left + i, area.bottom - 1);
    }
    // Frees the last pen from the context, so that all three can be deleted.
    SelectObject(dc_, previous);
    for (HPEN pen : pens) DeleteObject(pen);
}

void RWinNativeWindow::SetFloating(bool asChild) {
    if (handle_ == nullptr) return;
    auto style = static_cast<DWORD>(GetWindowLongA(handle_, GWL_STYLE));
    // The two styles exclude each other and SetParent does not change them, so they are swapped
    // here.
    style &= ~(WS_POPUP | WS_CHILD);
    style |= asChild ? WS_CHILD : WS_POPUP;
    SetWindowLongA(handle_, GWL_STYLE, static_cast<LONG>(style));
    SetReparenting(true);
    SetParent(handle_, asChild ? GetFrameWindow() : nullptr);
    SetReparenting(false);
}

void RWinNativeWindow::SetZoomState(int16_t state) {
    static constexpr WPARAM kCommands[] = {SC_RESTORE, SC_MAXIMIZE, SC_MINIMIZE};
    // The test also protects the table below, which is indexed by state minus one: 1 restores, 2
    // maximises, 3 minimises.
    if (state < NativeWindowSpec::kNormal || state > NativeWindowSpec::kMinimised)
        return RaiseFailure(kFailGeneral, 0);
    spec_.zoomState = state;
    // Without a window the state is merely stored, and ShowFully applies it later.
    if (handle_ != nullptr) SendMessageA(handle_, WM_SYSCOMMAND, kCommands[state - 1], 0);
}

HMENU RWinNativeWindow::GetSystemMenu() {
    RequireDC();
    HMENU menu = ::GetSystemMenu(handle_, FALSE);
    // The first call saves the menu as it was; each call then empties the real menu and refills it
    // from the copy. Commands appended for an earlier showing thus do not pile up, and the menu
    // handle stays the same.
    if (systemMenuCopy_ == nullptr) systemMenuCopy_ = CopyMenu(menu);
    while (GetMenuItemCount(menu) > 0) DeleteMenu(menu, 0, MF_BYPOSITION);
    AppendMenuItems(systemMenuCopy_, menu);
    if (spec_.floatable)
        InsertMenuA(menu, static_cast<UINT>(SC_MAXIMIZE), MF_BYCOMMAND | MF_STRING, kFloatCommand,
                    "&Float");
    return menu;
}
