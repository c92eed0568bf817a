#pragma once

class TComponentRegistry;

// The five render-effect families as the rendering layer registers them, with plain
// animatable components: the effects know their components only as such. The animation
// kinds come first.
void RegisterEffectFamilies(TComponentRegistry& registry);
// The scene model's families and the effect families.
void RegisterSceneAndEffectFamilies(TComponentRegistry& registry);
