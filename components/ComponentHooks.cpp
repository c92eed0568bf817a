#include "components/ComponentHooks.h"

#include "components/MissingComponentDialog.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/utilities/ValueRecords.h"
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

uint32_t AskThroughAlert(const char* familyName, const char* identifier) {
    // The dialog's items in the order the alert numbers them.
    constexpr uint32_t kItems[] = {FourCharCode("REPL"), FourCharCode("REPA"), FourCharCode("SKIP"),
                                   FourCharCode("SKPA"), FourCharCode("ABRT")};
    int16_t item = GetFoundationHooks().alerts.showAlertWithParams(
        kMissingComponentView, familyName, identifier, "", true);
    return item >= 1 && item <= 5 ? kItems[item - 1] : 0;
}

constexpr ComponentHooks kDefaults = {ShowInStartupDialog, KeepWaiting, AskThroughAlert};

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
