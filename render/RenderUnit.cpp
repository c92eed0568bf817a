#include "render/RenderUnit.h"

#include "foundation/objects/ClassRegistry.h"
#include "render/DirectionSphereView.h"

REGISTER_CLASS(TDirectionSphereView)

void InitRenderUnit() {
    // The registration above comes with this unit; linking it in is what counts.
}
