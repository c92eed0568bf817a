#pragma once

class TComponentRegistry;

// Registers the families of the scene's objects, in the order of the 3D application's
// start-up: the primitives 'prim' and their renderers 'main', the lights 'lite' and gels
// 'gel ', the cameras 'came', then the second renderer family 'wmqP'. Part of the
// component layer's registerFamilies step, before the extension files are discovered.
// The master makers come with them: the scene master, the polygon mesh and the patch mesh
// by their kinds, every other kind as an external primitive.
void RegisterSceneObjectFamilies(TComponentRegistry& registry);
