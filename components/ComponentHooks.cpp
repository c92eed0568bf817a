#include "components/ComponentHooks.h"

#include "components/MissingComponentDialog.h"

namespace {

std::vector<TModuleComponent*> gWaitingModules;

void ShowNoStatus(int16_t, const char*) {}

void KeepWaiting(TModuleComponent* module) {
    gWaitingModules.push_back(module);
}

constexpr ComponentHooks kDefaults = {ShowNoStatus, KeepWaiting, RunMissingComponentDialog};

ComponentHooks gHooks = kDefaults;

}  // namespace

ComponentHooks& GetComponentHooks() {
    return gHooks;
}

void ResetComponentHooks() {
    gHooks = kDefaults;
}

const std::vector<TModuleComponent*>& GetWaitingModules() {
    return gWaitingModules;
}

void ForgetWaitingModules() {
    gWaitingModules.clear();
}
