/*
 * Takes a window from template to close. Reading a template fills spec_, the size limits and the
 * title and enters the window in the window list, while Show alone decides when a native window
 * exists. Native events arrive at HandleNativeEvent, which focuses, retargets and passes them on
 * to the view tree. The target lives in two places, target_ here and the application's own, and
 * Activate, Close and ViewRemoved keep the two in step. Closing runs from a posted command through
 * RequestClose to CloseWindow, which may delete the object.
 */
#include "framework/windows/RWindow.h"

#include <algorithm>

#include "foundation/events/REvent.h"
#include "foundation/failure/Failure.h"
#include "foundation/menus/MenuSet.h"
#include "foundation/objects/ClassRegistry.h"
#include "foundation/objects/RObjectStream.h"
#include "foundation/resources/ResourceStrings.h"
#include "framework/application/RApplication.h"
#include "framework/application/RDocument.h"
#include "framework/status/StatusViews.h"
#include "framework/windows/RCloseWindowCommand.h"
#include "framework/windows/RDialogBehavior.h"
#include "framework/windows/WindowList.h"
#include "framework/windows/WindowTitles.h"
#include "platform/toolbox/Help.h"
#include "platform/windows/RWinNativeWindow.h"

REGISTER_CLASS(RWindow)

namespace {

constexpr int32_t kCloseCommand = 31;
constexpr int32_t kEventWantsTarget = 26;
constexpr int32_t kEventControlHit = 3;
constexpr int32_t kEventBecameActive = 37;
constexpr uint32_t kHelpIdentifier = 0x68656C70;  // 'help'

// A size as SetSizeLimits takes it: v in the high half, h in the low.
int32_t PackSize(int16_t v, int16_t h) {
    // The casts through uint16_t stop a negative h from spreading its sign bits into v's half.
    // PackSize(40, 80) gives 0x00280050.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(v)) << 16 |
                                static_cast<uint16_t>(h));
}

}  // namespace

RWindow::RWindow() {
    RegisterWindowClasses();
    // In sizeLimits_, top and left hold the smallest height and width, bottom and right the
    // largest.
    sizeLimits_ = GetDefaultSizeLimits();
}

// Subviews go first, while the native window still exists. The window then leaves whichever list
// SetDocument put it in: the document's if it has one, otherwise the application's.
RWindow::~RWindow() {
    while (RView* last = GetSubviewAt(CountSubviews())) delete last;
    DeleteNativeWindow();
    RemoveFromWindowList(this);
    if (RDocument* document = GetDocument())
        document->RemoveWindow(this);
    else if (RApplication* application = GetApplication())
        application->RemoveWindow(this);
}

void RWindow::DeleteNativeWindow() {
    if (nativeWindow_ == nullptr) return;
    // A view of this window focused for drawing would go on drawing into the deleted one.
    if (RView* focused = RView::GetFocusedView();
        focused != nullptr && focused->GetWindowView() == this)
        RView::ClearFocus();
    // Views are detached before the native window dies, and nativeWindow_ is already null while
    // its destructor runs, so a call back into IsShown or GetTitle does not touch it.
    RNativeWindow* native = nativeWindow_;
    AttachNativeWindow(nullptr);
    nativeWindow_ = nullptr;
    delete native;
}

void RWindow::CreateNativeWindow() {
    nativeWindow_ = NewNativeWindow(spec_, this);
    nativeWindow_->SetFloatingMode(spec_.floating);
    forced_ = false;
}

void RWindow::ReplaceNativeWindow(const NativeWindowSpec& spec) {
    // Unlike hiding through Show, nothing is read back from the old native window; the caller's
    // spec supplies title, bounds and zoom state. It must be in spec_ before CreateNativeWindow
    // builds from it.
    DeleteNativeWindow();
    spec_ = spec;
    CreateNativeWindow();
}

void RWindow::FinishCreate(RDocument*) {
    ComputeScreenBounds(&screenBounds_, true);
}

void RWindow::ReadFields(RObjectStream& stream) {
    RView::ReadFields(stream);
    ReadWindowFields(stream);
}

void RWindow::ReadWindowFields(RObjectStream& stream) {
    // The reads must keep the order of the stream: kind, target identifier, two flag bytes, then
    // the two title numbers.
    int16_t kind = stream.ReadShort();
    targetViewIdentifier_ = stream.ReadFourCharCode();
    uint8_t flagsA = stream.ReadByte();
    uint8_t flagsB = stream.ReadByte();
    titleList_ = stream.ReadShort();
    titleIndex_ = stream.ReadShort();
    // Bit 0x08 of flagsA and bit 0x01 of flagsB are ignored. A flagsA of 0xC6, for example, means
    // close box, resizable, closes its document and opens with it.
    spec_.hasCloseBox = (flagsA & 0x80) != 0;
    spec_.resizable = (flagsA & 0x40) != 0;
    acceptsClicksWhenInactive_ = (flagsA & 0x20) != 0;
    freesOnClose_ = (flagsA & 0x10) != 0;
    closesDocument_ = (flagsA & 0x04) != 0;
    opensWithDocument_ = (flagsA & 0x02) != 0;
    autoPosition_ = (flagsA & 0x01) != 0;
    staggers_ = (flagsB & 0x80) != 0;
    forceOnScreen_ = (flagsB & 0x40) != 0;
    centreVertically_ = (flagsB & 0x20) != 0;
    centreHorizontally_ = (flagsB & 0x10) != 0;
    spec_.floating = (flagsB & 0x08) != 0;
    hidesOnSuspend_ = (flagsB & 0x04) != 0;
    hideDeactivates_ = (flagsB & 0x02) != 0;
    RString255 title;
    // A list number of -1 means no title resource, and the title stays empty.
    if (titleList_ != -1) {
        ReadResourceString(title, titleList_, titleIndex_);
        // This comes before the markers are located, so the start and length recorded below fit
        // the title as it stands after this call.
        shortcutKey_ = ExtractShortcutKey(&title);
    }
    DecodeKind(kind);
    // The frame came in with the view's own fields; the native window is later created from this
    // copy in spec_.
    LongRect frame;
    GetFrame(&frame);
    frame.ToShortRect(&spec_.bounds);
    AddToWindowList(this);
    // Passes the limits set by the constructors through the virtual setter. A palette's minimum of
    // 25 by 80 goes in as 0x00190050.
    SetSizeLimits(PackSize(sizeLimits_.top, sizeLimits_.left),
                  PackSize(sizeLimits_.bottom, sizeLimits_.right));
    // SetTitleParameter needs both numbers later to find the part of the title it replaces.
    MarkedText marked = RemoveTitleMarkers(&title);
    titleMarkerStart_ = marked.start;
    titleKeptLength_ = marked.kept;
    SetTitle(title);
}

// Codes outside the listed ranges give a plain document window without a zoom box. 0x3C is a
// floating kind with a zoom box, since its low digit is 12, and 0x4C is the same but also
// floatable. The code never touches spec_.floating, which comes from a flag bit.
void RWindow::DecodeKind(int16_t code) {
    spec_.floatable = false;
    spec_.hasZoomBox = false;
    spec_.kind = NativeWindowSpec::kDocument;
    if (code >= 1 && code <= 5) {
        spec_.kind = NativeWindowSpec::kMovableDialog;
    } else if (code == 8 || code == 12) {
        spec_.hasZoomBox = true;
    } else if (code >= 0x30 && code <= 0x4F) {
        spec_.kind = NativeWindowSpec::kFloating;
        spec_.floatable = code >= 0x40;
        spec_.hasZoomBox = (code & 0x0F) == 12;
    }
}

void RWindow::SetDocument(RDocument* document) {
    // The old document has to be fetched before the base call replaces it, or the window could not
    // be taken off its list.
    RDocument* old = GetDocument();
    RView::SetDocument(document);
    if (old != nullptr && old != document) old->RemoveWindow(this);
    RApplication* application = GetApplication();
    if (document != nullptr) {
        // A window with a document is kept by that document and not by the application, and its
        // unhandled events go on to the same owner.
        if (application != nullptr) application->RemoveWindow(this);
        document->AddWindow(this);
        RString255 title;
        document->GetTitle(title);
        // An empty document title leaves the window's title as it is.
        if (title.GetByteLength() > 0) SetTitleParameter(title);
        SetNextHandler(document);
    } else if (application != nullptr) {
        application->AddWindow(this);
        SetNextHandler(application);
    }
}

REventHandler* RWindow::GetNextHandler() {
    if (spec_.floating) {
        // A palette hands what it does not handle to the target of the active window, so its
        // commands act there. The test against this keeps the chain from leading back into the
        // palette itself.
        RWindow* front = GetActiveProgramWindow();
        if (front != nullptr && front != this && front->IsActive()) return front->GetTarget();
    }
    return RView::GetNextHandler();
}

void RWindow::SetTarget(RView* view) {
    RView* old = GetTarget();
    // The window as its own target is stored as null, which GetTarget turns back into the window.
    // Comparing GetTarget before and after therefore sees null and this as the same target and
    // sends no notices.
    target_ = view == this ? nullptr : view;
    RView* now = GetTarget();
    if (old == now) return;
    old->NotifyResignedTarget();
    now->NotifyBecameTarget();
}

void* RWindow::DoEvent(int32_t number, RObject* source, void* data) {
    if (number == kEventControlHit) {
        auto* control = dynamic_cast<RView*>(source);
        // A control with the help identifier is answered here and goes no further.
        if (control != nullptr && control->GetViewIdentifier() == kHelpIdentifier) {
            ShowHelp(kHelpContextCommand, FindHelpID());
            return nullptr;
        }
    }
    if (number == kEventWantsTarget) {
        auto* view = dynamic_cast<RView*>(source);
        // A view outside this window cannot become its target; the request is still used up.
        if (view != nullptr && IsDescendant(view)) SetTarget(view);
        return nullptr;
    }
    return RView::DoEvent(number, source, data);
}

void RWindow::ViewRemoved(RView* view) {
    // A target inside the removed branch leaves the tree with it.
    const auto removes = [view](const REventHandler* target) {
        // The application's target may be a handler that is not a view, and the cast then gives
        // null and no match.
        const auto* targetView = dynamic_cast<const RView*>(target);
        return targetView != nullptr && (targetView == view || view->IsDescendant(targetView));
    };
    RApplication* application = GetApplication();
    if (application != nullptr && removes(application->GetTarget())) application->SetTarget(this);
    // Cleared directly instead of through SetTarget, so the departing view gets no resign notice;
    // GetTarget falls back to the window.
    if (removes(target_)) target_ = nullptr;
    RView::ViewRemoved(view);
}

bool RWindow::DoMenuCommand(int32_t number) {
    if (number != kCloseCommand) return RView::DoMenuCommand(number);
    // A floating window does nothing but still reports the command as handled, so it does not
    // travel on to the active window and close that.
    if (!spec_.floating) PostCommand(new RCloseWindowCommand(this));
    return true;
}

void RWindow::PrepareMenus() {
    // Returning before the base call leaves the close command and the base class's commands alone
    // during a modal loop.
    if (IsInModalLoop()) return;
    if (spec_.hasCloseBox) EnableCommand(kCloseCommand, true);
    RView::PrepareMenus();
}

bool RWindow::AcceptsMouse() {
    // An inactive floating window takes the mouse itself, but its subviews do so only with
    // acceptsClicksWhenInactive_, which SetFloating switches on.
    return RView::AcceptsMouse() && (active_ || acceptsClicksWhenInactive_ || spec_.floating);
}

bool RWindow::SubviewsAcceptMouse() {
    return RView::SubviewsAcceptMouse() && (active_ || acceptsClicksWhenInactive_);
}

bool RWindow::AcceptsSecondKind() {
    return RView::AcceptsSecondKind() && active_;
}

bool RWindow::SubviewsAcceptSecondKind() {
    return RView::SubviewsAcceptSecondKind() && active_;
}

int16_t RWindow::HitTestWindow(const LongPoint& point) {
    LongRect extent;
    GetExtent(&extent);
    // All four edges count as inside: with an extent from 0 to 100, h = 100 gives 1 and h = 101
    // gives 2.
    bool inside = point.v >= extent.top && point.v <= extent.bottom && point.h >= extent.left &&
                  point.h <= extent.right;
    return inside ? 1 : 2;
}

bool RWindow::HandleNativeEvent(REvent* event) {
    if (event->kind != kCloseBoxEvent) Focus(true);
    switch (event->kind) {
        case kMouseDownEvent: {
            // Pending drawing is finished first, so the press meets up-to-date contents.
            UpdateNow();
            if (RApplication* application = GetApplication()) {
                application->SetTarget(GetTarget());
                application->EnableTooltips(true);
            }
            // The application's target has already moved by now, even if the press is refused
            // here.
            if (!IsCommandAllowed(1)) return false;
            return DispatchMouseDown({event->where.v, event->where.h}, event, nullptr);
        }
        case kWindowMovedEvent:
            // The same event field carries the new position for a move and the new size for a
            // resize.
            NativeMoved({event->globalPoint.v, event->globalPoint.h});
            break;
        case kWindowResizedEvent:
            NativeResized({event->globalPoint.v, event->globalPoint.h});
            break;
        case kCloseBoxEvent:
            if (IsCommandAllowed(7)) HandleCloseBox();
            break;
        case kZoomIn:
        case kZoomOut:
            // The two zoom event kinds have the values of kZoomIn and kZoomOut, so the kind serves
            // directly as the argument.
            Zoom(static_cast<int16_t>(event->kind));
            break;
        default:
            break;
    }
    return true;
}

void RWindow::Activate(bool active) {
    if (active && !IsShown()) return;
    // Only this part depends on a change of state. The rest runs on every call, so activating an
    // active window again sets the application's target anew.
    if (active != active_) {
        RView::Activate(active);
        active_ = active;
    }
    RApplication* application = GetApplication();
    if (active && application != nullptr && !spec_.floating && !IsModal())
        application->RebuildMenuBar();
    // A palette with no target of its own leaves the application's target alone, so keys keep
    // going to the document window behind it.
    bool ownTargetPalette = spec_.floating && GetTarget() == this;
    if (!ownTargetPalette && application != nullptr) {
        if (active) {
            HandleEvent(kEventBecameActive, this, nullptr);
            application->SetTarget(GetTarget());
        } else {
            application->SetTarget(nullptr);
        }
    }
    // The newly active window may offer its own status text.
    if (active) UpdateStatusBarText();
    if (active && !spec_.floating) NotifyFloatingWindows();
}

void RWindow::Show(bool shown, bool redraw) {
    bool wasActive = false;
    if (!shown && nativeWindow_ != nullptr) {
        // Noted before the native window is deleted, because the steps below need to know whether
        // the window was active when hiding began.
        wasActive = active_;
        // Title, zoom state and frame must be saved before the deletion; the next
        // CreateNativeWindow builds from them.
        nativeWindow_->GetTitle(&spec_.title);
        spec_.zoomState = nativeWindow_->GetZoomState();
        GetFrameInScreen16(&spec_.bounds);
        DeleteNativeWindow();
    } else if (shown && nativeWindow_ == nullptr) {
        CreateNativeWindow();
        AttachNativeWindow(FailIfNull(nativeWindow_));
    } else if (shown) {
        AttachNativeWindow(nativeWindow_);
    }
    if (!shown && !hideDeactivates_) Activate(false);
    if (spec_.floating)
        Activate(shown);
    else if (!shown && wasActive)
        Activate(false);
    if (nativeWindow_ != nullptr && shown) nativeWindow_->SetVisible(true, true);
    RView::Show(shown, redraw);
    // Hiding the active window can uncover others, which are redrawn at once.
    if (wasActive) UpdateAllWindows();
}

bool RWindow::IsShown() {
    // Asks the native window, so a window hidden by HideForSuspend counts as not shown although
    // its native window still exists.
    return nativeWindow_ != nullptr && nativeWindow_->IsVisible();
}

void RWindow::Close() {
    RView::Close();
    Show(false, true);
    if (!spec_.floating) return;
    RWindow* front = GetActiveProgramWindow();
    if (front == nullptr) return;
    RApplication* application = GetApplication();
    // Deactivating a palette that had its own target left the application with none, so the active
    // window's target takes over again.
    if (application != nullptr) application->SetTarget(front->GetTarget());
    front->GetTarget()->BringIntoView(true);
}

void RWindow::CloseWindow() {
    Close();
    // Callers must not touch the window after this. With freesOnClose_ false it survives, stays in
    // the window list and can be opened again.
    if (freesOnClose_) delete this;
}

void RWindow::RequestClose() {
    // Without a document the window closes itself. Otherwise closesDocument_, true by default,
    // decides whether the whole document closes or just this window. The window may be gone on
    // return.
    RDocument* document = GetDocument();
    if (document == nullptr)
        CloseWindow();
    else if (closesDocument_)
        document->Close();
    else
        document->CloseWindowOf(this);
}

void RWindow::HandleCloseBox() {
    if (IsInModalLoop()) {
        // In a modal loop the close box only ends the dialog, with kCloseBoxItem as its result and
        // without validation; no close command is posted.
        EndModal(kCloseBoxItem, false);
        return;
    }
    PostCommand(new RCloseWindowCommand(this));
}

void RWindow::BringToFront() {
    // Needs a native window, so the window must have been shown first.
    FailIfNull(nativeWindow_)->Select();
}

void RWindow::HideForSuspend() {
    if (!hidesOnSuspend_ || !IsShown()) return;
    // The native window is hidden but kept, and the flag marks it so that ShowAfterResume brings
    // back only windows that were visible.
    nativeWindow_->SetVisible(false, hideDeactivates_);
    hiddenForSuspend_ = true;
}

void RWindow::ShowAfterResume() {
    if (!hiddenForSuspend_) return;
    hiddenForSuspend_ = false;
    // The window may have been closed in the meantime, which leaves no native window to show.
    if (nativeWindow_ != nullptr) nativeWindow_->SetVisible(true, hideDeactivates_);
}

void RWindow::SetFloating(bool floating) {
    // The equality test also protects savedClickFlag_: a second SetFloating(true) would otherwise
    // save the forced true over the original value.
    if (!spec_.floatable || floating == spec_.floating) return;
    if (floating) {
        savedClickFlag_ = acceptsClicksWhenInactive_;
        acceptsClicksWhenInactive_ = true;
    } else {
        acceptsClicksWhenInactive_ = savedClickFlag_;
    }
    if (nativeWindow_ != nullptr) nativeWindow_->SetFloatingMode(floating);
    spec_.floating = floating;
    ForceOnScreen(false);
}

void RWindow::SetTitle(const RString& text) {
    // The NativeWindowSpec keeps what fits; the native window takes the whole text.
    spec_.title.AssignBytes(text.GetBuffer(),
                            std::min(text.GetByteLength(), spec_.title.GetCapacity()));
    // Without a native window the copy in spec_ is enough, since CreateNativeWindow passes it on.
    if (nativeWindow_ == nullptr) return;
    RString255 current;
    nativeWindow_->GetTitle(&current);
    if (!TitlesEqual(current, text)) nativeWindow_->SetTitle(text);
}

// The native window is asked first because spec_ may hold only the part of a long title that
// fitted.
void RWindow::GetTitle(RString* text) {
    if (nativeWindow_ != nullptr)
        nativeWindow_->GetTitle(text);
    else
        text->Assign(spec_.title);
}

void RWindow::SetTitleParameter(const RString& text) {
    // A start of 0 or less means the title has no replaceable part.
    if (titleMarkerStart_ <= 0) return;
    RString255 title;
    GetTitle(&title);
    ReplaceMarkedText(&title, titleMarkerStart_, titleKeptLength_, text);
    SetTitle(title);
}

RFloatWindow::RFloatWindow() {
    sizeLimits_.top = 25;
    sizeLimits_.left = 80;
    // These four flags hold for a palette built in code; ReadWindowFields sets each of them again
    // from the template.
    hidesOnSuspend_ = true;
    acceptsClicksWhenInactive_ = true;
    hideDeactivates_ = false;
    spec_.floating = true;
}

void RFloatWindow::ReadFields(RObjectStream& stream) {
    // The base call must come first, as it reads the close box flag used below.
    RWindow::ReadFields(stream);
    listedInWindowMenu_ = spec_.hasCloseBox;
    savedWithWorkspace_ = spec_.hasCloseBox;
}

REGISTER_CLASS(RFloatWindow)
REGISTER_CLASS_AS(RFloatWindow, T71FloatWindow)
