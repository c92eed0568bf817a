#include "framework/application/RApplication.h"

#include "foundation/events/ApplicationServices.h"
#include "platform/toolbox/ToolboxClient.h"

namespace {

RApplication* gApplication = nullptr;

// The handlers' view of the installed application.
class ApplicationServicesBridge final : public RApplicationServices {
public:
    RCommandContext* GetApplication() override { return gApplication; }
    REventHandler* GetTarget() override { return gApplication->GetTarget(); }
    void SetTarget(REventHandler* handler) override { gApplication->SetTarget(handler); }
    void RemoveQueuedItemsFor(REventHandler* handler) override {
        gApplication->RemoveQueuedItemsFor(handler);
    }
    bool IsInForeground() override { return gApplication->IsInForeground(); }
};

// The toolbox's view of the installed application.
class ToolboxClientBridge final : public RToolboxClient {
public:
    void RequestCursorUpdate() override { gApplication->RequestCursorUpdate(); }
    void ClearFocus() override { gApplication->ClearFocus(); }
};

ApplicationServicesBridge gServicesBridge;
ToolboxClientBridge gToolboxBridge;

}  // namespace

RApplication::~RApplication() {
    if (gApplication == this) SetApplication(nullptr);
}

RApplication* GetApplication() {
    return gApplication;
}

void SetApplication(RApplication* application) {
    gApplication = application;
    SetApplicationServices(application != nullptr ? &gServicesBridge : nullptr);
    SetToolboxClient(application != nullptr ? &gToolboxBridge : nullptr);
}
