#pragma once

class TComponentRegistry;

// Registers the families of the animation kinds with the registry, before the extension
// files are discovered: the animation module 'anim' and the time manager 'TMgr', named by
// 'STR#' 9360. The 3D application's start-up passes it as the component layer's
// registerFamilies step.
void RegisterAnimationKinds(TComponentRegistry& registry);
