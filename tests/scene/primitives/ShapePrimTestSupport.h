#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scene/deformers/DeformerComponent.h"
#include "scene/primitives/PrimBase.h"
#include "tests/scene/AnimationTestSupport.h"
#include "tests/support/scene/PrimRendererStandIn.h"

namespace shape_test {

inline constexpr uint32_t kShapePrimKind = FourCharCode("tshp");

// A primitive of the tests with geometry of its own: the facets, patches, UV spaces and
// box it is given. Without the rendered flag ForEachFacet gives the facets with state 1,
// so that they are told from the facettes. onUVSpace runs (once) inside GetUVSpace.
class TShapePrim : public TPrimBase {
public:
    uint32_t GetTag() const override { return kShapePrimKind; }
    int16_t GetIconID() override { return 5010; }
    TInstanciableBase* Clone(int32_t mode) override;

    void GetUVSpace(int32_t index, ShadingUVInfo* out) override;
    int32_t GetNbrUVSpace() override { return static_cast<int32_t>(uvSpaces.size()); }
    void GetBB(FixedBBox3* out) override { *out = box; }
    bool HasDeformInterface() override { return deformInterface; }
    void SetDeformBox(const FixedBBox3& deformBox) override { deformBoxes.push_back(deformBox); }
    bool IsPatchBased() override { return patchBased; }
    void ForEachFacette(KVFacetProc callback, void* data) override;
    void ForEachFacet(KVFacetProc callback, void* data, bool rendered,
                      FixedNumber tolerance) override;
    void ForEachPatch(KVPatchProc callback, void* data) override;

    std::vector<FacetRecord> facets;
    std::vector<PatchRecord> patches;
    std::vector<UVSpaceInfo> uvSpaces;
    FixedBBox3 box{};
    bool deformInterface = false;
    bool patchBased = false;
    int32_t uvQuestions = 0;
    std::function<void()> onUVSpace;
    std::vector<FixedBBox3> deformBoxes;
};

// The component layer started with the scene's object families, the animation kinds and
// the iterator host entries, over an extension folder with the test primitive renderers
// and the C test deformers.
class ShapePrimTest : public AnimationTest {
protected:
    void SetUp() override;

    std::unique_ptr<TDeformerComponent> NewDeformer(uint32_t kind);
    std::unique_ptr<TDeformerComponent> Moving(const FixedVector3& offset, bool fail = false);
    std::unique_ptr<TDeformerComponent> Bending(FixedNumber amount);

    PrimRendererStandIn renderers_;
};

}  // namespace shape_test
