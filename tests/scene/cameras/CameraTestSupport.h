#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>

#include "extensions/cameras/TestCamerasState.h"
#include "foundation/utilities/ValueRecords.h"
#include "scene/cameras/CameraComponent.h"
#include "tests/scene/AnimationTestSupport.h"
#include "tests/support/foundation/FixedFromDouble.h"
#include "winsys/api/WinBase.h"

inline constexpr uint32_t kPinhole = FourCharCode("coni");
inline constexpr uint32_t kBareCamera = FourCharCode("bare");
// The pinhole's default focal length, 50 mm in points.
inline constexpr double kPinholeFocal = 141 + 47991 / 65536.0;

using fixed_test::Raw;
inline FixedVector3 Point(double x, double y, double z) {
    return {Raw(x), Raw(y), Raw(z)};
}

// The component layer started as for a scene over an extension folder holding the test
// cameras; the pinhole's call record is emptied at the start.
class CameraTest : public AnimationTest {
protected:
    void TearDown() override;

    // With the other stand-in libraries installed too, and the test animation module.
    void StartCameras(std::initializer_list<const char*> others = {}, bool withModule = false);
    std::unique_ptr<TCameraComponent> NewCamera(uint32_t id = kPinhole);
    TestCamerasState& State() { return *state_; }

private:
    HMODULE library_ = nullptr;
    TestCamerasState* state_ = nullptr;
};
