#pragma once

// Files the rendering layer's view classes with the class registry ("TDirectionSphereView")
// and gives the scene model its render jobs, its ray service and its scenes' render
// environments. The application runs it while it starts.
void InitRenderUnit();
