#include "tests/scene/cameras/CameraTestSupport.h"

#include "platform/icons/RIconCache.h"
#include "tests/support/scene/SceneStandIns.h"

void CameraTest::StartCameras(std::initializer_list<const char*> others, bool withModule) {
    const std::string path = InstallExtension(kTestCamerasLibrary);
    for (const char* library : others) InstallExtension(library);
    StartUp(withModule, RegisterSceneFamilies);
    ASSERT_NE(registry_, nullptr);
    library_ = LoadLibraryA(path.c_str());
    ASSERT_NE(library_, nullptr);
    auto state = reinterpret_cast<TestCamerasStateProc>(
        reinterpret_cast<void*>(GetProcAddress(library_, "TestCamerasStateOf")));
    ASSERT_NE(state, nullptr);
    state_ = state();
    *state_ = TestCamerasState{};
}

void CameraTest::TearDown() {
    // Cameras enter their icon; the cache must not outlive the windowing state it drew in.
    FreeIconCache();
    if (library_ != nullptr) FreeLibrary(library_);
    // Cameras put their icons in the shared cache, whose bitmaps belong to this test.
    FreeIconCache();
    AnimationTest::TearDown();
}

std::unique_ptr<TCameraComponent> CameraTest::NewCamera(uint32_t id) {
    TComponentInstance* instance = registry_->CreateInstance(kCameraFamily, id);
    auto* camera = dynamic_cast<TCameraComponent*>(instance);
    EXPECT_NE(camera, nullptr);
    if (camera == nullptr) delete instance;
    return std::unique_ptr<TCameraComponent>(camera);
}
