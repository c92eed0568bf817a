#include "scene/masters/Scene.h"

#include <memory>

#include "foundation/geometry/FixedBBox.h"
#include "scene/RenderJobFace.h"
#include "scene/cameras/Camera.h"
#include "scene/lights/Light.h"
#include "scene/transform/Transform.h"
#include "scene/tree/Group.h"

namespace {

constexpr uint32_t kDefaultCameraKind = FourCharCode("coni");
constexpr uint32_t kDefaultLightKind = FourCharCode("spot");
// 14.7638: the half-size of a new universe's box and the size the first camera frames.
constexpr FixedNumber kUniverseHalfSize{0xEC387};
// 13.7795: how far the default light sits from the origin on each axis.
constexpr FixedNumber kLightOffset{0xDC78F};
// 0.577346 on each axis: the distant light's direction.
constexpr FixedNumber kDistantDirection{0x93CD};
constexpr FixedNumber kDistantBrightness{2 * 0x10000};
constexpr int32_t kIsometricPreset = 0;
constexpr double kDegreesPerRadian = 57.29578;

FixedNumber Radians(double degrees) {
    return FixedFromDoubleUnchecked(degrees / kDegreesPerRadian);
}

}  // namespace

// A scene that has a universe already keeps it.
void TScene::InitDefaults() {
    RString255 name;
    if (universe_ == nullptr) {
        auto universe = std::unique_ptr<TGroup>(CreateGroup());
        const FixedVector3 half{kUniverseHalfSize, kUniverseHalfSize, kUniverseHalfSize};
        FixedBBox3 box;
        universe->SetBBox(*box.SetSymmetric(&half));
        MakeUniverseName(name);
        universe->SetName(name);
        InstallUniverse(universe.release());
    }

    CreateRenderingCameraIfNone(false, kDefaultCameraKind);

    std::unique_ptr<TLight> light(TLight::CreateLight(kDefaultLightKind));
    TTransform placed(light->GetTransform());
    placed.TranslateBy({kLightOffset, -kLightOffset.raw, kLightOffset});
    light->SetTransform(placed);
    light->SetOrientation(Radians(45), 0, Radians(54.73561), true);
    MakeNewLightName(name);
    light->SetName(name);
    // Made by the program, not the user: a scene wizard tells the two apart.
    light->SetUserMade(false);
    universe_->InsertLast(light.release(), nullptr);

    if (renderJob_ != nullptr) renderJob_->ResetFromDefaults();
}

// Without a universe there is nowhere to put a camera: nothing is made.
void TScene::CreateRenderingCameraIfNone(bool withLight, uint32_t cameraKind) {
    if (renderingCamera_ != nullptr || universe_ == nullptr) return;
    std::unique_ptr<TCamera> camera(CreateCamera(cameraKind));
    RString255 name;
    MakeNewCameraName(name);
    camera->SetName(name);
    camera->Preset(kIsometricPreset, FixedVector3{}, kUniverseHalfSize);
    TCamera* made = camera.get();
    universe_->InsertLast(camera.release(), nullptr);
    SetRenderingCamera(made);
    if (!withLight) return;

    const FixedVector3 direction{kDistantDirection, kDistantDirection, kDistantDirection};
    std::unique_ptr<TLight> light(
        TLight::CreateDistantLight(&direction, &kDistantBrightness, nullptr, nullptr));
    MakeNewLightName(name);
    light->SetName(name);
    universe_->InsertLast(light.release(), nullptr);
}

void TScene::MakeNewCameraName(RString& name) {
    counters_.MakeNewCameraName(name);
}

void TScene::MakeNewLightName(RString& name) {
    counters_.MakeNewLightName(name);
}

void TScene::MakeNewGroupName(RString& name) {
    counters_.MakeNewGroupName(name);
}

void TScene::MakeUniverseName(RString& name) {
    ::MakeUniverseName(name);
}
