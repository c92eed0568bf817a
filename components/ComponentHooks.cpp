/*
 * Holds the live table of functions through which the component layer reaches other layers, and
 * the list its default module hook fills. The table is handed out by reference, so an assigned
 * hook serves from the next call on.
 */
#include "components/ComponentHooks.h"

#include "components/MissingComponentDialog.h"
#include "foundation/strings/FixedStrings.h"
#include "framework/application/RApplication.h"

namespace {

std::vector<TModuleComponent*> gWaitingModules;

// The application's start-up dialog shows it while it is up; nothing otherwise.
void ShowInStartupDialog(int16_t item, const char* text) {
    if (RApplication* application = GetApplication())
        application->ShowStartupStatus(item, RString255(text));
}

void KeepWaiting(TModuleComponent* module) {
    gWaitingModules.push_back(module);
}

constexpr ComponentHooks kDefaults = {ShowInStartupDialog, KeepWaiting, RunMissingComponentDialog};

ComponentHooks gHooks = kDefaults;

}  // namespace

ComponentHooks& GetComponentHooks() {
    return gHooks;
}

// Only the hooks go back; modules already waiting stay listed.
void ResetComponentHooks() {
    gHooks = kDefaults;
}

const std::vector<TModuleComponent*>& GetWaitingModules() {
    return gWaitingModules;
}

// Drops the pointers without deleting the modules.
void ForgetWaitingModules() {
    gWaitingModules.clear();
}
