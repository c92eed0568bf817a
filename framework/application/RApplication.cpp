#include "framework/application/RApplication.h"

#include "foundation/containers/PointerList.h"
#include "foundation/hooks/FoundationHooks.h"
#include "framework/windows/RWindow.h"
#include "framework/windows/WindowList.h"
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
    if (gApplication == this) SetApplication(nullptr);
}

RApplication* GetApplication() {
    return gApplication;
}

void SetApplication(RApplication* application) {
    gApplication = application;
    InstallApplicationHooks(application != nullptr);
    SetToolboxClient(application != nullptr ? &gToolboxBridge : nullptr);
}
