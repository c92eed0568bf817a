#include "render/RenderUnit.h"

#include "foundation/objects/ClassRegistry.h"
#include "render/DirectionSphereView.h"
#include "render/RenderJob.h"
#include "render/environment/RenderEnvironment.h"
#include "render/renderer/RendererRayService.h"

REGISTER_CLASS(TDirectionSphereView)

void InitRenderUnit() {
    // The class registration above comes with this unit; linking it in is what counts.
    InstallRenderJob();
    InstallRendererRayService();
    InstallSceneRenderEnvironment();
}
