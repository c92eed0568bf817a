#include "tests/scene/masters/SceneTestSupport.h"

#include "components/ComponentStartup.h"
#include "scene/SceneModelHooks.h"
#include "scene/links/ChainServices.h"
#include "tests/support/scene/SceneStandIns.h"

namespace scene_test {

TTestRenderJob* SceneTest::lastJob_ = nullptr;
std::vector<ModuleNotice> SceneTest::notices_;

void SceneTest::SetUp() {
    AnimationTest::SetUp();
    primRenderers_.Open(InstallExtension(PrimRendererStandIn::kLibrary));
    for (const char* library : {kTestCamerasLibrary, kTestLightsLibrary}) InstallExtension(library);
    linksLibrary_ = InstallExtension("TestLinks.so");
    registry_ = StartComponentLayer({AddChainHostEntries, RegisterSceneFamilies});
    ASSERT_NE(registry_, nullptr);
    SceneModelHooks& hooks = GetSceneModelHooks();
    hooks.newRenderJob = NewJob;
    hooks.notifyAllModules = Deliver;
    notices_.clear();
}

void SceneTest::TearDown() {
    scenes_.clear();
    lastJob_ = nullptr;
    notices_.clear();
    AnimationTest::TearDown();
}

TScene& SceneTest::NewScene() {
    scenes_.push_back(std::make_unique<TScene>());
    return *scenes_.back();
}

std::vector<uint32_t> SceneTest::NoticeCodes() const {
    std::vector<uint32_t> codes;
    for (const ModuleNotice& notice : notices_) codes.push_back(notice.code);
    return codes;
}

std::unique_ptr<TRenderJobFace> SceneTest::NewJob(TScene*) {
    auto job = std::make_unique<TTestRenderJob>();
    lastJob_ = job.get();
    return job;
}

void SceneTest::Deliver(TSceneFace* target, uint32_t code, void* data, uint8_t) {
    notices_.push_back({target, code, data});
}

}  // namespace scene_test
