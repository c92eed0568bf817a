/*
 * Starts the scene's object families over three installed extension libraries for each test, and
 * holds the COM library open so that tests can read its record of calls.
 */
#include "tests/scene/primitives/ExternalPrimTestSupport.h"

#include "components/ComponentRegistry.h"
#include "tests/support/scene/PrimRendererStandIn.h"
#include "tests/support/scene/SceneStandIns.h"

void ExternalPrimTest::SetUp() {
    MasterTest::SetUp();
    std::string comPath;
    registry_ = StartSceneStandIns(
        [&](const char* library) {
            const std::string path = InstallExtension(library);
            // Keeping the installed path lets the load below reach the same module the scene uses,
            // and so the same record.
            if (std::string(library) == kTestPrimsComLibrary) comPath = path;
        },
        {PrimRendererStandIn::kLibrary, kTestPrimsLibrary, kTestPrimsComLibrary});
    ASSERT_NE(registry_, nullptr);
    comLibrary_ = LoadLibraryA(comPath.c_str());
    ASSERT_NE(comLibrary_, nullptr);
    auto state = reinterpret_cast<TestPrimsComStateProc>(
        reinterpret_cast<void*>(GetProcAddress(comLibrary_, "TestPrimsComStateOf")));
    ASSERT_NE(state, nullptr);
    comState_ = state();
    *comState_ = TestPrimsComState{};
}

void ExternalPrimTest::TearDown() {
    // Null if SetUp stopped early. The record lives in this library, so comState_ must not be used
    // after this.
    if (comLibrary_ != nullptr) FreeLibrary(comLibrary_);
    MasterTest::TearDown();
}

std::unique_ptr<TExternalPrim> ExternalPrimTest::NewPrim(uint32_t kind) {
    auto prim = std::make_unique<TExternalPrim>(kind);
    EXPECT_NE(prim->GetPrimComponent(), nullptr);
    return prim;
}
