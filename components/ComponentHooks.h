#pragma once
#include <cstdint>
#include <vector>

class TModuleComponent;

// What the component layer asks of layers that are not all built yet: the start-up
// dialog, the shell manager and the dialog that asks about a missing component. Each
// hook's default answers as the program does without that layer; the layer assigns its
// own at start-up, a test assigns what it drives, and ResetComponentHooks puts the
// defaults back.
struct ComponentHooks {
    // Sets a status item of the start-up dialog (the extension files use item 8).
    // Default: the application's start-up dialog, which does nothing once it is gone.
    void (*showStartupStatus)(int16_t item, const char* text);
    // Hands a module component to the shell manager (TShellManager::RegisterModule).
    // Default: the record waits in GetWaitingModules until the shell takes it.
    void (*registerModule)(TModuleComponent* module);
    // Runs the missing-component dialog ('View' 2621) with its parameter texts (the family
    // name, the identifier as four characters) and answers the identifier of the item that
    // ended it. Default: RunMissingComponentDialog, modally.
    uint32_t (*runMissingComponentDialog)(const char* familyName, const char* identifier);
};

ComponentHooks& GetComponentHooks();
void ResetComponentHooks();

// The module components registered while no shell manager takes them, in order. The
// registry empties the list when it is destroyed.
const std::vector<TModuleComponent*>& GetWaitingModules();
void ForgetWaitingModules();
