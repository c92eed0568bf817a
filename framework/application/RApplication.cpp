/*
 * Implements the application object's basic services and connects them to the layers below. Those
 * layers do not call the application directly: they go through tables of hooks and a toolbox
 * client, which SetApplication switches together with the global pointer. The object keeps lists
 * of documents and windows, the current target and a queue of pending items, and passes frame and
 * window questions on to the platform shell. Removing a window must also clear the queued events
 * that point to it.
 */
#include "framework/application/RApplication.h"

#include <memory>
#include <string>
#include <vector>

#include "foundation/clipboard/RClipboardBehavior.h"
#include "foundation/events/REvent.h"
#include "foundation/failure/Failure.h"
#include "foundation/failure/FailureAlert.h"
#include "foundation/files/RFileSpec.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/menus/MenuSet.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceStrings.h"
#include "foundation/strings/FixedStrings.h"
#include "framework/application/AllocationCallbackPause.h"
#include "framework/application/RFileListCommands.h"
#include "framework/application/RTooltipBehavior.h"
#include "framework/dialogs/Alerts.h"
#include "framework/docking/DockManager.h"
#include "framework/documents/RDocument.h"
#include "framework/documents/RFileDocument.h"
#include "framework/views/RView.h"
#include "framework/windows/RWindow.h"
#include "framework/windows/WindowList.h"
#include "platform/shell/RPlatformShell.h"
#include "platform/shell/RWinPlatformShell.h"
#include "platform/toolbox/PlatformModal.h"
#include "platform/toolbox/ScreenGeometry.h"
#include "platform/toolbox/ToolboxClient.h"
#include "platform/windows/RWinNativeWindow.h"
#include "winsys/api/Windows.h"

namespace {

// The hooks and the bridge below use this pointer without a null test, so they may be installed
// only while it is set; SetApplication keeps the two in step.
RApplication* gApplication = nullptr;

// The general message alert, its text as ^0.
constexpr int16_t kGeneralMessageAlert = 187;

// The toolbox's view of the installed application.
class ToolboxClientBridge final : public RToolboxClient {
public:
    void RequestCursorUpdate() override { gApplication->RequestCursorUpdate(); }
    void ClearFocus() override { gApplication->ClearFocus(); }
    RWindow* FindWindowObject(HWND handle) override {
        PointerList& list = GetWindowList();
        // The list counts from 1. Windows whose native window is missing or of another class are
        // passed over.
        for (int32_t i = 1; i <= list.Count(); ++i) {
            auto* window = static_cast<RWindow*>(list.At(i));
            auto* native = dynamic_cast<RWinNativeWindow*>(window->GetNativeWindow());
            if (native != nullptr && native->GetHandle() == handle) return window;
        }
        return nullptr;
    }
    REventHandler* GetWindowTarget(RWindow* window) override { return window->GetTarget(); }
    int16_t GetWindowContextMenuID(RWindow* window) override {
        // The window's own menu wins; otherwise the search climbs from its target through the
        // superviews, and the nearest view with a menu decides. An ID of -1 means none.
        if (int16_t id = window->GetContextMenuID(); id != -1) return id;
        for (RView* view = window->GetTarget(); view != nullptr; view = view->GetSuperview())
            if (int16_t id = view->GetContextMenuID(); id != -1) return id;
        return -1;
    }
    bool GetWindowSizeLimits(RWindow* window, ShortRect* limits) override {
        window->GetSizeLimits(limits);
        return true;
    }
    bool GetWindowGrowBox(RWindow* window, ShortRect* rect) override {
        // Without a grow box the caller's rectangle is left untouched.
        if (!window->HasGrowBox()) return false;
        window->GetGrowBoxRect(rect);
        return true;
    }
};

ToolboxClientBridge gToolboxBridge;

// The handlers reach the installed application through these hooks; without one they
// answer as the Foundation's defaults do.
void InstallApplicationHooks(bool installed) {
    ApplicationHooks& hooks = GetFoundationHooks().application;
    // Putting the defaults back keeps the lambdas below from running against a null application.
    if (!installed) {
        hooks = DefaultFoundationHooks().application;
        return;
    }
    hooks.getApplication = [] { return static_cast<RCommandContext*>(gApplication); };
    hooks.getTarget = [] { return gApplication->GetTarget(); };
    hooks.setTarget = [](REventHandler* handler) { gApplication->SetTarget(handler); };
    hooks.removeQueuedItemsFor = [](REventHandler* handler) {
        gApplication->RemoveQueuedItemsFor(handler);
    };
    hooks.handleEventObject = [](REvent* event) { gApplication->HandleEventObject(event); };
    hooks.enableCommand = [](int32_t command) { EnableCommand(command, true); };
    hooks.setUndoMenuText = [](bool done, int32_t command) {
        gApplication->SetUndoMenuText(done, command);
    };
    hooks.reportFailure = [](int16_t code, int32_t message) {
        gApplication->ReportFailure(code, message);
    };
    hooks.isInForeground = [] { return gApplication->IsInForeground(); };
    hooks.isQuitBlocked = [] { return gApplication->IsQuitBlocked(); };
    hooks.getFrontWindow = [] { return gApplication->GetFrontWindow(); };
    hooks.beep = [](int16_t kind) { gApplication->Beep(kind); };
    hooks.trackMouseAction = [](const LongPoint& start, ShortPoint hysteresis,
                                RMouseAction* action) {
        return gApplication->TrackMouseAction(start, hysteresis, action);
    };
}

// What the platform shell and the frame window ask of the application.
void InstallShellHooks(bool installed) {
    ShellHooks& hooks = GetFoundationHooks().shell;
    if (!installed) {
        hooks = DefaultFoundationHooks().shell;
        return;
    }
    hooks.openResourceFiles = [] { gApplication->OpenResourceFiles(); };
    hooks.getApplicationName = [] {
        RString255 name;
        gApplication->GetApplicationName(name);
        return std::string(name.GetBuffer());
    };
    hooks.setForeground = [](bool foreground, bool activate) {
        gApplication->SetForeground(foreground, activate);
    };
    hooks.setQuitting = [](bool quitting) { gApplication->SetQuitting(quitting); };
    hooks.quit = [] { gApplication->Quit(); };
    hooks.setFrameClientSize = [](int16_t width, int16_t height) {
        gApplication->SetFrameClientSize(width, height);
    };
    hooks.showFrameMenu = [](int16_t h, int16_t v) { ShowDockMenu(h, v); };
    hooks.invalidateAllWindows = [](bool withFloating) {
        gApplication->InvalidateAllWindows(withFloating);
    };
    hooks.getOpenKind = [](RFileSpec* file) { return gApplication->GetOpenKind(file); };
    hooks.postOpenDocuments = [](int32_t kind, std::vector<RFileSpec*>& files, uint32_t type) {
        PointerList list;
        for (RFileSpec* file : files) list.Append(file);
        // The file specs go on with the queued command, so the caller's vector must not keep
        // pointers to them. The files are opened when the queue reaches the command, not inside
        // this call.
        files.clear();
        gApplication->QueueCommand(new ROpenDocumentsCommand(kind, list, type));
    };
}

// Gives null for a null owner and for an owner that is not an RWindow, so callers must expect no
// window even when the shell has one.
RWindow* AsProgramWindow(RNativeWindowOwner* owner) {
    return dynamic_cast<RWindow*>(owner);
}

}  // namespace

// The application starts as its own target, which keeps target_ from ever being null. A shell made
// here is built before SetApplication runs, so its constructor cannot yet reach this object
// through the hooks.
RApplication::RApplication(RPlatformShell* shell)
    : target_(this),
      nextWarningTick_(GetFoundationHooks().input.getTicks()),
      shell_(shell != nullptr ? shell : new RWinPlatformShell(this)) {
    SetApplication(this);
}

RApplication::~RApplication() {
    CloseStartupDialog();
    delete preferencesFile_;
    // The alerts must let go of the data file before it is closed below.
    if (dataFile_ != nullptr) SetAlertResourceFile(nullptr);
    CloseResourceFile(overrideFile_);
    CloseResourceFile(dataFile_);
    // Another application may have been installed since; its hooks must stay in place.
    if (gApplication == this) SetApplication(nullptr);
    queue_.FreeStorage();
    windows_.FreeStorage();
    documents_.FreeStorage();
    // The shell outlives the rest of the clean-up; when ownsShell_ is false, Free still needs it
    // after this destructor and ends it itself.
    if (ownsShell_) delete shell_;
}

RApplication* GetApplication() {
    return gApplication;
}

void SetApplication(RApplication* application) {
    // Set before the hooks go in, so that a hook called straight after its installation finds the
    // application.
    gApplication = application;
    InstallApplicationHooks(application != nullptr);
    InstallShellHooks(application != nullptr);
    SetToolboxClient(application != nullptr ? &gToolboxBridge : nullptr);
}

REventHandler* RApplication::GetTarget() {
    return target_;
}

void RApplication::SetTarget(REventHandler* handler) {
    REventHandler* next = handler != nullptr ? handler : this;
    // Setting the same target again sends neither ResignTarget nor BecomeTarget.
    if (next == target_) return;
    REventHandler* old = target_;
    // The old target is still the current one while it resigns, and the new one is already current
    // when it is told; handlers that call GetTarget from these calls see that order.
    old->ResignTarget();
    target_ = next;
    next->BecomeTarget();
}

void RApplication::ClearFocus() {
    if (RView::GetFocusedView() != nullptr) RView::ClearFocus();
}

bool RApplication::IsQuitBlocked() {
    RWindow* front = GetFrontWindow();
    return (front != nullptr && front->IsInModalLoop()) || IsInPlatformModal();
}

RWindow* RApplication::GetActiveWindow() {
    // The terms cross here: the shell's front window is the application's active window, while
    // GetFrontWindow returns the shell's top window.
    return AsProgramWindow(shell_->GetFrontWindow());
}

RWindow* RApplication::GetFrontWindow() {
    return AsProgramWindow(shell_->GetTopWindow());
}

void RApplication::InvalidateAllWindows(bool withFloating) {
    PointerList& windows = GetWindowList();
    for (int32_t index = 1; index <= windows.Count(); ++index) {
        auto* window = static_cast<RWindow*>(windows.At(index));
        if (withFloating || !window->IsFloating()) window->Invalidate();
    }
}

void RApplication::AddDocument(RDocument* document) {
    documents_.Append(document);
}

void RApplication::RemoveDocument(RDocument* document) {
    documents_.Remove(document);
    // The Window menu lists documents too, so its items must be rebuilt before the next use.
    InvalidateWindowMenu();
}

void RApplication::AddWindow(RWindow* window) {
    // IndexOf answers 0 for a window not in the list, so adding one twice keeps a single entry.
    if (windows_.IndexOf(window) == 0) windows_.Append(window);
}

void RApplication::RemoveWindow(RWindow* window) {
    windows_.Remove(window);
    if (window == statusBarWindow_) statusBarWindow_ = nullptr;
    // Queued events hold a plain pointer to their window and would be left dangling. The walk runs
    // backwards because RemoveAt moves the later items down.
    for (int32_t index = queue_.Count(); index >= 1; --index) {
        auto* item = static_cast<RCommandBase*>(queue_.At(index));
        // The number is tested first: only an item numbered kCommandEvent may be cast to REvent.
        if (item->GetNumber() != kCommandEvent || static_cast<REvent*>(item)->window != window)
            continue;
        queue_.RemoveAt(index);
        // An item that is not to be freed on completion belongs to someone else and is only taken
        // out of the queue.
        if (item->FreeOnCompletion()) delete item;
    }
    shell_->WindowRemoved(window);
}

RDocument* RApplication::FindDocumentForFile(RFileSpec* file) {
    for (int32_t index = 1; index <= documents_.Count(); ++index) {
        auto* document = static_cast<RDocument*>(documents_.At(index));
        if (document->HasFile(file)) return document;
    }
    return nullptr;
}

RFileSpec* RApplication::MakeFileSpec(int32_t) {
    // A failed allocation raises a failure here, so callers do not get null.
    RFileSpec* file = FailIfNull(GetFoundationHooks().files.newFileSpec());
    file->SetCreatorCode(signature_);
    return file;
}

RDocument* RApplication::NewDocument(int32_t, RFileSpec* file, uint32_t) {
    // The kind and the type passed in are ignored; the document gets the application's main file
    // type. A program with several kinds overrides this.
    return new RFileDocument(file, mainFileType_);
}

void RApplication::ArrangeWindows(char arrangement) {
    shell_->ArrangeWindows(arrangement);
}

void RApplication::SetDocumentAreaMargins(const ShortRect& margins) {
    shell_->SetDocumentAreaMargins(margins);
}

void RApplication::GetProgramFolderPath(RString& name) {
    // Despite the method's name, the result is the name of the resource file. The spec is a
    // temporary, and the unique_ptr frees it even when GetName raises a failure.
    std::unique_ptr<RFileSpec> data(FailIfNull(GetProgramFileObject()->NewResourceFileSpec()));
    data->GetName(name);
}

void RApplication::GetProgramFileName(RString& path, bool ofProgramFile) {
    if (ofProgramFile) {
        // Both branches give a folder: this one the folder that holds the program file, the one
        // below the shell's program folder.
        GetProgramFileObject()->GetFolderPath(path);
        return;
    }
    FailIfNull(shell_->GetProgramFolder())->GetFullPath(path);
}

RFileSpec* RApplication::GetProgramFileObject() {
    return FailIfNull(shell_->GetProgramFile());
}

void RApplication::GetApplicationName(RString& name) {
    ReadSingleStringResource(name, 128);
}

RWindow* RApplication::GetStatusBar() {
    return statusBarWindow_ != nullptr && statusBarWindow_->IsShown() ? statusBarWindow_ : nullptr;
}

void RApplication::SetForeground(bool inForeground, bool flag) {
    // Stored first, so that the tooltip and clipboard code called below already sees the new
    // state.
    inForeground_ = inForeground;
    EnableTooltips(flag);
    if (RClipboardBehavior* clipboard = GetClipboardBehavior()) {
        clipboard->ApplicationActivated(inForeground, flag);
    }
}

void RApplication::Beep(int16_t kind) {
    MessageBeep(static_cast<uint16_t>(kind));
}

void RApplication::ShowSystemWarning(int16_t index) {
    // The interval starts at -1, which keeps the warnings off until it is made positive. Nothing
    // is shown while the application is in the background.
    if (warningInterval_ <= 0 || !inForeground_) return;
    const uint32_t now = GetFoundationHooks().input.getTicks();
    // The signed difference stays right when the tick counter wraps: with the next warning due at
    // 0xFFFFFFFE and now at 5, it is 7 and the warning is due. At 100 with 160 due it is -60, and
    // the call returns.
    if (static_cast<int32_t>(now - nextWarningTick_) < 0) return;
    RString255 text;
    ReadResourceString(text, 128, index);
    // Room for the 255 characters an RString255 can hold and the closing NUL.
    char bytes[256];
    text.CopyToNulTerminated(bytes);
    GetFoundationHooks().alerts.showAlertWithParams(kGeneralMessageAlert, bytes, "", "", true);
    // Counted from the time read before the alert, so the time the alert stays up is part of the
    // interval.
    nextWarningTick_ = now + static_cast<uint32_t>(warningInterval_);
}

RTooltipBehavior* RApplication::GetTooltips() {
    // The cast relies on the identifier belonging to RTooltipBehavior alone. The result is null
    // when no such behaviour has been added.
    return static_cast<RTooltipBehavior*>(FindBehavior(RTooltipBehavior::kIdentifier));
}

void RApplication::ShowTooltip(RView* view, const LongRect& rect, const RString& text,
                               uint32_t delayTick) {
    // The switch only stops new tips; one already set is not withdrawn here.
    if (!showTooltips_) return;
    if (RTooltipBehavior* tooltips = GetTooltips()) tooltips->SetTip(view, rect, text, delayTick);
}

void RApplication::EnableTooltips(bool on) {
    RTooltipBehavior* tooltips = GetTooltips();
    // SetForeground can arrive before start-up has added the tooltip behaviour; there is nothing
    // to do then.
    if (tooltips == nullptr) return;
    tooltips->HideTip(on);
}

void RApplication::ReportFailure(int16_t code, int32_t message) {
    if (message == kSilentCancelMessage) return;
    // The alert allocates; a callback that reports low memory must not run inside it.
    AllocationCallbackPause pause;
    ShowFailureAlert(code, message);
}

int32_t RApplication::GetOpenKind(RFileSpec*) {
    return 20;
}

void RApplication::GetDefaultFrame(ShortRect* rect) {
    constexpr int16_t kInset = 20;
    constexpr int16_t kSmallScreenHeight = 480;
    constexpr int16_t kSmallScreenDrop = 30;
    ShortRect screen;
    GetScreenRect(&screen);
    *rect = screen;
    rect->Inset({kInset, kInset});
    // A low screen gets back some of the height the inset took. With a bottom edge at 480, the
    // inset gives 460 and the drop 490, so the frame reaches 10 below the screen.
    if (screen.bottom - screen.top <= kSmallScreenHeight)
        rect->bottom = WrapShort(rect->bottom + kSmallScreenDrop);
}

void RApplication::ApplyDefaultFrame() {
    ShortRect frame;
    GetDefaultFrame(&frame);
    SetFrameRect(frame, true);
}

void RApplication::GetFrameRect(ShortRect* rect) {
    shell_->GetFrameRect(*rect);
}

void RApplication::SetFrameRect(const ShortRect& rect, bool show) {
    shell_->SetFrameRect(rect, show);
}

void RApplication::SetFrameShowState(int16_t state) {
    shell_->SetFrameState(state);
}

int16_t RApplication::GetFrameShowState() {
    return shell_->GetFrameState();
}

void RApplication::GetFrameClientRect(ShortRect* rect) {
    // Asks the shell for its default frame rectangle; the width and height stored by
    // SetFrameClientSize play no part.
    shell_->GetDefaultFrameRect(*rect);
}

void RApplication::SetFrameClientSize(int16_t width, int16_t height) {
    // Compared before the fields are overwritten, since the old size is gone afterwards.
    const bool changed = width != frameClientWidth_ || height != frameClientHeight_;
    frameClientWidth_ = width;
    frameClientHeight_ = height;
    // The new size is stored by now, so a layout that reads it back gets the current values. An
    // unchanged size causes no new layout, and there may be no dock manager at all.
    if (DockManager* docks = GetDockManager(); docks != nullptr && changed) docks->Relayout();
}
