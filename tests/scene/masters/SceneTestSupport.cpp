#include "tests/scene/masters/SceneTestSupport.h"

#include "platform/icons/RIconCache.h"
#include "scene/SceneModelHooks.h"
#include "scene/tree/Group.h"
#include "tests/support/scene/SceneStandIns.h"

namespace scene_test {

SceneTest* SceneTest::current_ = nullptr;

TLoggedMaster::~TLoggedMaster() {
    // The base parts are still alive in this destructor body, so the name can still be read.
    deleted_->push_back(NameOf(*this));
}

void SceneTest::SetUp() {
    AnimationTest::SetUp();
    primRenderer_.Open(InstallExtension(PrimRendererStandIn::kLibrary));
    for (const char* library : {kTestPrimsLibrary, kTestCamerasLibrary, kTestLightsLibrary})
        InstallExtension(library);
    linksLibrary_ = InstallExtension("TestLinks.so");
    for (const char* library : extraLibraries_) InstallExtension(library);
    // The installs come first, so the libraries are in place when the component layer starts.
    StartUp(false, registerFamilies_);
    ASSERT_NE(registry_, nullptr);
    current_ = this;
    SceneModelHooks& hooks = GetSceneModelHooks();
    // A lambda without captures cannot hold the fixture, so both hooks reach it through the static
    // pointer.
    hooks.notifyAllModules = [](TSceneFace* target, uint32_t code, void* data, uint8_t) {
        current_->notices_.push_back({target, code, data});
    };
    hooks.newRenderJob = [](TScene*) -> std::unique_ptr<TRenderJobFace> {
        auto job = std::make_unique<TTestRenderJob>();
        // Only a raw pointer is kept; the caller owns the job, so an entry is valid only while
        // that job lives.
        current_->jobs_.push_back(job.get());
        return job;
    };
}

void SceneTest::TearDown() {
    // The hooks dereference this pointer, so scenes must be done sending notices before teardown.
    current_ = nullptr;
    // Cameras and lights enter their icons; the cache must not outlive the windowing state.
    FreeIconCache();
    AnimationTest::TearDown();
}

std::unique_ptr<TScene> SceneTest::NewScene() {
    auto scene = std::make_unique<TScene>();
    scene->InstallUniverse(NewGroup("Universe"));
    return scene;
}

TLoggedMaster* SceneTest::NewMaster(const char* name) {
    auto* master = new TLoggedMaster(&deleted_);
    RString31 text;
    text.AssignNulTerminated(name);
    master->SetName(text);
    return master;
}

TPrimitiveInstance* SceneTest::NewInstance(TInstanciableBase* master, const char* name) {
    TPrimitiveInstance* instance = CreatePrimitiveInstance();
    if (master != nullptr) instance->SetInstanciable(master);
    if (name != nullptr) {
        RString255 text;
        text.AssignNulTerminated(name);
        instance->SetName(text);
    }
    return instance;
}

TGroup* SceneTest::NewGroup(const char* name) {
    TGroup* group = CreateGroup();
    RString255 text;
    text.AssignNulTerminated(name);
    group->SetName(text);
    return group;
}

std::vector<uint32_t> SceneTest::TakeCodes() {
    std::vector<uint32_t> codes;
    for (const NotificationRecord& notice : notices_) codes.push_back(notice.code);
    notices_.clear();
    return codes;
}

std::vector<NotificationRecord> SceneTest::TakeNotices() {
    std::vector<NotificationRecord> taken;
    // The swap hands over the records and leaves the fixture's list empty for the next step.
    taken.swap(notices_);
    return taken;
}

std::string NameOf(const TInstanciableBase& master) {
    RString31 name;
    master.GetName(name);
    return std::string(name.GetBuffer(), static_cast<size_t>(name.GetByteLength()));
}

std::string NameOf(TTree& node) {
    RString255 name;
    node.GetName(name);
    return std::string(name.GetBuffer(), static_cast<size_t>(name.GetByteLength()));
}

std::vector<std::string> MasterNames(const TScene& scene) {
    std::vector<std::string> names;
    // Scene indices start at 1 and include the count itself.
    for (int32_t i = 1; i <= scene.GetNbObjects(); ++i)
        names.push_back(NameOf(*scene.GetIndObject(i)));
    return names;
}

}  // namespace scene_test
