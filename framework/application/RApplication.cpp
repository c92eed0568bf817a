#include "framework/application/RApplication.h"

#include "foundation/containers/PointerList.h"
#include "foundation/failure/Failure.h"
#include "foundation/failure/FailureAlert.h"
#include "foundation/files/RFileSpec.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/memory/Memory.h"
#include "framework/windows/RWindow.h"
#include "framework/windows/WindowList.h"
#include "platform/toolbox/ScreenGeometry.h"
#include "platform/toolbox/ToolboxClient.h"
#include "platform/windows/RWinNativeWindow.h"

namespace {

RApplication* gApplication = nullptr;

// The toolbox's view of the installed application.
class ToolboxClientBridge final : public RToolboxClient {
public:
    void RequestCursorUpdate() override { gApplication->RequestCursorUpdate(); }
    void ClearFocus() override { gApplication->ClearFocus(); }
    RWindow* FindWindowObject(HWND handle) override {
        PointerList& list = GetWindowList();
        for (int32_t i = 1; i <= list.Count(); ++i) {
            auto* window = static_cast<RWindow*>(list.At(i));
            auto* native = dynamic_cast<RWinNativeWindow*>(window->GetNativeWindow());
            if (native != nullptr && native->GetHandle() == handle) return window;
        }
        return nullptr;
    }
    REventHandler* GetWindowTarget(RWindow* window) override { return window->GetTarget(); }
    int16_t GetWindowContextMenuID(RWindow* window) override {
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
    if (!installed) {
        const ApplicationHooks defaults = DefaultFoundationHooks().application;
        hooks.getApplication = defaults.getApplication;
        hooks.getTarget = defaults.getTarget;
        hooks.setTarget = defaults.setTarget;
        hooks.removeQueuedItemsFor = defaults.removeQueuedItemsFor;
        hooks.isInForeground = defaults.isInForeground;
        return;
    }
    hooks.getApplication = [] { return static_cast<RCommandContext*>(gApplication); };
    hooks.getTarget = [] { return gApplication->GetTarget(); };
    hooks.setTarget = [](REventHandler* handler) { gApplication->SetTarget(handler); };
    hooks.removeQueuedItemsFor = [](REventHandler* handler) {
        gApplication->RemoveQueuedItemsFor(handler);
    };
    hooks.isInForeground = [] { return gApplication->IsInForeground(); };
}

}  // namespace

RApplication::~RApplication() {
    delete preferencesFile_;
    if (gApplication == this) SetApplication(nullptr);
}

void RApplication::GetFrameRect(ShortRect*) {
    RaiseFailure(kFailNotImplemented, 0);
}

void RApplication::SetFrameRect(const ShortRect&, bool) {
    RaiseFailure(kFailNotImplemented, 0);
}

int16_t RApplication::GetFrameShowState() {
    RaiseFailure(kFailNotImplemented, 0);
    return 1;
}

void RApplication::SetFrameShowState(int16_t) {
    RaiseFailure(kFailNotImplemented, 0);
}

void RApplication::GetDefaultFrame(ShortRect* rect) {
    constexpr int16_t kInset = 20;
    constexpr int16_t kSmallScreenHeight = 480;
    constexpr int16_t kSmallScreenDrop = 30;
    ShortRect screen;
    GetScreenRect(&screen);
    *rect = screen;
    rect->Inset({kInset, kInset});
    if (screen.bottom - screen.top <= kSmallScreenHeight)
        rect->bottom = WrapShort(rect->bottom + kSmallScreenDrop);
}

void RApplication::ApplyDefaultFrame() {
    ShortRect frame;
    GetDefaultFrame(&frame);
    SetFrameRect(frame, true);
}

void RApplication::OpenDocuments(int32_t, PointerList*, uint32_t) {
    RaiseFailure(kFailNotImplemented, 0);
}

void RApplication::ReportFailure(int16_t code, int32_t message) {
    if (message == kSilentCancelMessage) return;
    // The alert allocates; a callback that reports low memory must not run inside it.
    AllocationCallback callback = nullptr;
    void* userData = nullptr;
    GetAllocationCallback(&callback, &userData);
    SetAllocationCallback(nullptr, nullptr);
    std::optional<CaughtFailure> failure = CatchFailure([&] { ShowFailureAlert(code, message); });
    SetAllocationCallback(callback, userData);
    if (failure) RaiseFailure(failure->code, failure->message);
}

int32_t RApplication::GetOpenKind(RFileSpec*) {
    return 20;
}

RApplication* GetApplication() {
    return gApplication;
}

void SetApplication(RApplication* application) {
    gApplication = application;
    InstallApplicationHooks(application != nullptr);
    SetToolboxClient(application != nullptr ? &gToolboxBridge : nullptr);
}
