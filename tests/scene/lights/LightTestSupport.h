#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "extensions/lights/TestLightsState.h"
#include "foundation/utilities/ValueRecords.h"
#include "scene/lights/Light.h"
#include "scene/lights/LightComponent.h"
#include "tests/scene/AnimationTestSupport.h"
#include "tests/support/foundation/FixedFromDouble.h"
#include "tests/support/scene/TestScene.h"
#include "winsys/api/WinBase.h"

namespace light_test {

inline constexpr uint32_t kSpot = FourCharCode("spot");
inline constexpr uint32_t kPoint = FourCharCode("tops");
inline constexpr uint32_t kDistant = FourCharCode("dist");
inline constexpr uint32_t kBare = FourCharCode("bare");
inline constexpr uint32_t kHalfGel = FourCharCode("half");
inline constexpr uint32_t kMovieGel = FourCharCode("movi");
inline constexpr uint32_t kComLight = FourCharCode("clit");
inline constexpr uint32_t kComGel = FourCharCode("cgel");
inline constexpr uint32_t kSphere = FourCharCode("sp  ");
inline constexpr uint32_t kNoShape = FourCharCode("noth");
inline constexpr uint32_t kColorTag = FourCharCode("colo");
inline constexpr uint32_t kBrightnessTag = FourCharCode("brit");
inline constexpr uint32_t kConeTag = FourCharCode("cone");

using fixed_test::Raw;
using fixed_test::V;
using fixed_test::XYZ;
ColorValue Rgb(double r, double g, double b);

// The scene's object families started over an extension folder holding the primitive
// renderer, the test primitives and the test lights and gels; the lights' record of calls is
// emptied at the start. The scene is a top-level test scene.
class LightTest : public AnimationTest {
protected:
    void SetUp() override;
    void TearDown() override;
    virtual bool WithModule() const { return false; }

    std::unique_ptr<TLight> NewLight(uint32_t kind);
    std::unique_ptr<TGelComponent> NewGel(uint32_t kind, const ColorValue& color);
    // The light placed at the position, turned by the rows, in the test scene.
    void Place(TLight& light, const FixedVector3& position, const FixedMatrix3& rotation);
    TestLightsState& State() { return *state_; }
    TestLightsState& ComState() { return *comState_; }

    TTestScene scene_;

private:
    TestLightsState* StateOf(const std::string& path);

    std::vector<HMODULE> libraries_;
    TestLightsState* state_ = nullptr;
    TestLightsState* comState_ = nullptr;
};

void SetLightBrightness(TLight& light, double brightness);

class LightModuleTest : public LightTest {
protected:
    bool WithModule() const override { return true; }
};

// The block as the light writes it in the version, and a light read from such a text.
std::string Written(TLight& light, int16_t version);
std::unique_ptr<TLight> ReadLight(const std::string& text);

}  // namespace light_test
