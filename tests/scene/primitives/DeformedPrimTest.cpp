#include <array>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include "extensions/deformers/TestDeformersState.h"
#include "scene/deformers/DeformerChain.h"
#include "scene/primitives/DeformedPrim.h"
#include "scene/primitives/UVSpaceRecord.h"
#include "tests/scene/deformers/DeformerTestSupport.h"
#include "tests/scene/primitives/ShapePrimTestSupport.h"
#include "tests/scene/tree/InstanceTestSupport.h"
#include "tests/support/foundation/FailureTestHelpers.h"

namespace {

using namespace shape_test;
using deformer_test::Collected;
using deformer_test::Facet;
using deformer_test::Patch;
using deformer_test::Raw;
using deformer_test::V;
using deformer_test::XYZ;
using group_test::Owned;

// A chain of copies of the deformers, which stay the caller's.
std::unique_ptr<TDeformerChain> ChainOf(std::initializer_list<TDeformerComponent*> deformers) {
    PointerList list;
    for (TDeformerComponent* deformer : deformers) list.Append(deformer);
    return std::make_unique<TDeformerChain>(&list);
}

std::unique_ptr<TDeformerComponent> Framed(const FixedMatrix3& matrix, const FixedVector3& t) {
    return std::make_unique<TFramedDeformerComponent>(matrix, t);
}

// Notes the precision of every list it is handed and passes the records on unchanged.
class PrecisionWitness : public TDeformerComponent {
public:
    explicit PrecisionWitness(std::vector<int32_t>* seen) : seen_(seen) {}
    TDeformerComponent* CloneDeformer(int32_t) override { return new PrecisionWitness(seen_); }
    void DeformFacets(const ElementArray& records, const FixedNumber* precision,
                      KVDeformRecordProc callback, void* data) override {
        PassOn(records, precision, callback, data);
    }
    void DeformPatches(const ElementArray& records, const FixedNumber* precision,
                       KVDeformRecordProc callback, void* data) override {
        PassOn(records, precision, callback, data);
    }

private:
    void PassOn(const ElementArray& records, const FixedNumber* precision,
                KVDeformRecordProc callback, void* data) {
        seen_->push_back(precision != nullptr ? precision->raw : -1);
        for (int32_t i = 1; i <= records.Count(); ++i)
            callback(const_cast<void*>(records.At(i)), data);
    }

    std::vector<int32_t>* seen_;
};

template <typename Record>
void Add(const Record* record, void* collected) {
    Collected<Record>::Add(const_cast<Record*>(record), collected);
}

std::vector<FacetRecord> FacettesOf(TPrimBase& primitive) {
    Collected<FacetRecord> out;
    primitive.ForEachFacette(Add<FacetRecord>, &out);
    return out.records;
}

std::vector<FacetRecord> FacetsOf(TPrimBase& primitive, bool rendered) {
    Collected<FacetRecord> out;
    primitive.ForEachFacet(Add<FacetRecord>, &out, rendered, kFixedOne);
    return out.records;
}

std::vector<PatchRecord> PatchesOf(TPrimBase& primitive) {
    Collected<PatchRecord> out;
    primitive.ForEachPatch(Add<PatchRecord>, &out);
    return out.records;
}

FixedBBox3 BoxOf(FixedVector3 min, FixedVector3 max) {
    FixedBBox3 box;
    box.Set(&min, &max);
    return box;
}

std::array<int32_t, 6> Corners(const FixedBBox3& box) {
    return {box.min.x, box.min.y, box.min.z, box.max.x, box.max.y, box.max.z};
}

TTransform Scaled(double scale) {
    TTransform transform;
    transform.SetScale(Raw(scale));
    return transform;
}

class DeformedPrimTest : public ShapePrimTest {
protected:
    std::unique_ptr<TShapePrim> NewShape() {
        auto shape = std::make_unique<TShapePrim>();
        shape->box = BoxOf(V(0, 0, 0), V(2, 4, 6));
        shape->facets = {Facet(V(0, 0, 0), V(1, 0, 0), V(0, 1, 0))};
        PatchRecord curved = Patch(2);
        curved.planar = 0;
        shape->patches = {Patch(1), curved};
        return shape;
    }
    // A new key instance, not shown under the master.
    Owned<TPrimitiveInstance> NewUser(double scale = 1) {
        Owned<TPrimitiveInstance> user = instance_test::NewInstance();
        user->SetTransform(Scaled(scale));
        return user;
    }
};

// Instances under equal chains share one copy; a chain of its own gives an instance a new
// copy and leaves the others on theirs; an instance that changes master leaves the old
// master's copies; the last user's going deletes a copy. The instance's facets are the
// copy's, deformed.
TEST_F(DeformedPrimTest, InstancesShareACopyPerChainAndTheLastUserDeletesIt) {
    auto master = NewShape();
    auto other = NewShape();
    Owned<TGroup> group = group_test::NewGroup();
    TPrimitiveInstance* a = instance_test::NewInstance(master.get()).release();
    TPrimitiveInstance* b = instance_test::NewInstance(master.get()).release();
    group->InsertLast(a, nullptr);
    group->InsertLast(b, nullptr);
    EXPECT_EQ(a->GetEffectiveMaster(), master.get());
    EXPECT_EQ(master->GetNbDeformedCopies(), 0);

    auto up = Moving(V(0, 0, 1));
    group->SetDeformer(up.get());
    auto* shared = dynamic_cast<TDeformedPrim*>(a->GetEffectiveMaster());
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->GetMaster(), master.get());
    EXPECT_EQ(b->GetEffectiveMaster(), shared);
    EXPECT_EQ(master->GetNbDeformedCopies(), 1);
    EXPECT_EQ(shared->GetNbUsers(), 2);
    Collected<FacetRecord> facets;
    a->ForEachFacet(Add<FacetRecord>, &facets, false, kFixedOne);
    ASSERT_EQ(facets.records.size(), 1u);
    EXPECT_EQ(XYZ(facets.records[0].vertices[1].position), XYZ(V(1, 0, 1)));

    auto bend = Bending(Raw(2));
    b->SetDeformer(bend.get());
    TInstanciableBase* own = b->GetEffectiveMaster();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->GetEffectiveMaster(), shared);
    EXPECT_EQ(master->GetNbDeformedCopies(), 2);
    EXPECT_EQ(shared->GetNbUsers(), 1);

    b->SetInstanciable(other.get());
    EXPECT_EQ(master->GetNbDeformedCopies(), 1);
    EXPECT_EQ(master->GetDeformedCopy(1), shared);
    EXPECT_EQ(dynamic_cast<TDeformedPrim*>(b->GetEffectiveMaster())->GetMaster(), other.get());

    group.reset();
    EXPECT_EQ(master->GetNbDeformedCopies(), 0);
    EXPECT_EQ(other->GetNbDeformedCopies(), 0);
}

// The uniform scale is part of the key only for a master with a deform interface.
TEST_F(DeformedPrimTest, TheScaleSplitsCopiesOnlyForAMasterWithADeformInterface) {
    const struct {
        bool deformInterface;
        double scaleA, scaleB;
        int32_t copies;
        int32_t keyScaleB;
    } cases[] = {{true, 1, 1, 1, Raw(1)}, {true, 1, 2, 2, Raw(2)}, {false, 1, 2, 1, Raw(1)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.deformInterface << " " << c.scaleB);
        auto master = NewShape();
        master->deformInterface = c.deformInterface;
        auto bend = Bending(Raw(1));
        Owned<TPrimitiveInstance> a = NewUser(c.scaleA);
        Owned<TPrimitiveInstance> b = NewUser(c.scaleB);
        master->FindOrMakeDeformedCopy(a.get(), ChainOf({bend.get()}));
        TDeformedPrim* copy = master->FindOrMakeDeformedCopy(b.get(), ChainOf({bend.get()}));
        EXPECT_EQ(master->GetNbDeformedCopies(), c.copies);
        EXPECT_EQ(copy->GetScale().raw, c.keyScaleB);
        EXPECT_EQ(copy->HasDeformInterface(), c.deformInterface);
        master->RemoveFromDeformedCopies(a.get());
        master->RemoveFromDeformedCopies(b.get());
        EXPECT_EQ(master->GetNbDeformedCopies(), 0);
    }
}

// A copy is neither cloned nor shown with an icon; two copies matching one instance, and a
// UV space stored while it was being made, are failures.
TEST_F(DeformedPrimTest, TheFailuresOfACopyAndOfItsKeys) {
    auto master = NewShape();
    master->uvSpaces.resize(1);
    Owned<TPrimitiveInstance> user = NewUser();
    TDeformedPrim* copy = master->FindOrMakeDeformedCopy(user.get(), ChainOf({}));
    EXPECT_EQ(RaisedCode([&] { copy->Clone(0); }), kFailGeneral);
    EXPECT_EQ(RaisedCode([&] { copy->GetIconID(); }), kFailGeneral);

    master->onUVSpace = [&] {
        ShadingUVInfo inner;
        copy->GetUVSpace(0, &inner);
    };
    ShadingUVInfo space;
    EXPECT_EQ(RaisedCode([&] { copy->GetUVSpace(0, &space); }), kFailGeneral);

    master->AddDeformedCopy(new TDeformedPrim(master.get(), ChainOf({}), kFixedOne));
    Owned<TPrimitiveInstance> second = NewUser();
    EXPECT_EQ(RaisedCode([&] { master->FindOrMakeDeformedCopy(second.get(), ChainOf({})); }),
              kFailGeneral);
    master->RemoveFromDeformedCopies(user.get());
    master->RemoveFromDeformedCopies(second.get());
    EXPECT_EQ(master->GetNbDeformedCopies(), 0);
}

double ToDouble(FixedNumber value) {
    return value.raw / 65536.0;
}

// The (u, v) that the flat space gives to a point.
std::array<double, 2> ParametersAt(const UVSpaceInfo& space, const FixedVector3& w) {
    auto dot = [&](const FixedVector3& axis) {
        return ToDouble(axis.x) * ToDouble(w.x) + ToDouble(axis.y) * ToDouble(w.y) +
               ToDouble(axis.z) * ToDouble(w.z);
    };
    return {ToDouble(space.uvOffset.x) + dot(space.uAxis),
            ToDouble(space.uvOffset.y) + dot(space.vAxis)};
}

UVSpaceInfo UVSpaceOf(TPrimBase& primitive, int32_t index) {
    ShadingUVInfo shading;
    primitive.GetUVSpace(index, &shading);
    return ToUVSpaceInfo(shading);
}

// Under an affine chain a deformed point gets the parameters its source had on the master;
// under any other chain a flat space is no longer flat. Spaces that are not flat, and the
// fields of the map's other forms, follow.
TEST_F(DeformedPrimTest, AFlatUVSpaceFollowsAnAffineChainAndLosesFlatnessOtherwise) {
    auto master = NewShape();
    UVSpaceInfo flat{};
    flat.id = 4;
    flat.flat = 1;
    flat.max = {kFixedOne, kFixedOne};
    flat.uvOffset = {Raw(0.5), Raw(0.25)};
    flat.uAxis = V(0.5, 0, 0.25);
    flat.vAxis = V(0, 0.25, 0.125);
    UVSpaceInfo curved{};
    curved.id = 9;
    curved.min = {Raw(-1), Raw(-2)};
    curved.wrapU = 1;
    master->uvSpaces = {flat, curved};
    const FixedVector3 samples[] = {V(0, 0, 0), V(1, 2, 3), V(-2, 1, 0.5)};

    auto shift = Framed(deformer_test::Diagonal(1, 1, 1), V(1, -2, 3));
    auto stretch = Framed(deformer_test::Diagonal(2, 1, 0.5), V(0, 1, 0));
    auto bend = Bending(Raw(1));
    for (TDeformerComponent* deformer : {shift.get(), stretch.get(), bend.get()}) {
        Owned<TPrimitiveInstance> user = NewUser();
        TDeformedPrim* copy = master->FindOrMakeDeformedCopy(user.get(), ChainOf({deformer}));
        const UVSpaceInfo rebuilt = UVSpaceOf(*copy, 0);
        EXPECT_EQ(rebuilt.id, 4);
        if (deformer == bend.get()) {
            UVSpaceInfo expected = flat;
            expected.flat = 0;
            EXPECT_EQ(std::memcmp(&rebuilt, &expected, sizeof expected), 0);
        } else {
            EXPECT_EQ(rebuilt.flat, 1);
            for (const FixedVector3& w : samples) {
                FixedVector3 q{};
                deformer->DeformPoint(w, q);
                const auto given = ParametersAt(flat, w);
                const auto found = ParametersAt(rebuilt, q);
                EXPECT_NEAR(found[0], given[0], 1e-3);
                EXPECT_NEAR(found[1], given[1], 1e-3);
            }
            EXPECT_EQ(rebuilt.xUV.x, rebuilt.uAxis.x);
            EXPECT_EQ(rebuilt.zUV.y, rebuilt.vAxis.z);
        }
        const UVSpaceInfo kept = UVSpaceOf(*copy, 1);
        EXPECT_EQ(std::memcmp(&kept, &curved, sizeof curved), 0);
        master->RemoveFromDeformedCopies(user.get());
    }
}

// Numbers below 0 and from the master's count on give the default space and ask the
// master nothing; a space is asked once, and again after the master changed.
TEST_F(DeformedPrimTest, UVSpacesAreCachedPerNumberUntilTheMasterChanges) {
    auto master = NewShape();
    UVSpaceInfo only{};
    only.id = 3;
    only.max = {Raw(5), Raw(6)};
    master->uvSpaces = {only};
    Owned<TPrimitiveInstance> user = NewUser();
    TDeformedPrim* copy = master->FindOrMakeDeformedCopy(user.get(), ChainOf({}));
    for (int32_t index : {-1, 1, 4000000}) {
        const UVSpaceInfo space = UVSpaceOf(*copy, index);
        EXPECT_EQ(space.id, 0);
        EXPECT_EQ(space.max.x, kFixedOne);
        EXPECT_EQ(space.max.y, kFixedOne);
        EXPECT_EQ(space.flat, 0);
    }
    EXPECT_EQ(master->uvQuestions, 0);
    EXPECT_EQ(UVSpaceOf(*copy, 0).max.y, Raw(6));
    EXPECT_EQ(UVSpaceOf(*copy, 0).id, 3);
    EXPECT_EQ(master->uvQuestions, 1);

    master->uvSpaces[0].max.y = Raw(7);
    master->Invalidate();
    EXPECT_EQ(UVSpaceOf(*copy, 0).max.y, Raw(7));
    EXPECT_EQ(master->uvQuestions, 2);
    master->RemoveFromDeformedCopies(user.get());
}

// An affine chain keeps a patch-based master's patches, flat ones too, and gives no
// facettes (the renderer tessellates the patches); any other chain leaves out the patches
// of flat surfaces. Everything delivered is deformed.
TEST_F(DeformedPrimTest, WhichFacettesAndPatchesACopyDelivers) {
    const struct {
        const char* name;
        bool patchBased;
        bool affine;
        size_t facettes;
        std::vector<int16_t> planarFlags;
    } cases[] = {{"patches, affine", true, true, 0, {1, 0}},
                 {"patches, bent", true, false, 1, {0}},
                 {"facets, affine", false, true, 1, {1, 0}},
                 {"facets, bent", false, false, 1, {0}}};
    const FixedVector3 offset = V(0, 0, 2);
    auto affine = Framed(deformer_test::Diagonal(1, 1, 1), offset);
    auto moving = Moving(offset);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto master = NewShape();
        master->patchBased = c.patchBased;
        Owned<TPrimitiveInstance> user = NewUser();
        TDeformedPrim* copy = master->FindOrMakeDeformedCopy(
            user.get(), ChainOf({c.affine ? affine.get() : moving.get()}));
        EXPECT_EQ(copy->IsPatchBased(), c.patchBased);

        const std::vector<FacetRecord> facettes = FacettesOf(*copy);
        ASSERT_EQ(facettes.size(), c.facettes);
        if (!facettes.empty()) {
            EXPECT_EQ(XYZ(facettes[0].vertices[2].position), XYZ(V(0, 1, 2)));
            EXPECT_EQ(facettes[0].uvSpace, 7);
        }
        const std::vector<PatchRecord> patches = PatchesOf(*copy);
        std::vector<int16_t> flags;
        for (const PatchRecord& patch : patches) flags.push_back(patch.planar);
        EXPECT_EQ(flags, c.planarFlags);
        for (const PatchRecord& patch : patches)
            EXPECT_EQ(XYZ(patch.points[5]), XYZ(V(patch.planar ? 1 : 2, patch.planar ? 1 : 2, 2)));
        master->RemoveFromDeformedCopies(user.get());
    }
}

// With the rendered flag an affine chain leaves the copy's facets to its own renderer;
// otherwise the master's facets of the same kind are deformed.
TEST_F(DeformedPrimTest, RenderedFacetsComeFromTheCopysRendererOnlyUnderAnAffineChain) {
    TestPrimRendererAnswers answers{};
    answers.facets = 2;
    answers.facet = Facet(V(0, 0, 0), V(3, 0, 0), V(0, 3, 0));
    const FixedVector3 offset = V(1, 0, 0);
    auto affine = Framed(deformer_test::Diagonal(1, 1, 1), offset);
    auto moving = Moving(offset);
    auto master = NewShape();
    Owned<TPrimitiveInstance> user = NewUser();
    for (bool isAffine : {true, false}) {
        SCOPED_TRACE(isAffine);
        TDeformedPrim* copy = master->FindOrMakeDeformedCopy(
            user.get(), ChainOf({isAffine ? affine.get() : moving.get()}));
        renderers_.Reset(&answers);
        const std::vector<FacetRecord> rendered = FacetsOf(*copy, true);
        ASSERT_EQ(rendered.size(), 2u);
        // The copy's renderer gives its facets as they are.
        EXPECT_EQ(XYZ(rendered[1].vertices[1].position), XYZ(isAffine ? V(3, 0, 0) : V(4, 0, 0)));

        const std::vector<FacetRecord> own = FacetsOf(*copy, false);
        ASSERT_EQ(own.size(), 1u);
        EXPECT_EQ(own[0].state, 1);
        EXPECT_EQ(XYZ(own[0].vertices[1].position), XYZ(V(2, 0, 0)));
    }
    master->RemoveFromDeformedCopies(user.get());
}

// Every list goes through the chain with the fidelity the copy took from its master.
TEST_F(DeformedPrimTest, TheChainDeformsWithTheMastersFidelity) {
    std::vector<int32_t> seen;
    PrecisionWitness witness(&seen);
    auto master = NewShape();
    master->SetFidelity(Raw(3));
    Owned<TPrimitiveInstance> user = NewUser();
    TDeformedPrim* copy = master->FindOrMakeDeformedCopy(user.get(), ChainOf({&witness}));
    master->SetFidelity(Raw(5));
    FacettesOf(*copy);
    FacetsOf(*copy, false);
    PatchesOf(*copy);
    EXPECT_EQ(seen, (std::vector<int32_t>{Raw(3), Raw(3), Raw(3)}));
    master->RemoveFromDeformedCopies(user.get());
}

// A chain that fails after its first record ends every list with the failure; the arrays
// collected from the master are freed on the way (the sanitizer's leak check at exit).
TEST_F(DeformedPrimTest, AFailingChainEndsTheListsAndFreesTheirArrays) {
    auto failing = Moving(V(0, 0, 1), true);
    auto master = NewShape();
    master->facets.push_back(master->facets[0]);
    Owned<TPrimitiveInstance> user = NewUser();
    TDeformedPrim* copy = master->FindOrMakeDeformedCopy(user.get(), ChainOf({failing.get()}));
    EXPECT_EQ(RaisedCode([&] { FacettesOf(*copy); }), kTestDeformerFailure);
    EXPECT_EQ(RaisedCode([&] { FacetsOf(*copy, false); }), kTestDeformerFailure);
    EXPECT_EQ(RaisedCode([&] { PatchesOf(*copy); }), kTestDeformerFailure);
    master->RemoveFromDeformedCopies(user.get());
}

// With a deform interface the copy's box is the box of the master's six faces deformed,
// and the master is told it at the copy's scale; without one the box is the renderer's.
TEST_F(DeformedPrimTest, ABoxThroughTheSixDeformedFacesOrTheRenderers) {
    TestPrimRendererAnswers answers{};
    answers.box = BoxOf(V(-1, -1, -1), V(1, 1, 1));
    auto identity = NewDeformer(FourCharCode("part"));
    auto moving = Moving(V(1, 0, -1));
    const struct {
        TDeformerComponent* deformer;
        bool deformInterface;
        FixedBBox3 box;
    } cases[] = {{identity.get(), true, BoxOf(V(0, 0, 0), V(2, 4, 6))},
                 {moving.get(), true, BoxOf(V(1, 0, -1), V(3, 4, 5))},
                 {moving.get(), false, answers.box}};
    for (const auto& c : cases) {
        auto master = NewShape();
        master->deformInterface = c.deformInterface;
        Owned<TPrimitiveInstance> user = NewUser(2);
        TDeformedPrim* copy = master->FindOrMakeDeformedCopy(user.get(), ChainOf({c.deformer}));
        renderers_.Reset(&answers);
        FixedBBox3 box;
        box.SetEmpty();
        copy->GetBB(&box);
        EXPECT_EQ(Corners(box), Corners(c.box));
        if (c.deformInterface) {
            ASSERT_EQ(master->deformBoxes.size(), 1u);
            const FixedBBox3 scaled = BoxOf(
                V(2 * ToDouble(c.box.min.x), 2 * ToDouble(c.box.min.y), 2 * ToDouble(c.box.min.z)),
                V(2 * ToDouble(c.box.max.x), 2 * ToDouble(c.box.max.y), 2 * ToDouble(c.box.max.z)));
            EXPECT_EQ(Corners(master->deformBoxes[0]), Corners(scaled));
        } else {
            EXPECT_TRUE(master->deformBoxes.empty());
        }
        master->RemoveFromDeformedCopies(user.get());
    }
}

}  // namespace
