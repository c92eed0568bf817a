#pragma once
#include <cstdint>
#include <memory>

#include "scene/primitives/PrimBase.h"
#include "tests/scene/AnimationTestSupport.h"
#include "tests/support/scene/PrimRendererStandIn.h"

namespace prim_test {

inline constexpr uint32_t kTestPrimKind = FourCharCode("tprm");

// A primitive kind of the tests' own, with nothing of its own but a way to swap its
// renderer for another component.
class TTestPrim : public TPrimBase {
public:
    uint32_t GetTag() const override { return kTestPrimKind; }
    int16_t GetIconID() override { return 5010; }
    TInstanciableBase* Clone(int32_t mode) override;

    void UseRenderer(TComponentInstance* renderer);

    int32_t cloneMode = -1;
};

// The component layer started with the scene's object families and the test primitive
// renderers installed.
class PrimTest : public AnimationTest {
protected:
    void StartWithRenderers();
    std::unique_ptr<TTestPrim> NewPrim() { return std::make_unique<TTestPrim>(); }

    PrimRendererStandIn renderers_;
};

}  // namespace prim_test
