#include "scene/masters/Scene.h"

int32_t TScene::GetTime() {
    return 0;
}

void TScene::SetTime(int32_t, const UpdateMask*) {}

void TScene::ApplyBehaviours(bool) {}
