#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scene/RenderJobFace.h"
#include "scene/masters/ChangeNotifier.h"
#include "scene/masters/Scene.h"
#include "scene/tree/Instance.h"
#include "tests/scene/masters/MasterTestSupport.h"
#include "tests/support/scene/PrimRendererStandIn.h"

namespace scene_test {

// A render job that only says whether it renders.
class TTestRenderJob final : public TRenderJobFace {
public:
    bool IsRendering() const override { return rendering; }
    void ReadSettings(RStream&) override {}
    void WriteSettings(RStream&, uint32_t) override {}
    void SetProdFormat(FixedNumber, FixedNumber) override {}
    void SetResolution(FixedNumber) override {}
    void ResetFromDefaults() override {}
    bool IsChangePending() const override { return false; }
    void MarkTimeChanged() override {}

    bool rendering = false;
};

// Logs its name when it is deleted.
class TLoggedMaster final : public master_test::TTestMaster {
public:
    explicit TLoggedMaster(std::vector<std::string>* deleted) : deleted_(deleted) {}
    ~TLoggedMaster() override;

private:
    std::vector<std::string>* deleted_;
};

// Scenes over the component layer started as for the 3D application, with the primitive
// renderer, primitives, cameras and lights installed. The modules' notices are recorded in
// the order they arrive, and every scene gets a test render job.
class SceneTest : public AnimationTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A scene with an empty universe.
    std::unique_ptr<TScene> NewScene();
    TLoggedMaster* NewMaster(const char* name);
    // An instance of the master (none: without), with its own name when one is given.
    TPrimitiveInstance* NewInstance(TInstanciableBase* master, const char* name = nullptr);
    TGroup* NewGroup(const char* name);
    // The codes of the recorded notices, in order; the record is emptied.
    std::vector<uint32_t> TakeCodes();
    // The recorded notices, in order; the record is emptied.
    std::vector<NotificationRecord> TakeNotices();

    std::vector<NotificationRecord> notices_;
    std::vector<std::string> deleted_;
    std::vector<TTestRenderJob*> jobs_;
    PrimRendererStandIn primRenderer_;

private:
    static SceneTest* current_;
};

std::string NameOf(const TInstanciableBase& master);
std::string NameOf(TTree& node);
// The names of the scene's masters in list order.
std::vector<std::string> MasterNames(const TScene& scene);

}  // namespace scene_test
