#pragma once

#include <memory>

class TRendererInstance;
class TTree;
class TRayService;

// The scene model's ray service: a new default renderer given the universe, whose
// segment test answers the ray hits; none without that renderer. The caller owns it.
TRayService* NewRendererRayService(TTree* universe);
// The same over the renderer given.
TRayService* NewRendererRayService(std::unique_ptr<TRendererInstance> renderer, TTree* universe);

// Installs it as the scene model's ray-service hook.
void InstallRendererRayService();
