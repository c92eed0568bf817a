/*
 * Checks the ray service that answers scene queries through a renderer. The service gives the
 * renderer its universe when it is made; RayHit then turns a start and a direction into a segment
 * for Collide and passes the hit back. While colliding, the renderer asks a filter about a node,
 * and the answer depends on rayNodeFilter in the shared scene context.
 */
#include <gtest/gtest.h>

#include <memory>

#include "render/renderer/RendererRayService.h"
#include "scene/RayService.h"
#include "scene/SceneModelContext.h"
#include "tests/render/renderer/RendererTestSupport.h"

namespace renderer_test {
namespace {

TTree* const kUniverse = reinterpret_cast<TTree*>(0x1000);
TTree* const kNode = reinterpret_cast<TTree*>(0x2000);
TTree* const kOther = reinterpret_cast<TTree*>(0x3000);

class RendererRayServiceTest : public RendererTest {
protected:
    void TearDown() override {
        // The filter outlives a single test, so it is cleared here to keep it from affecting the
        // next one.
        GetSceneModelContext().rayNodeFilter = nullptr;
        RendererTest::TearDown();
    }
};

TEST_F(RendererRayServiceTest, TheServiceAsksTheRendererAboutTheSegmentAndTheFilteredNode) {
    Start();
    std::unique_ptr<TRayService> service(
        NewRendererRayService(std::unique_ptr<TRendererInstance>(New(kRecording)), kUniverse));
    EXPECT_EQ(Calls(), std::vector<std::string>{"SetUniverseTree"});
    EXPECT_EQ(Log().calls[0].pointer, kUniverse);
    struct Case {
        TTree* filter;
        TTree* asked;
        int16_t answer;
    };
    // No filter lets the asked node through; with kNode as the filter, kNode gets 1 and kOther
    // gets 0.
    const Case cases[] = {{nullptr, kOther, 1}, {kNode, kNode, 1}, {kNode, kOther, 0}};
    const FixedVector3 start{kFixedOne, 0, 0};
    const FixedVector3 direction{0, 2 * kFixedOne, 0};
    for (const Case& c : cases) {
        TestRendererAnswers answers{};
        answers.rayHits = 1;
        answers.collideAsks = c.asked;
        Reset(&answers);
        GetSceneModelContext().rayNodeFilter = c.filter;
        FixedVector3 hit{};
        EXPECT_TRUE(service->RayHit(start, direction, &hit));
        EXPECT_EQ(Log().filterAnswer, c.answer);
        // The end is start plus direction: (1, 0, 0) + (0, 2, 0) = (1, 2, 0).
        const FixedVector3 end{kFixedOne, 2 * kFixedOne, 0};
        EXPECT_TRUE(Log().collideEnd.Equal(&end));
        EXPECT_TRUE(hit.Equal(&end));
    }
}

TEST_F(RendererRayServiceTest, WithoutTheDefaultRendererThereIsNoService) {
    Start();
    EXPECT_EQ(NewRendererRayService(kUniverse), nullptr);
}

TEST_F(RendererRayServiceTest, TheStandInsRaysHitNothing) {
    Start(true);
    std::unique_ptr<TRayService> service(NewRendererRayService(kUniverse));
    ASSERT_NE(service, nullptr);
    FixedVector3 hit{};
    EXPECT_FALSE(service->RayHit(FixedVector3{}, FixedVector3{kFixedOne, 0, 0}, &hit));
}

}  // namespace
}  // namespace renderer_test
