#pragma once

class TComponentRegistry;

// Registers the families of the animation kinds with the registry, before the extension
// files are discovered: the animation module 'anim', the deformers 'defo', the links
// 'link', the behaviours 'treb' and the time manager 'TMgr', in that order, named by
// 'STR#' 9360. The 3D application's start-up passes it as the component layer's
// registerFamilies step.
void RegisterAnimationKinds(TComponentRegistry& registry);
