#include "scene/masters/Scene.h"

void TScene::GetProdFormat(int32_t& width, int32_t& height) {
    width = 640;
    height = 480;
}

void TScene::GetProdFormat(FixedNumber& width, FixedNumber& height) {
    width = FixedNumber{};
    height = FixedNumber{};
}

void TScene::SetProdFormat(FixedNumber, FixedNumber, bool) {}

FixedNumber TScene::GetResolution() {
    return FixedNumber{};
}

void TScene::SetResolution(FixedNumber) {}

void TScene::GetRenderUVBox(CameraUVBox&) {}

TRenderEnvironmentFace* TScene::GetRenderEnvironment(bool) {
    return renderEnvironment_;
}

void TScene::ReleaseRenderEnvironment() {}

TAnimParamComponent* TScene::GetAmbient() {
    return nullptr;
}

TAnimParamComponent* TScene::GetAtmosphere() {
    return nullptr;
}

TAnimParamComponent* TScene::GetBackground() {
    return nullptr;
}

TAnimParamComponent* TScene::GetBackdrop() {
    return nullptr;
}

void TScene::SetAmbient(TAnimParamComponent*) {}

void TScene::SetAtmosphere(TAnimParamComponent*) {}

void TScene::SetBackground(TAnimParamComponent*) {}

void TScene::SetBackdrop(TAnimParamComponent*) {}

void TScene::GetAmbientLight(ColorValue&) {}

void TScene::SetAmbientLight(const ColorValue&, int32_t) {}

void TScene::SetComment(const RString& comment) {
    comment_.Assign(comment);
}

bool TScene::RayHit(int32_t, const KVPrimRay*, KVPrimHit*) {
    return false;
}

void TScene::GetAllInfo(int32_t, KVPrimInfo*) {}

void TScene::GetUVSpace(int32_t, ShadingUVInfo*) {}

int32_t TScene::GetNbrUVSpace() {
    return 0;
}

bool TScene::UV2XYZ(const FixedVector2&, int16_t, FixedVector3*) {
    return false;
}

void TScene::GetBB(FixedBBox3*) {}

void TScene::GetFlatness(FixedNumber*) {}

void TScene::CreateCOMInterface() {}
