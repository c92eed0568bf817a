/*
 * Supplies inert shading hooks for use until real ones are installed, and queues calls to be run
 * later as application commands. The live hooks are part of the scene model's hooks, so the reset
 * here overwrites that shared record.
 */
#include "scene/shading/ShadingHooks.h"

#include "foundation/failure/Failure.h"
#include "framework/application/RApplication.h"
#include "framework/application/StandardCommands.h"
#include "scene/SceneModelHooks.h"
#include "scene/shading/ShElement.h"

namespace {

TSharedImage* RenderNothing(TShElement*, int32_t, TSharedImage*) {
    return nullptr;
}

// Serves two hooks. While it stands for the default object shader, SetDefaultPrimer changes
// nothing.
TShElement* NoDefaultElement() {
    return nullptr;
}

int32_t DefaultCanvasSize() {
    return 512;
}

void OpenNoEditor(RObject*, TImageMap*, int32_t) {}

void RegisterNoViews() {}

// Filled by position, so the entries must keep the order of the members of ShadingHooks.
constexpr ShadingHooks kDefaults = {RenderNothing, NoDefaultElement, DefaultCanvasSize,
                                    OpenNoEditor, RegisterNoViews, NoDefaultElement};

class RDeferredCallCommand final : public RApplicationCommand {
public:
    RDeferredCallCommand(RApplication* application, void (*function)(void*), void* argument)
        : RApplicationCommand(kNoCommandNumber, application),
          function_(function),
          argument_(argument) {}
    void DoIt() override {
        if (function_ != nullptr) function_(argument_);
    }

private:
    static constexpr int32_t kNoCommandNumber = 0;
    void (*function_)(void*);
    void* argument_;
};

}  // namespace

ShadingHooks& GetShadingHooks() {
    return GetSceneModelHooks().shading;
}

void ResetShadingHooks() {
    GetShadingHooks() = kDefaults;
}

ShadingHooks DefaultShadingHooks() {
    return kDefaults;
}

// The argument is kept as a bare pointer, so what it points to must live until the command runs.
// Without an application a failure is raised and nothing is queued.
void PostDeferredCall(void (*function)(void*), void* argument) {
    RApplication* application = GetApplication();
    if (application == nullptr) RaiseFailure(kFailCannotDoNow, 0);
    application->QueueCommand(new RDeferredCallCommand(application, function, argument));
}
