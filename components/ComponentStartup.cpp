/*
 * Brings the component layer up and takes it down again. Starting builds the host entry table,
 * then adds entries, makes the registry, registers families and runs discovery under one
 * CatchFailure. A failure in there goes through the same teardown as quitting and is then raised
 * again. Discovery comes last because it needs the registry.
 */
#include "components/ComponentStartup.h"

#include <optional>

#include "components/AnimationModule.h"
#include "components/ComponentHooks.h"
#include "components/ComponentRegistry.h"
#include "components/ExtensionDiscovery.h"
#include "components/HostEntries.h"
#include "foundation/failure/Failure.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/resources/ResourceStrings.h"
#include "foundation/strings/FixedStrings.h"
#include "platform/toolbox/ToolboxInput.h"

namespace {

constexpr int16_t kStartupTexts = 3810;
constexpr int16_t kLoadingText = 7;
constexpr int16_t kLoadingRequiredText = 11;
constexpr int16_t kStatusItem = 8;
constexpr int16_t kMissingRequiredAlert = 1002;
constexpr int32_t kSilentMessage = 0x820000;

void DiscoverAndCheck() {
    RequiredComponentList required = ReadRequiredComponents();
    bool minimal = (GetModifierKeys() & kControlKeyDown) != 0;
    RString255 status;
    ReadResourceString(status, kStartupTexts, minimal ? kLoadingRequiredText : kLoadingText);
    GetComponentHooks().showStartupStatus(kStatusItem, status.GetBuffer());
    // The filter points at the local list, so the list may be moved into the check only after
    // discovery has returned.
    DiscoverExtensions(minimal ? &required : nullptr);
    if (CheckRequiredComponents(std::move(required))) return;
    GetFoundationHooks().alerts.showAlertWithParams(kMissingRequiredAlert, "", "", "", true);
    RaiseFailure(0, kSilentMessage);
}

}  // namespace

std::unique_ptr<TComponentRegistry> StartComponentLayer(const ComponentStartupSteps& steps) {
    BuildHostEntryTable();
    // Declared outside the lambda so that a registry made before a failure can still be handed to
    // the teardown.
    std::unique_ptr<TComponentRegistry> registry;
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        if (steps.addHostEntries != nullptr) steps.addHostEntries();
        registry = std::make_unique<TComponentRegistry>();
        if (steps.registerFamilies != nullptr) steps.registerFamilies(*registry);
        DiscoverAndCheck();
    });
    if (failure) {
        // The registry is still null when addHostEntries failed; resetting a null unique_ptr does
        // nothing.
        StopComponentLayer(std::move(registry));
        RaiseFailure(failure->code, failure->message);
    }
    return registry;
}

void StopComponentLayer(std::unique_ptr<TComponentRegistry> registry) {
    // The animation module's instance belongs to a record of the registry.
    ResetAnimationContext();
    registry.reset();
    // Built before the registry, so it goes after it.
    DestroyHostEntryTable();
}
