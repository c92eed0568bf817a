/*
 * Carries points through world and camera space to a film position, and a film position back to a
 * point on a plane. ToCameraSpace does the shared first half for ProjectPoint and ProjectSegment,
 * which then hand the result to the camera or, without one, take its x and y. PixelToRay goes the
 * other way: it picks a plane, builds a world ray, intersects the two and maps the hit into object
 * space. In the forward direction a null reference drops its step.
 */
#include "scene/cameras/ViewProjector.h"

#include "hostapi/NodeTransformRecord.h"
#include "scene/cameras/CameraComponent.h"
#include "scene/transform/Transform.h"

namespace {

void Record(ProjectionStages* stages, const FixedVector2& pixel, bool projectable) {
    if (stages == nullptr) return;
    stages->pixel = pixel;
    stages->projectable = projectable;
}

}  // namespace

FixedVector3 TViewProjector::ToCameraSpace(const FixedVector3& point,
                                           ProjectionStages* stages) const {
    FixedVector3 world = objectTransform != nullptr ? objectTransform->MapPoint(point) : point;
    // Starts as the world point, so that without a plane it passes on unchanged.
    FixedVector3 onPlane = world;
    if (plane != nullptr) plane->Project(&world, &onPlane);
    FixedVector3 inCamera =
        cameraTransform != nullptr ? cameraTransform->InverseMapPoint(onPlane) : onPlane;
    if (stages != nullptr) {
        stages->points[0] = point;
        stages->points[1] = world;
        stages->points[2] = onPlane;
        stages->points[3] = inCamera;
    }
    return inCamera;
}

bool TViewProjector::ProjectPoint(const FixedVector3& point, FixedVector2* pixel,
                                  ProjectionStages* stages) {
    const FixedVector3 inCamera = ToCameraSpace(point, stages);
    bool projectable = true;
    if (camera != nullptr) {
        projectable = camera->XYZToUV(inCamera, pixel);
    } else {
        pixel->Set(inCamera.x, inCamera.y);
    }
    Record(stages, *pixel, projectable);
    return projectable;
}

void TViewProjector::PixelToRay(const FixedVector2& pixel, FixedVector2* point, RayStages* stages) {
    FixedPlane target;
    if (plane != nullptr) {
        target = *plane;
    } else if (objectTransform != nullptr) {
        objectTransform->GetZPlane(target);
    } else {
        const FixedVector3 up = {0, 0, kFixedOne};
        const FixedNumber offset = kFixedZero;
        target.Set(&up, &offset);
    }
    FixedVector3 origin;
    FixedVector3 direction;
    if (camera != nullptr) {
        // The component must hold the transform before UVToRay turns the pixel into a world ray.
        camera->SetTransform(cameraTransform != nullptr ? MakeNodeTransform(*cameraTransform)
                                                        : MakeNodeTransform(TTransform()));
        camera->UVToRay(pixel, &origin, &direction);
    } else {
        origin = {pixel.x, pixel.y, 0};
        direction = {0, 0, -kFixedOne};
        if (cameraTransform != nullptr) {
            // The origin maps as a point and the direction as a direction, so that the camera's
            // translation does not bend the ray.
            origin = cameraTransform->MapPoint(origin);
            direction = cameraTransform->MapDirection(direction);
        }
    }
    FixedVector3 hit;
    target.IntersectLine(&origin, &direction, &hit);
    const FixedVector3 local =
        objectTransform != nullptr ? objectTransform->InverseMapPoint(hit) : hit;
    point->Set(local.x, local.y);
    if (stages != nullptr) *stages = {origin, direction, hit, local};
}

bool TViewProjector::ProjectSegment(const FixedVector3& a, const FixedVector3& b,
                                    FixedVector2* pixelA, FixedVector2* pixelB,
                                    ProjectionStages* stagesA, ProjectionStages* stagesB) {
    FixedVector3 endA = ToCameraSpace(a, stagesA);
    FixedVector3 endB = ToCameraSpace(b, stagesB);
    if (camera == nullptr) {
        pixelA->Set(endA.x, endA.y);
        pixelB->Set(endB.x, endB.y);
        Record(stagesA, *pixelA, true);
        Record(stagesB, *pixelB, true);
        return true;
    }
    // Clipping moves endA and endB in place, so the pixels are those of the clipped ends, while
    // points[3] in the stages keeps the ends from before. When the whole segment is clipped away,
    // neither pixel is written.
    if (camera->ClipLine3D(&endA, &endB)) return false;
    const bool projectableA = camera->XYZToUV(endA, pixelA);
    Record(stagesA, *pixelA, projectableA);
    // End B is not projected once A has failed, so pixelB keeps its old content.
    if (!projectableA) return false;
    const bool projectableB = camera->XYZToUV(endB, pixelB);
    Record(stagesB, *pixelB, projectableB);
    return projectableB;
}
