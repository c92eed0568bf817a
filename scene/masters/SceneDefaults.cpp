#include "scene/masters/Scene.h"

void TScene::InitDefaults() {}

void TScene::CreateRenderingCameraIfNone(bool, uint32_t) {}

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
