#pragma once

struct IUnknown;
class TSceneFace;
class TTiledImage;

// The COM objects a COM post-render filter is handed, made by the extension host; the
// filter's caller releases each after the call. Defaults: none, as images, ports and
// scenes have no COM face yet. ResetRenderEffectHooks puts the defaults back.
struct RenderEffectHooks {
    IUnknown* (*newSceneCOMFace)(TSceneFace* scene);
    IUnknown* (*newImageCOMObject)(TTiledImage* image);
    IUnknown* (*newPortCOMObject)(void* port);
};

RenderEffectHooks& GetRenderEffectHooks();
void ResetRenderEffectHooks();
