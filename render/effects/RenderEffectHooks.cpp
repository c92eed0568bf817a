/*
 * Keeps one program-wide set of COM object makers, filled on first use with makers that answer
 * null and handed out by reference, so a host replaces members in place.
 */
#include "render/effects/RenderEffectHooks.h"

namespace {

template <typename Object>
IUnknown* NoCOMObject(Object*) {
    return nullptr;
}

RenderEffectHooks Defaults() {
    return {.newSceneCOMFace = NoCOMObject<TSceneFace>,
            .newImageCOMObject = NoCOMObject<TTiledImage>,
            .newPortCOMObject = NoCOMObject<void>};
}

}  // namespace

RenderEffectHooks& GetRenderEffectHooks() {
    static RenderEffectHooks hooks = Defaults();
    return hooks;
}

void ResetRenderEffectHooks() {
    GetRenderEffectHooks() = Defaults();
}
