/*
 * Tests the filter that stands between a scene and the next notifier: a notice goes on only if a
 * render job is set and idle. A recorder takes the place of the next notifier, and a stub job's
 * flag is switched between calls.
 */
#include "scene/masters/SceneNotifier.h"

#include <gtest/gtest.h>

#include <vector>

#include "scene/RenderJobFace.h"

namespace {

class TRecorder final : public TChangeNotifier {
public:
    void Notify(TSceneFace*, uint32_t code, void*) override { codes.push_back(code); }
    std::vector<uint32_t> codes;
};

// The notices depend on the rendering flag alone; the other overrides just satisfy the interface.
class TJob final : public TRenderJobFace {
public:
    bool IsRendering() const override { return rendering; }
    void ReadSettings(RStream&) override {}
    void WriteSettings(RStream&, uint32_t) override {}
    void GetProdFormat(FixedNumber&, FixedNumber&) const override {}
    void SetProdFormat(FixedNumber, FixedNumber) override {}
    FixedNumber GetResolution() const override { return 0; }
    void SetResolution(FixedNumber) override {}
    void ResetFromDefaults() override {}
    bool IsChangePending() const override { return false; }
    void MarkTimeChanged() override {}

    bool rendering = false;
};

TEST(SceneNotifierTest, NoticesPassOnlyWhileARenderJobIsIdle) {
    TRecorder next;
    TSceneNotifier notifier(&next);
    TJob job;
    // Dropped because no job is set yet. Code 3 is dropped while rendering and is not delivered
    // later, which leaves 2 and 4.
    notifier.Notify(nullptr, 1, nullptr);
    notifier.SetRenderJob(&job);
    notifier.Notify(nullptr, 2, nullptr);
    job.rendering = true;
    notifier.Notify(nullptr, 3, nullptr);
    job.rendering = false;
    notifier.Notify(nullptr, 4, nullptr);
    EXPECT_EQ(next.codes, (std::vector<uint32_t>{2, 4}));
}

}  // namespace
