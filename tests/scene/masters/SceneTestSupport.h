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
#include "tests/support/scene/SceneStandIns.h"

namespace scene_test {

// A render job that keeps the production format and resolution, and counts what the
// scene asks of it.
class TTestRenderJob final : public TRenderJobFace {
public:
    bool IsRendering() const override { return rendering; }
    void ReadSettings(RStream&) override {}
    void WriteSettings(RStream&, uint32_t) override {}
    void GetProdFormat(FixedNumber& w, FixedNumber& h) const override {
        w = width;
        h = height;
    }
    void SetProdFormat(FixedNumber w, FixedNumber h) override {
        width = w;
        height = h;
    }
    FixedNumber GetResolution() const override { return dpi; }
    void SetResolution(FixedNumber value) override { dpi = value; }
    void ResetFromDefaults() override { ++resets; }
    bool IsChangePending() const override { return pending; }
    void MarkTimeChanged() override {
        ++timeChanges;
        pending = false;
    }

    bool rendering = false;
    FixedNumber width = 216 * 0x10000;
    FixedNumber height = 144 * 0x10000;
    FixedNumber dpi = 72 * 0x10000;
    bool pending = true;
    int32_t resets = 0;
    int32_t timeChanges = 0;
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
// renderer, primitives, cameras, lights and the test behaviours installed. The modules' notices
// are recorded in the order they arrive, and every scene gets a test render job.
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
    // The installed test links and behaviours.
    std::string linksLibrary_;
    // Further stand-ins a fixture installs with the others, and the families it starts,
    // set before SetUp.
    std::vector<const char*> extraLibraries_;
    void (*registerFamilies_)(TComponentRegistry& registry) = RegisterSceneFamilies;

private:
    static SceneTest* current_;
};

std::string NameOf(const TInstanciableBase& master);
std::string NameOf(TTree& node);
// The names of the scene's masters in list order.
std::vector<std::string> MasterNames(const TScene& scene);

}  // namespace scene_test
