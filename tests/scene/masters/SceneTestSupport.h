#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "extensions/primrender/PrimRendererLog.h"
#include "scene/RenderJobFace.h"
#include "scene/masters/Scene.h"
#include "tests/scene/AnimationTestSupport.h"
#include "tests/support/scene/PrimRendererStandIn.h"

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

// A notice as the modules receive it.
struct ModuleNotice {
    TSceneFace* target;
    uint32_t code;
    void* data;
    bool operator==(const ModuleNotice&) const = default;
};

// The scene model's stand-ins installed (the primitive renderers, the test cameras, lights
// and behaviours), with render jobs of the tests' own and every notice the modules get
// recorded. The scenes a test makes go before the component layer.
class SceneTest : public AnimationTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Owned by the fixture; its render job is Job().
    TScene& NewScene();
    // The render job of the scene made last.
    TTestRenderJob& Job() const { return *lastJob_; }
    const std::vector<ModuleNotice>& Notices() const { return notices_; }
    std::vector<uint32_t> NoticeCodes() const;
    void ClearNotices() { notices_.clear(); }

    PrimRendererStandIn primRenderers_;
    // The installed test links and behaviours ("TestLinks.so").
    std::string linksLibrary_;

private:
    static std::unique_ptr<TRenderJobFace> NewJob(TScene*);
    static void Deliver(TSceneFace* target, uint32_t code, void* data, uint8_t readingDone);

    std::vector<std::unique_ptr<TScene>> scenes_;
    static TTestRenderJob* lastJob_;
    static std::vector<ModuleNotice> notices_;
};

}  // namespace scene_test
