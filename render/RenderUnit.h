#pragma once

// Files the rendering layer's view classes with the class registry ("TDirectionSphereView")
// and gives the scene model its render jobs and its ray service. The application runs it
// while it starts.
void InitRenderUnit();
