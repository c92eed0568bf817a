#pragma once

class TRenderSettings;

// What the render settings ask of the shell above the rendering layer. The shell assigns
// its own at start-up; ResetRenderSettingsHooks puts the defaults back.
struct RenderSettingsHooks {
    // The shell manager's default render settings, which a new scene starts from. Default:
    // none, so nothing is copied.
    const TRenderSettings* (*getDefaultRenderSettings)();
};

RenderSettingsHooks& GetRenderSettingsHooks();
void ResetRenderSettingsHooks();
