/*
 * Builds the primitive and the deformers that shape tests work on. The primitive hands out the
 * geometry stored in its vectors and falls back on its base for rendered facets and for UV spaces
 * out of range. The fixture installs the extensions, starts the component layer and then creates
 * deformers from its registry, so deformers can be made only once SetUp has run.
 */
#include "tests/scene/primitives/ShapePrimTestSupport.h"

#include <utility>

#include "components/IteratorHostEntries.h"
#include "scene/primitives/SceneObjectFamilies.h"
#include "scene/primitives/UVSpaceRecord.h"

namespace shape_test {

namespace {

void RegisterShapeFamilies(TComponentRegistry& registry) {
    AddIteratorHostEntries();
    RegisterAnimationKinds(registry);
    RegisterSceneObjectFamilies(registry);
}

}  // namespace

TInstanciableBase* TShapePrim::Clone(int32_t mode) {
    auto copy = std::make_unique<TShapePrim>();
    CopyTo(mode, copy.get());
    // The question count, the callback and the recorded deform boxes are not carried over, so a
    // copy starts with none of them.
    copy->facets = facets;
    copy->patches = patches;
    copy->uvSpaces = uvSpaces;
    copy->box = box;
    copy->deformInterface = deformInterface;
    copy->patchBased = patchBased;
    return copy.release();
}

void TShapePrim::GetUVSpace(int32_t index, ShadingUVInfo* out) {
    ++uvQuestions;
    // The callback is cleared before it runs, so a GetUVSpace call from inside it does not start
    // it again. The range is checked afterwards and so sees uvSpaces as the callback left them.
    if (onUVSpace) std::exchange(onUVSpace, nullptr)();
    if (index < 0 || index >= GetNbrUVSpace()) return TPrimBase::GetUVSpace(index, out);
    *out = ToShadingUVInfo(uvSpaces[static_cast<size_t>(index)]);
}

void TShapePrim::ForEachFacette(KVFacetProc callback, void* data) {
    for (const FacetRecord& facet : facets) callback(&facet, data);
}

void TShapePrim::ForEachFacet(KVFacetProc callback, void* data, bool rendered,
                              FixedNumber tolerance) {
    if (rendered) return TPrimBase::ForEachFacet(callback, data, rendered, tolerance);
    // A copy of each facet takes the state, leaving the stored one alone; the pointer is good only
    // during the callback.
    for (FacetRecord facet : facets) {
        facet.state = 1;
        callback(&facet, data);
    }
}

void TShapePrim::ForEachPatch(KVPatchProc callback, void* data) {
    for (const PatchRecord& patch : patches) callback(&patch, data);
}

void ShapePrimTest::SetUp() {
    AnimationTest::SetUp();
    const std::string renderers = InstallExtension(PrimRendererStandIn::kLibrary);
    InstallExtension("TestDeformers.so");
    StartUp(false, RegisterShapeFamilies);
    ASSERT_NE(registry_, nullptr);
    renderers_.Open(renderers);
}

std::unique_ptr<TDeformerComponent> ShapePrimTest::NewDeformer(uint32_t kind) {
    TComponentInstance* instance = registry_->CreateInstance(TDeformerComponent::kFamily, kind);
    std::unique_ptr<TDeformerComponent> deformer(dynamic_cast<TDeformerComponent*>(instance));
    EXPECT_NE(deformer, nullptr);
    // A failed cast leaves the instance without an owner, so it is deleted here.
    if (deformer == nullptr) delete instance;
    return deformer;
}

std::unique_ptr<TDeformerComponent> ShapePrimTest::Moving(const FixedVector3& offset, bool fail) {
    std::unique_ptr<TDeformerComponent> move = NewDeformer(FourCharCode("move"));
    const uint8_t failing = fail ? 1 : 0;
    move->SetParamByTag(FourCharCode("OFFS"), &offset);
    move->SetParamByTag(FourCharCode("FAIL"), &failing);
    return move;
}

std::unique_ptr<TDeformerComponent> ShapePrimTest::Bending(FixedNumber amount) {
    std::unique_ptr<TDeformerComponent> bend = NewDeformer(FourCharCode("bend"));
    bend->SetParamByTag(FourCharCode("AMNT"), &amount);
    return bend;
}

}  // namespace shape_test
