/*
 * Switches a palette between floating and docked and keeps its size, content layout and remembered
 * bounds in step. FitToKind measures a shape for a layout kind, SetDockSide changes the native
 * window and places the frame, and SetFrame refits the content and records floating bounds. While
 * inDockChange_ is set, SetFrame does neither of these and just passes the rectangle on. Show and
 * a double click reach these steps through DockWindowAt, while a single press starts an
 * RDockTracker.
 */
#include "framework/docking/RDockableWindow.h"

#include "foundation/events/REvent.h"
#include "foundation/failure/Failure.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/utilities/UISettings.h"
#include "framework/docking/DockManager.h"
#include "framework/docking/RDockTracker.h"
#include "platform/ports/Bevels.h"
#include "platform/ports/RGDPort.h"

namespace {

// Where a window floats before it was ever placed: the framework's placement default.
constexpr LongRect kDefaultWindowRect{50, 50, 350, 450};
// A size rule that keeps the window's own length on its axis.
constexpr int32_t kKeepOwnSize = 5;
// The thickness of a bar laid out along a whole edge.
constexpr int16_t kBarLength = 2000;

ShortPoint SizeOf(const LongRect& rect) {
    return {ClampToShort(rect.right - rect.left), ClampToShort(rect.bottom - rect.top)};
}

// Places a size at the standard inset of 25: a width of 200 and a height of 80 give left 25, top
// 25, right 225, bottom 105.
LongRect FloatingRectOfSize(ShortPoint size) {
    const int32_t inset = RDockableWindow::kFloatingInset;
    return {inset, inset, inset + size.v, inset + size.h};
}

}  // namespace

RDockableWindow::RDockableWindow()
    : undockedBounds_(kDefaultWindowRect), normalBounds_(kDefaultWindowRect) {
    spec_.floatable = true;
    nativeDragFlag_ = true;
    // A window constructed before the manager exists does not enter its list, so the docking unit
    // has to be initialised first.
    if (DockManager* manager = GetDockManager()) manager->AddWindow(this);
}

RDockableWindow::~RDockableWindow() {
    // Leaving the list here keeps it free of pointers to destroyed windows.
    if (DockManager* manager = GetDockManager()) manager->RemoveWindow(this);
}

void RDockableWindow::FinishCreate(RDocument* document) {
    RWindow::FinishCreate(document);
    // Puts v in the upper 16 bits and h in the lower; 23 and 23 give 0x00170017. The cast to
    // uint16_t stops a negative h from spreading its sign into v's half.
    auto pack = [](int16_t v, int16_t h) {
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(v)) << 16 |
                                    static_cast<uint16_t>(h));
    };
    SetSizeLimits(pack(kMinimumSide, kMinimumSide), pack(sizeLimits_.bottom, sizeLimits_.right));
}

void RDockableWindow::GetDockName(RString* name) {
    GetTitle(name);
    // Positions count from 1. In "Tools:main" the colon is at 6 of 10, so 10 - 6 + 1 = 5
    // characters go and "Tools" remains. A title that starts with a colon gives an empty name.
    const int32_t colon = name->FindChar(':', 1);
    if (colon > 0) name->Delete(colon, name->GetCharCount() - colon + 1);
}

// Builds a starting proposal, lets GetPreferredSize adjust it and then stretches a band-spanning
// window. A bar's proposal is 2000 long and as thick as the snap distance, or as the window itself
// if its size rule says so. For the free kind the caller's size is the proposal, with the size of
// normalBounds_ standing in for 0 by 0.
void RDockableWindow::FitToKind(int32_t kind, ShortPoint* size, bool apply) {
    const ShortPoint given = *size;
    const int16_t snap = GetDockManager() != nullptr ? GetDockManager()->GetSnapDistance()
                                                     : DockManager::kSnapDistance;
    if (kind == kLayoutHorizontal) {
        const int16_t thickness =
            GetVerticalDeterminer() == kKeepOwnSize ? ClampToShort(GetSize().v) : snap;
        *size = {kBarLength, thickness};
    } else if (kind == kLayoutVertical) {
        const int16_t thickness =
            GetHorizontalDeterminer() == kKeepOwnSize ? ClampToShort(GetSize().h) : snap;
        *size = {thickness, kBarLength};
    } else if (size->h == 0 && size->v == 0) {
        *size = SizeOf(normalBounds_);
    }
    GetPreferredSize(kind, size, apply);
    if (SpansBand()) SpanBand(kind, DockManager::ClientSize(), size);
    // The window goes back to the size handed in, while the fitted one is returned through size.
    // When SetFrame is the caller, that is the size already in force, so the nested SetFrame sees
    // no change and the recursion ends.
    if (apply) SetSize(LongPoint{given.v, given.h}, false);
}

void RDockableWindow::SpanBand(int32_t kind, ShortPoint clientSize, ShortPoint* size) {
    // Before the frame reported a client size the bar keeps its own length.
    if (kind == kLayoutHorizontal && clientSize.h > 0) size->h = clientSize.h;
    if (kind == kLayoutVertical && clientSize.v > 0) size->v = clientSize.v;
}

void RDockableWindow::SetNativeDocked(bool docked) {
    if (nativeWindow_ == nullptr) return;
    // The old value is saved instead of assuming false, so a call inside another dock change
    // leaves the outer guard set. The failure is caught so the flag is restored before it is
    // raised again; otherwise later frames would go unrecorded.
    const bool guard = inDockChange_;
    inDockChange_ = true;
    std::optional<CaughtFailure> failure =
        CatchFailure([&] { nativeWindow_->SetFloating(docked); });
    inDockChange_ = guard;
    if (failure) RaiseFailure(failure->code, failure->message);
}

void RDockableWindow::SetDockSide(int16_t side, const ShortPoint& location,
                                  const ShortPoint& size) {
    dockSide_ = side;
    spec_.extraFlag = side != kDockFloating;
    const bool shown = IsShown();
    // Hidden during the switch, so the intermediate frames and styles do not show.
    if (shown) nativeWindow_->SetVisible(false, false);
    if (side != kDockFloating) {
        SetNativeDocked(true);
        const bool guard = inDockChange_;
        inDockChange_ = true;
        // Guarded, because the band has already settled this size: an ordinary SetFrame would fit
        // the content itself and hand the size back through SetSize.
        SetFrame({location.v, location.h, location.v + size.v, location.h + size.h}, false);
        // The content takes the layout of its band, as it was measured for it.
        ShortPoint laid = size;
        GetPreferredSize(SideToLayoutKind(side), &laid, true);
        inDockChange_ = guard;
        // Remembered so that a double click on the floating window can send it back to this side.
        lastDockSide_ = side;
    } else {
        SetNativeDocked(false);
        if (undockedBounds_.IsEmpty()) {
            ShortPoint fitted = SizeOf({0, 0, GetSize().v, GetSize().h});
            FitToKind(kLayoutFree, &fitted, false);
            undockedBounds_ = FloatingRectOfSize(fitted);
        }
        // Runs unguarded with dockSide_ already floating, so SetFrame also records the resulting
        // frame as the floating bounds.
        SetFrame(undockedBounds_, true);
    }
    if (shown) nativeWindow_->SetVisible(true, false);
}

void RDockableWindow::SetFrame(const LongRect& rect, bool invalidate) {
    if (inDockChange_) {
        RView::SetFrame(rect, invalidate);
        if (nativeWindow_ != nullptr) {
            ShortRect frame;
            rect.ToShortRect(&frame);
            nativeWindow_->SetBounds(frame, invalidate);
        }
        return;
    }
    const LongPoint oldSize = GetSize();
    RWindow::SetFrame(rect, invalidate);
    // A plain move keeps the content's layout; a changed size alone calls for a new fit.
    if (GetSize() != oldSize) {
        ShortPoint size{ClampToShort(GetSize().h), ClampToShort(GetSize().v)};
        FitToKind(SideToLayoutKind(dockSide_), &size, true);
        Invalidate();
    }
    // Docked frames are in client coordinates and must not overwrite the remembered screen
    // position. An empty frame does not reach normalBounds_, which FitToKind falls back on.
    if (dockSide_ == kDockFloating) {
        GetFrame(&undockedBounds_);
        if (!undockedBounds_.IsEmpty()) normalBounds_ = undockedBounds_;
    }
}

void RDockableWindow::SetSize(const LongPoint& size, bool invalidate) {
    const LongPoint& at = GetLocation();
    SetFrame({at.v, at.h, at.v + size.v, at.h + size.h}, invalidate);
}

void RDockableWindow::Show(bool shown, bool redraw) {
    if (shown == IsShown()) return;
    showRequested_ = shown;
    if (shown) {
        if (nativeWindow_ == nullptr) CreateNativeWindow();
        FailIfNull(nativeWindow_);
        const int16_t side = dockSide_;
        // The field gives up its side before the call, so it does not already equal the side being
        // asked for.
        dockSide_ = kDockChanging;
        DockWindowAt(this, side, redraw);
    } else {
        if (nativeWindow_ != nullptr) nativeWindow_->SetVisible(false, false);
        const int16_t side = dockSide_;
        dockSide_ = kDockChanging;
        // Hiding passes through the floating state, then the old side is put back. A palette
        // docked at the top still has kDockTop while hidden, and the next Show hands that side to
        // DockWindowAt.
        DockWindowAt(this, kDockFloating, redraw);
        dockSide_ = side;
        spec_.borderless = side != kDockFloating;
    }
    RWindow::Show(shown, redraw);
    // Shown without being opened, a window maps its views to its port here.
    if (shown && GetVisibleExtent().IsEmpty()) ComputePortMapping();
}

void RDockableWindow::DrawAll(const LongRect& rect) {
    RView::DrawAll(rect);
    // The edge is drawn after the views so that they do not paint over it.
    if (IsDocked()) DrawDockedEdge();
}

void RDockableWindow::DrawDockedEdge() {
    if (!Focus(false)) return;
    LongRect extent;
    GetExtent(&extent);
    ShortRect area;
    LocalToWindowRect(extent, &area);
    DrawRaisedBevel(GetPort(), area, false);
}

void RDockableWindow::Refit() {
    // A zero size makes a floating window start from normalBounds_; for a docked kind FitToKind
    // replaces it anyway.
    ShortPoint size{0, 0};
    FitToKind(SideToLayoutKind(dockSide_), &size, false);
    const LongPoint& at = GetLocation();
    SetFrame({at.v, at.h, at.v + size.v, at.h + size.h}, true);
    Invalidate();
    ShortPoint floating = SizeOf({0, 0, GetSize().v, GetSize().h});
    // Measures the floating shape even for a docked window, which keeps its present size. Docked
    // windows are then placed afresh by Relayout.
    FitToKind(kLayoutFree, &floating, true);
    undockedBounds_ = FloatingRectOfSize(floating);
    if (IsDocked() && GetDockManager() != nullptr) GetDockManager()->Relayout();
}

void RDockableWindow::AdjustFloatingSize(ShortPoint* size) {
    FitToKind(kLayoutFree, size, false);
}

void RDockableWindow::MouseDown(const LongPoint&, REvent* event, void*) {
    // A double click toggles between floating and the last docked side, which is the top until
    // another one is recorded. Without an event the press counts as a single click.
    if (event != nullptr && event->clickCount >= 2) {
        DockWindowAt(this, dockSide_ != kDockFloating ? kDockFloating : lastDockSide_, true);
        return;
    }
    // The tracker works on the screen, where the press is now.
    ShortPoint screen;
    GetFoundationHooks().input.getMouseLocation(&screen);
    PostCommand(new RDockTracker(this, LongPoint{screen.v, screen.h}));
}

RStatusBarWindow::RStatusBarWindow() {
    // Makes RDockTracker::Drop pass null instead of this window, so a bar dropped on the status
    // bar is not inserted before it.
    keepsPlace_ = true;
    dockSide_ = kDockBottom;
}

void RStatusBarWindow::Draw(const LongRect&) {
    if (!Focus(false)) return;
    LongRect extent;
    GetExtent(&extent);
    ShortRect area;
    LocalToWindowRect(extent, &area);
    const RGB16& face = GetUISettings().colors[0];
    GetPort()->FillRectWithColor(area, face.red, face.green, face.blue);
}

void RStatusBarWindow::DrawDockedEdge() {
    if (!Focus(false)) return;
    LongRect extent;
    GetExtent(&extent);
    ShortRect area;
    LocalToWindowRect(extent, &area);
    RGDPort* port = GetPort();
    port->SetForeColor(GetUISettings().colors[2]);
    // The right edge lies outside the area: for 0 to 800 the line is drawn to 799.
    port->DrawLine(area.left, area.top, static_cast<int16_t>(area.right - 1), area.top);
    port->ResetPen();
}
