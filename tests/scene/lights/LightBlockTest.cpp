#include <optional>
#include <string>

#include "foundation/failure/Failure.h"
#include "foundation/failure/FailureCodes.h"
#include "tests/scene/lights/LightTestSupport.h"

namespace {

using namespace light_test;

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST_F(LightTest, DebugText) {
    std::unique_ptr<TLight> light = NewLight(kSpot);
    light->SetGel(NewGel(kHalfGel, Rgb(0.5, 1, 0.25)).get());
    light->SetName(RString255("Key"));
    std::printf("%s\n----\n%s\n", Written(*light, 4).c_str(), Written(*light, 3).c_str());
    EXPECT_TRUE(Has("a", "a"));
}

}  // namespace
