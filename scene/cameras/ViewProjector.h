#pragma once

#include "foundation/geometry/FixedPlane.h"
#include "foundation/geometry/FixedVector.h"

class TCameraComponent;
class TTransform;

// What ProjectPoint went through: the point, in world space, on the plane, in camera
// space; then the pixel and whether the camera could project it.
struct ProjectionStages {
    FixedVector3 points[4];
    FixedVector2 pixel;
    bool projectable;
};

// What PixelToRay went through: the world ray, where it met the plane, and that point in
// object space.
struct RayStages {
    FixedVector3 origin;
    FixedVector3 direction;
    FixedVector3 hit;
    FixedVector3 local;
};

// Maps between 3D points and a camera's film through up to four references, each optional:
// the object's transform (local to global), a plane that points are projected onto, the
// camera's transform (camera to global) and the camera component. Without a component the
// film is the camera space's x and y, seen along its -z axis. The references are the
// caller's; the camera component must already hold the camera's transform for
// ProjectPoint and ProjectSegment (PixelToRay gives it the camera transform itself). A caller
// projecting many points makes the component's resources current once around them
// (ResourceContextGuard), so that each call into the camera finds them current.
class TViewProjector {
public:
    virtual ~TViewProjector() = default;

    // The point's pixel; answers whether the camera could project it.
    virtual bool ProjectPoint(const FixedVector3& point, FixedVector2* pixel,
                              ProjectionStages* stages = nullptr);
    // The x and y, in object space, of the point where the pixel's ray meets the plane (the
    // projector's, else the object transform's z plane, else the world's z = 0).
    virtual void PixelToRay(const FixedVector2& pixel, FixedVector2* point,
                            RayStages* stages = nullptr);
    // Both ends' pixels; false when the camera clips the whole segment away or cannot
    // project one of its (clipped) ends.
    bool ProjectSegment(const FixedVector3& a, const FixedVector3& b, FixedVector2* pixelA,
                        FixedVector2* pixelB, ProjectionStages* stagesA = nullptr,
                        ProjectionStages* stagesB = nullptr);

    const TTransform* objectTransform = nullptr;
    const FixedPlane* plane = nullptr;
    const TTransform* cameraTransform = nullptr;
    TCameraComponent* camera = nullptr;

private:
    // Steps 1 to 3: object to world, onto the plane, into camera space.
    FixedVector3 ToCameraSpace(const FixedVector3& point, ProjectionStages* stages) const;
};
