#pragma once

// Files the rendering layer's view classes with the class registry ("TDirectionSphereView").
// The application runs it while it starts.
void InitRenderUnit();
