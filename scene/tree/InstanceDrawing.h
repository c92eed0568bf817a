#pragma once

class TTree;

// What the 3D view and the host's callbacks draw: instances with a shading level, shown
// in their chain.
// Objects: neither lights nor cameras.
bool IsDrawableObject(TTree* node);
// Lights and cameras, but not the camera the scene renders through.
bool IsDrawableLightOrCamera(TTree* node);
// Whether the world centres of the two nodes' boxes lie 1.0 or more apart on some axis;
// false for one node.
bool NodeCentresDiffer(TTree* a, TTree* b);
