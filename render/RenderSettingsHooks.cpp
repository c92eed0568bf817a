/*
 * Keeps one table of hooks for the whole program, handed out by reference so that an assignment
 * through it replaces the defaults.
 */
#include "render/RenderSettingsHooks.h"

namespace {

const TRenderSettings* NoDefaultSettings() {
    return nullptr;
}

RenderSettingsHooks MakeDefaults() {
    return RenderSettingsHooks{NoDefaultSettings};
}

RenderSettingsHooks gHooks = MakeDefaults();

}  // namespace

RenderSettingsHooks& GetRenderSettingsHooks() {
    return gHooks;
}

void ResetRenderSettingsHooks() {
    gHooks = MakeDefaults();
}
