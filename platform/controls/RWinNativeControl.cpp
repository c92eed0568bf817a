/*
 * Moves native controls between a view's window, a Clipper and the hidden repository window, and
 * drives their drawing and clicks. CreateControl makes the window; AttachToView then picks its
 * container and passes a request to Embed, which places the control or, without a window, parks
 * it. TrackClick replays a press to the control and pumps messages until the shared tracking flag
 * drops. A result left by that tracking is handed to the owner by AttachToView once the control is
 * parked. Focus changes here run under shared flags that are set for the move and then restored.
 */
#include "platform/controls/RWinNativeControl.h"

#include <algorithm>

#include "foundation/failure/Failure.h"
#include "foundation/utilities/UITextStyle.h"
#include "platform/controls/ControlWindows.h"
#include "platform/events/InputState.h"
#include "platform/ports/UIFonts.h"
#include "platform/toolbox/Ctl3D.h"
#include "platform/toolbox/ShellWindows.h"
#include "platform/toolbox/ToolboxInput.h"
#include "platform/windowprocs/CommonMessages.h"
#include "platform/windows/NativeWindowClasses.h"
#include "platform/windows/RWinNativeWindow.h"
#include "winsys/api/WinControls.h"
#include "winsys/api/WinGDI.h"
#include "winsys/api/WinKeys.h"
#include "winsys/api/WinMessages.h"
#include "winsys/api/WinStyles.h"

namespace {

constexpr uint32_t kScrollViewBarSignature = 0x73736272;  // 'ssbr'
constexpr uint8_t kBoldFace = 1;
constexpr int kTitleBytes = 100;

// True only while TrackClick runs for a pop-up; IsPopupControlTracking reports it to other code.
bool gPopupTracking = false;

HWND HandleOf(RNativeWindow* window) {
    auto* native = dynamic_cast<RWinNativeWindow*>(window);
    return native == nullptr ? nullptr : native->GetHandle();
}

RECT ToRect(const ShortRect& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
}

void SetRedraw(HWND window, bool on) {
    SendMessageA(window, WM_SETREDRAW, on ? TRUE : FALSE, 0);
}

// Suspends a window's redrawing and keeps its update region; back on (when visible) with
// the kept region and the given one invalidated.
class SuspendedRedraw {
public:
    // A hidden window is left alone: switched back on only once shown, its redrawing would
    // stay off and its first showing would paint nothing.
    explicit SuspendedRedraw(HWND window)
        : window_(window),
          suspended_(IsWindowVisible(window) != FALSE),
          kept_(CreateRectRgn(0, 0, 0, 0)) {
        if (suspended_) SetRedraw(window_, false);
        // The pending region is copied, not taken, and an empty one later invalidates nothing.
        GetUpdateRgn(window_, kept_, FALSE);
    }
    // Redrawing comes back on before the invalidation, since a window with redrawing off does not
    // collect update regions. InvalidateRgn does not take over the region, so it is deleted here.
    ~SuspendedRedraw() {
        if (suspended_) SetRedraw(window_, true);
        InvalidateRgn(window_, kept_, TRUE);
        DeleteObject(kept_);
    }
    SuspendedRedraw(const SuspendedRedraw&) = delete;
    SuspendedRedraw& operator=(const SuspendedRedraw&) = delete;

private:
    HWND window_;
    bool suspended_;
    HRGN kept_;
};

// The re-parenting and focus-allowed flags set while the focus moves.
class FocusMove {
public:
    // The former values are saved, not assumed to be false, so a move inside another move leaves
    // the outer one's flags set.
    FocusMove() : reparenting_(IsReparenting()), allowed_(IsNativeFocusAllowed()) {
        SetReparenting(true);
        SetNativeFocusAllowed(true);
    }
    ~FocusMove() {
        SetReparenting(reparenting_);
        SetNativeFocusAllowed(allowed_);
    }
    FocusMove(const FocusMove&) = delete;
    FocusMove& operator=(const FocusMove&) = delete;

private:
    bool reparenting_;
    bool allowed_;
};

// Focus follows the view only when the request allows it, the view is the target and the program
// is active.
bool TakesFocus(const EmbedRequest& request) {
    return request.takeFocus && request.view->IsApplicationTarget() && IsApplicationActive();
}

// Focusing a window activates it; a field behind an alert must not take it from the alert.
bool IsInActiveWindow(HWND window) {
    return window != nullptr && GetAncestor(window, GA_ROOT) == GetActiveWindow();
}

// Takes a control out of its window in a fixed order: capture, focus, then parent. A control
// without a parent, or already in the repository, only gets its parent set, with no focus move or
// repaint of an old parent.
void Park(const EmbedRequest& request) {
    SetRedraw(request.container, false);
    HWND repository = GetRepositoryWindow();
    HWND parent = GetParent(request.container);
    const bool placed = parent != nullptr && parent != repository;
    // A parked control must hold neither the capture nor the focus: keys sent to a hidden
    // window would be lost, and activating it would deactivate the window it left.
    HWND captured = GetCapture();
    if (captured != nullptr && (captured == request.control || captured == request.container))
        ReleaseCapture();
    HWND focus = GetFocus();
    const bool holdsFocus =
        focus != nullptr && (focus == request.control || focus == request.container);
    // The focus goes to the frame window on request, otherwise to the window that the control is
    // leaving.
    HWND next = request.focusToFrame ? GetFrameWindow() : parent;
    if (placed &&
        (holdsFocus || (TakesFocus(request) && (request.focusToFrame || IsInActiveWindow(next))))) {
        FocusMove move;
        // A control that was focused by message alone has to be told by message that it loses the
        // focus, because SetFocus notifies only the real holder.
        if (request.focusByMessage) SendMessageA(request.control, WM_KILLFOCUS, 0, 0);
        SetFocus(next);
    }
    if (!placed) {
        SetParent(request.container, repository);
        return;
    }
    SuspendedRedraw suspended(parent);
    SetParent(request.container, repository);
    // The control is moved out of its Clipper separately. Destroying a window destroys its
    // children, so a control left inside would go with the Clipper when AttachToView releases it.
    if (request.container != request.control) {
        SetRedraw(request.control, false);
        SetParent(request.control, repository);
    }
}

}  // namespace

// Gives the postponed paints back when tracking ends. A window may have been destroyed meanwhile,
// so each handle is tested first.
DeferredPaints::~DeferredPaints() {
    for (const auto& [window, rect] : kept_)
        if (IsWindow(window)) InvalidateRect(window, &rect, TRUE);
}

// Holds back paints of windows other than the tracked one and its children; true means that the
// message has been dealt with.
bool DeferredPaints::Defer(const MSG& message) {
    if (message.message != WM_PAINT || message.hwnd == tracked_ || IsChild(tracked_, message.hwnd))
        return false;
    RECT rect{};
    GetUpdateRect(message.hwnd, &rect, FALSE);
    kept_.emplace_back(message.hwnd, rect);
    // WM_PAINT keeps coming while a window has an update region. Without this, the tracking loop
    // would fetch the same message again and again.
    ValidateRect(message.hwnd, nullptr);
    return true;
}

bool IsPopupControlTracking() {
    return gPopupTracking;
}

// Places the control at the view's extent, directly in the window or inside a Clipper cut to the
// visible part. The parent's redrawing is suspended for the whole move, so steps in between don't
// show.
void Embed(const EmbedRequest& request) {
    if (request.window == nullptr) {
        Park(request);
        return;
    }
    HWND parent = HandleOf(request.window);
    if (parent == nullptr) return;
    HDC dc = GetDC(parent);
    {
        SuspendedRedraw suspended(parent);
        SetParent(request.container, parent);
        POINT origin{0, 0};
        // The view's rectangles are relative to the context's origin, while MoveWindow needs
        // client coordinates. With an origin of (0, 40), a top of 10 becomes 50.
        GetViewportOrgEx(dc, &origin);
        ShortRect extent;
        request.view->GetControlExtentInWindow(&extent);
        RECT rect = ToRect(extent);
        if (IsWindowsVersion4OrLater() &&
            request.view->GetViewClassSignature() == kScrollViewBarSignature) {
            // The bar loses one pixel across its direction: 17 by 200 becomes 16 by 200, and 200
            // by 17 becomes 200 by 16.
            if (rect.right - rect.left < rect.bottom - rect.top)
                --rect.right;
            else
                --rect.bottom;
        }
        const bool separate = request.container != request.control;
        if (request.dropDownHeight != 0) {
            if (IsWindowsVersion4OrLater() && separate)
                rect = {rect.left - 2, rect.top - 2, rect.right + 2, rect.bottom};
            else if (UsesCtl3D(true))
                InflateRect(&rect, 1, 1);
            // The height of the list replaces the extent's own height and counts from the top,
            // after any widening for the frame.
            rect.bottom = rect.top + request.dropDownHeight;
        }
        const int width = rect.right - rect.left;
        const int height = rect.bottom - rect.top;
        if (!separate) {
            MoveWindow(request.control, rect.left + origin.x, rect.top + origin.y, width, height,
                       FALSE);
        } else {
            SetParent(request.control, request.container);
            SetRedraw(request.control, true);
            // The clip of the window's context, never more than the view shows.
            ShortRect shown;
            request.view->GetVisibleExtentInWindow(&shown);
            const RECT visible = ToRect(shown);
            RECT clip{};
            // Falls back to the visible extent when the context's clip is empty or misses it.
            // Otherwise the two are intersected: a clip from 0 to 300 and a visible part from 50
            // to 400 give 50 to 300.
            if (GetClipBox(dc, &clip) == NULLREGION || IsRectEmpty(&clip) ||
                !IntersectRect(&clip, &clip, &visible))
                clip = visible;
            MoveWindow(request.container, clip.left + origin.x, clip.top + origin.y,
                       clip.right - clip.left, clip.bottom - clip.top, FALSE);
            // The position is relative to the Clipper and may be negative. A control at 20 in a
            // Clipper at 50 is placed at -30, which cuts off its first 30 pixels.
            MoveWindow(request.control, rect.left - clip.left, rect.top - clip.top, width, height,
                       FALSE);
        }
        if (TakesFocus(request) && IsInActiveWindow(parent)) {
            FocusMove move;
            if (request.focusByMessage)
                SendMessageA(request.control, WM_SETFOCUS, 0, 0);
            else
                SetFocus(request.control);
            HideCaret(request.control);
        }
        // The container starts drawing again only in its final place, and is then invalidated as a
        // whole.
        SetRedraw(request.container, true);
        InvalidateRect(request.container, nullptr, TRUE);
    }
    ReleaseDC(parent, dc);
}

// No window exists yet. Derived constructors have to call CreateControl before anything uses
// Handle.
RWinNativeControl::RWinNativeControl(int32_t kind, RNativeControlOwner* owner)
    : kind_(kind), owner_(owner) {}

// The control goes before its Clipper, since a cached Clipper is only marked free and would keep
// the control as its child.
RWinNativeControl::~RWinNativeControl() {
    HWND container = container_;
    if (control_ != nullptr) DestroyWindow(control_);
    if (container != nullptr && container != control_) ReleaseClipper(container);
}

// Creates the window with its own identifier, counted up from 1000, and ties it to its owner.
// Until a Clipper is taken, container_ equals control_, which the other methods read as having no
// Clipper. Redrawing starts switched off.
void RWinNativeControl::CreateControl(const char* className, const RString& title, DWORD style,
                                      const RECT& rect, HWND parent) {
    static LONG_PTR nextIdentifier = 1000;
    // For a child window the menu argument of CreateWindowExA carries the identifier.
    const auto identifier = reinterpret_cast<HMENU>(nextIdentifier++);
    char text[256] = {};
    title.CopyToNulTerminated(text);
    control_ = CreateWindowExA(
        0, className, text, style, rect.left, rect.top, rect.right - rect.left,
        rect.bottom - rect.top, parent, identifier,
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE)), nullptr);
    if (control_ == nullptr) return RaiseFailure(kFailNullObject);
    container_ = control_;
    SetControlOwner(control_, owner_);
    SetRedraw(control_, false);
}

HWND RWinNativeControl::Handle() const {
    if (control_ == nullptr) RaiseFailure(kFailNullObject);
    return control_;
}

bool RWinNativeControl::IsVisible() {
    return IsWindowVisible(Handle()) && GetParent(container_) != GetRepositoryWindow();
}

// Redrawing is switched on for the change only if the control is visible outside the repository,
// and it is left off afterwards. Hide works the same way.
void RWinNativeControl::Show() {
    const bool visible = IsVisible();
    if (visible) SetRedraw(Handle(), true);
    ShowWindow(Handle(), SW_SHOW);
    SetRedraw(Handle(), false);
}

void RWinNativeControl::Hide() {
    const bool visible = IsVisible();
    if (visible) SetRedraw(Handle(), true);
    ShowWindow(Handle(), SW_HIDE);
    SetRedraw(Handle(), false);
}

void RWinNativeControl::SetEnabled(bool enabled) {
    // The focus leaves before the window is disabled, otherwise keys would go on to a window that
    // takes no input.
    if (!enabled && GetFocus() == Handle()) SetFocus(GetParent(control_));
    EnableWindow(control_, enabled ? TRUE : FALSE);
}

void RWinNativeControl::GetTitle(RString* title) {
    // The count passed to GetWindowTextA includes the ending zero, so at most 99 bytes of title
    // come back.
    char text[kTitleBytes + 1] = {};
    GetWindowTextA(Handle(), text, kTitleBytes);
    title->AssignNulTerminated(text);
}

void RWinNativeControl::SetTitle(const RString& title) {
    char text[256] = {};
    title.CopyToNulTerminated(text);
    SetWindowTextA(Handle(), text);
}

void RWinNativeControl::MoveTo(int16_t h, int16_t v) {
    RECT rect{};
    GetWindowRect(Handle(), &rect);
    MoveWindow(control_, h, v, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

void RWinNativeControl::SetSize(int16_t width, int16_t height) {
    RECT rect{};
    GetWindowRect(Handle(), &rect);
    POINT corner{rect.left, rect.top};
    // GetWindowRect answers in screen coordinates, but MoveWindow places a child relative to its
    // parent, so the corner is converted to keep the control where it is.
    ScreenToClient(GetParent(control_), &corner);
    MoveWindow(control_, corner.x, corner.y, width, height, TRUE);
}

void RWinNativeControl::SetVisible(bool visible) {
    if (visible)
        Show();
    else
        Hide();
}

void RWinNativeControl::Flash() {
    FlashWindow(Handle(), TRUE);
}

// Draws at once and then invalidates what the parent still had to paint, so that an immediate
// redraw does not lose the parent's pending update.
void RWinNativeControl::RedrawKeepingUpdate() {
    HWND parent = GetParent(container_);
    HRGN kept = CreateRectRgn(0, 0, 0, 0);
    if (parent != nullptr) GetUpdateRgn(parent, kept, FALSE);
    Draw();
    if (parent != nullptr) InvalidateRgn(parent, kept, FALSE);
    DeleteObject(kept);
}

void RWinNativeControl::SetDefault(bool isDefault) {
    if (isDefault == default_) return;
    default_ = isDefault;
    SetDefaultStyle(isDefault);
    RedrawKeepingUpdate();
}

// Changes only the look; default_ keeps what SetDefault last stored. Other events are ignored.
void RWinNativeControl::NotifyEvent(int32_t event) {
    if (event != kDefaultLookOnEvent && event != kDefaultLookOffEvent) return;
    SetDefaultStyle(event == kDefaultLookOnEvent);
    RedrawKeepingUpdate();
}

void RWinNativeControl::SetTextStyle(const UITextStyle& style) {
    HFONT font = GetUISmallFont();
    // Size 9 picks the normal or the emphasis font, and other sizes get the small one. Bold has to
    // be the only face bit: bold with another one gives the normal font.
    if (style.size == 9) font = style.face == kBoldFace ? GetUIEmphasisFont() : GetUIFont();
    SendMessageA(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

bool RWinNativeControl::NeedsOwnContainer() const {
    return owner_->LiesInClippingView();
}

// Chooses the container, embeds or parks the control, then delivers a waiting command. Without a
// clipping view the control is its own container.
void RWinNativeControl::AttachToView(RNativeWindow* window) {
    Handle();
    const bool own = NeedsOwnContainer();
    if (!own) {
        // A pop-up keeps the Clipper it once got, even while parked. Other controls take one for
        // each embedding and give it back after parking.
        container_ = control_;
    } else if ((window != nullptr && !IsPopup()) || container_ == control_) {
        HWND parent = window != nullptr ? GetParentWindow(window) : GetRepositoryWindow();
        if (container_ != control_) ReleaseClipper(container_);
        container_ = AcquireClipper(parent);
    }
    RNativeWindow* viewWindow = owner_->GetControlWindow();
    const bool floats = viewWindow != nullptr && viewWindow->GetSpec().floating;
    EmbedRequest request{container_, control_, owner_, window};
    request.dropDownHeight = GetDropDownHeight();
    request.focusToFrame = UsesCtl3D(true) && kind_ != kPushButtonKind && !IsPopup();
    // Controls of floating windows, and of views that show in no window, don't ask for the focus.
    request.takeFocus = viewWindow != nullptr && !floats;
    Embed(request);
    // Runs after Embed because only then has the control left the Clipper for the repository.
    if (window == nullptr && container_ != control_ && !IsPopup()) {
        ReleaseClipper(container_);
        container_ = control_;
    }
    if (window == nullptr && GetControlResult()) {
        // The result is cleared before the call, so a command that leads back here is not
        // delivered twice.
        SetControlResult(false);
        owner_->HandleOwnCommand();
    }
}

// Sends the press to the control and returns when its tracking is over. The tracking and result
// flags are reset first and read afterwards; the window procedures share them.
bool RWinNativeControl::TrackClick(const ShortPoint& point) {
    SetControlTracking(true);
    SetControlResult(false);
    // Read without pumping: a pump here would take the release, and whatever input comes
    // until then, before the control tracks it.
    const bool held = IsMouseButtonHeldUnpumped();
    HWND parent = GetParent(container_);
    HDC dc = GetDC(parent);
    POINT origin{0, 0};
    SetViewportOrgEx(dc, 0, 0, &origin);
    // The point is in the window the view shows in; the control wants its own coordinates.
    POINT inControl{point.h, point.v};
    MapWindowPoints(parent, control_, &inControl, 1);
    const LPARAM at = MAKELPARAM(inControl.x, inControl.y);
    // A control may run a message loop of its own inside the press, as a system scroll bar does.
    // When the button is already up, the release must be waiting in the queue, or that loop would
    // find no end.
    if (!held) PostMessageA(control_, WM_LBUTTONUP, 0, at);
    gPopupTracking = IsPopup();
    SendMessageA(control_, WM_LBUTTONDOWN, MK_LBUTTON, at);
    if (held || IsPopup()) {
        // Ends as a release would when nothing more can arrive.
        MSG message{};
        DeferredPaints paints(container_);
        // Ends when the tracking flag drops, and also on WM_QUIT (0) or an error (-1) from
        // GetMessageA. Messages refused by the pop-up's filter are dropped without ending the
        // loop.
        while (IsControlTracking() && GetMessageA(&message, nullptr, 0, 0) > 0) {
            if (paints.Defer(message)) continue;
            if (IsPopup() && !FilterTrackingMessage(message)) continue;
            TranslateMessage(&message);
            DispatchMessageA(&message);
            // For controls other than pop-ups, the dispatched release ends the loop even if the
            // flag is still set.
            if (!IsPopup() && message.message == WM_LBUTTONUP) break;
        }
    } else {
        SendMessageA(control_, WM_LBUTTONUP, 0, at);
    }
    if (!IsControlTracking() && GetControlResult() && IsPopup()) {
        if (!owner_->IsApplicationTarget()) {
            // The view is not the target, so the control is told to give up its focused look
            // before it is redrawn.
            SendMessageA(control_, WM_KILLFOCUS, 0, 0);
            Draw();
        }
        RECT rect{};
        GetWindowRect(control_, &rect);
        InflateRect(&rect, 1, 1);
        // The members right and bottom lie next to each other like a POINT's x and y, so each
        // corner converts with one call.
        ScreenToClient(parent, reinterpret_cast<POINT*>(&rect.left));
        ScreenToClient(parent, reinterpret_cast<POINT*>(&rect.right));
        InvalidateRect(parent, &rect, FALSE);
    }
    SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
    ReleaseDC(parent, dc);
    SetControlTracking(false);
    gPopupTracking = false;
    // The release went to the control, so the recorded button state is cleared by hand.
    SetLeftButtonDown(false);
    return true;
}

// Paints the control at once through UpdateWindow, not when the next paint message arrives. A
// control outside the window context's clip is not painted.
void RWinNativeControl::Draw() {
    HWND parent = GetParent(container_);
    if (parent == nullptr) return;
    ShortRect extent;
    owner_->GetControlExtentInWindow(&extent);
    RECT windowRect = ToRect(extent);
    InflateRect(&windowRect, 1, 1);
    RECT rect{0, 0, windowRect.right - windowRect.left, windowRect.bottom - windowRect.top};
    const bool textured =
        (kind_ == kCheckBoxKind || kind_ == kRadioButtonKind) && owner_->HasTexturedBackground();
    // On a textured background only the first 14 pixels, which hold the mark, are invalidated;
    // DrawTextOverTexture draws the text. An extent 100 wide grows to 102 and is then cut to 14.
    if (textured) rect.right = std::min<LONG>(rect.right, 14);
    HDC dc = GetDC(parent);
    // The extent is in the context's own coordinates: asked before its origin moves.
    const bool visible = RectVisible(dc, &windowRect) != FALSE;
    POINT origin{0, 0};
    SetViewportOrgEx(dc, 0, 0, &origin);
    if (visible) {
        InvalidateRect(control_, &rect, FALSE);
        UpdateWindow(control_);
    }
    SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
    ReleaseDC(parent, dc);
    if (textured) DrawTextOverTexture(extent);
}

// Draws the title straight into the parent, starting 14 pixels in, where the part repainted by
// Draw ends. An empty title draws nothing.
void RWinNativeControl::DrawTextOverTexture(const ShortRect& extent) {
    char text[257] = {};
    GetWindowTextA(control_, text, 256);
    if (text[0] == '\0') return;
    HWND parent = GetParent(container_);
    HDC dc = GetDC(parent);
    RECT rect = ToRect(extent);
    rect.left += 14;
    HGDIOBJ font =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(control_, WM_GETFONT, 0, 0)));
    // The texture is redrawn behind the text only without the focus; with the focus, a rectangle
    // is drawn around the text instead.
    const bool focused = GetFocus() == control_;
    if (!focused)
        owner_->DrawBackgroundBehind(
            {static_cast<int16_t>(rect.top), static_cast<int16_t>(rect.left),
             static_cast<int16_t>(rect.bottom), static_cast<int16_t>(rect.right)});
    SetBkMode(dc, TRANSPARENT);
    RECT measured = rect;
    DrawTextA(dc, text, -1, &rect, DT_SINGLELINE | DT_VCENTER);
    if (focused) {
        // DT_CALCRECT changes the rectangle to the size of the text and draws nothing, so it works
        // on a copy made before the drawing.
        DrawTextA(dc, text, -1, &measured, DT_SINGLELINE | DT_VCENTER | DT_CALCRECT);
        InflateRect(&measured, 1, 1);
        DrawFocusRect(dc, &measured);
    }
    // The context gets its former font back before it is released.
    SelectObject(dc, font);
    ReleaseDC(parent, dc);
}
