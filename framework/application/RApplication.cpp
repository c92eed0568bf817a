#include "framework/application/RApplication.h"

#include "foundation/hooks/FoundationHooks.h"
#include "platform/toolbox/ToolboxClient.h"

namespace {

RApplication* gApplication = nullptr;

// The toolbox's view of the installed application.
class ToolboxClientBridge final : public RToolboxClient {
public:
    void RequestCursorUpdate() override { gApplication->RequestCursorUpdate(); }
    void ClearFocus() override { gApplication->ClearFocus(); }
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
