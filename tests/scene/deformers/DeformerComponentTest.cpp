/*
 * Checks how a single deformer component answers for points, boxes, record lists, normals, copies
 * and linear inverses, whatever stands behind it. The same calls are made on deformers backed by
 * an entry table, by a COM object or by nothing, and the tables of cases say which calls reach the
 * extension and which the host answers. The extensions count their calls in shared state records,
 * and the tests read those to learn which path was taken. The last test builds a COM object by
 * hand with its deformer slots left null.
 */
#include <optional>

#include "components/ComponentRegistry.h"
#include "foundation/failure/Failure.h"
#include "scene/deformers/DeformerFamily.h"
#include "tests/scene/deformers/DeformerTestSupport.h"

namespace {

using namespace deformer_test;

constexpr uint32_t kNeither = 0;  // a deformer with neither entry table nor COM object

class DeformerComponentTest : public DeformerTest {
protected:
    // The kind with 'AMNT' 1.0 or 'OFFS' (1, 2, 3), as it has.
    std::unique_ptr<TDeformerComponent> Configured(uint32_t kind) {
        // This one is built directly and not through the registry, so no extension takes part and
        // it gets no parameters.
        if (kind == kNeither) return std::make_unique<TDeformerComponent>();
        std::unique_ptr<TDeformerComponent> deformer = NewDeformer(kind);
        const FixedNumber amount = kFixedOne;
        const FixedVector3 offset = V(1, 2, 3);
        // Both parameters are sent whatever the kind, so a kind must put up with a tag it does not
        // have.
        deformer->SetParamByTag(kAmountTag, &amount);
        deformer->SetParamByTag(kOffsetTag, &offset);
        return deformer;
    }

    // The entry-table kinds and the COM kinds keep separate records, so reading the wrong one
    // would show counts that never move. A deformer with no extension reads the entry-table
    // record, which it must leave unchanged.
    TestDeformersState& StateOf(uint32_t kind) {
        return kind == kComMove || kind == kComBend ? ComState() : State();
    }
};

TEST_F(DeformerComponentTest, TheFamilyIsRegisteredWithItsNameAndDefault) {
    const ComponentFamily* family = registry_->FindFamily(TDeformerComponent::kFamily);
    ASSERT_NE(family, nullptr);
    EXPECT_STREQ(family->name, "Deformers");
    EXPECT_EQ(family->defaultComponent, FourCharCode("void"));
    for (uint32_t kind : {kBend, kMove, kPart, kComMove, kComBend}) {
        std::unique_ptr<TDeformerComponent> deformer = NewDeformer(kind);
        ASSERT_NE(deformer, nullptr);
        EXPECT_EQ(deformer->GetComponentID(), kind);
    }
    // The temporary deformer lives until the end of the full expression, so the cast still looks
    // at a live object.
    EXPECT_NE(dynamic_cast<TDeformerEntries*>(NewDeformer(kBend)->GetEntries()), nullptr);
}

// Each way to an extension's point and box operations, and the host's answer without one.
TEST_F(DeformerComponentTest, PointsAndBoxesGoToTheEntryOrTheSlotOrNowhere) {
    struct Case {
        uint32_t kind;
        FixedVector3 point;  // of (2, 0, 1); an untouched out stays (9, 9, 9)
        bool takesBox;
    };
    // From (2, 0, 1) the bend gives z = 1 + 1 * 2^2 = 5 and the move adds (1, 2, 3) to give (3, 2,
    // 4). A kind without a point operation leaves the output as it was, and does not copy the
    // input into it.
    const Case cases[] = {
        {kBend, V(2, 0, 5), false},   {kMove, V(3, 2, 4), true},    {kPart, V(9, 9, 9), false},
        {kComMove, V(3, 2, 4), true}, {kComBend, V(2, 0, 5), true}, {kNeither, V(9, 9, 9), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::unique_ptr<TDeformerComponent> deformer = Configured(c.kind);
        // Until a box is set the largest side is 1.
        EXPECT_EQ(deformer->GetLargestSide(), kFixedOne);
        FixedVector3 out = V(9, 9, 9);
        deformer->DeformPoint(V(2, 0, 1), out);
        EXPECT_EQ(XYZ(out), XYZ(c.point));

        // The record is not cleared between kinds, so the test looks at the growth of the count
        // and not at its value.
        const int32_t boxesBefore = StateOf(c.kind).boxes;
        deformer->SetBox(V(-1, -2, -3), V(1, 4, 0));
        EXPECT_EQ(StateOf(c.kind).boxes - boxesBefore, c.takesBox ? 1 : 0);
        if (c.takesBox) {
            EXPECT_EQ(XYZ(StateOf(c.kind).lastBox.max), XYZ(V(1, 4, 0)));
        }
        // The host keeps the box for itself too, even when the extension has no box operation. The
        // sides here are 2, 6 and 3, so the largest is 6.
        EXPECT_EQ(XYZ(deformer->GetBoxMin()), XYZ(V(-1, -2, -3)));
        EXPECT_EQ(deformer->GetLargestSide(), Raw(6));
    }
}

// Lists go to the extension's list operation when it has one, else through the host's
// subdivision, which asks for points; an empty list gives nothing on every path.
TEST_F(DeformerComponentTest, ListsGoToTheListOperationOrThroughSubdivision) {
    struct Case {
        uint32_t kind;
        bool listOperation;  // called
        bool subdivided;     // the host asked for points
        double z;            // of the first output vertex, at (0, 0, 1), when not subdivided
    };
    // The COM bend counts as both: its list slot is called, and the host still subdivides and asks
    // it for points. The move takes z from 1 to 4. The part and the bare deformer have nothing to
    // ask, so z stays 1.
    const Case cases[] = {
        {kMove, true, false, 4}, {kComMove, true, false, 4}, {kComBend, true, true, 1},
        {kBend, false, true, 1}, {kPart, false, false, 1},   {kNeither, false, false, 1},
    };
    const ElementArray facets = FacetArray({Facet(V(0, 0, 1), V(1, 0, 1), V(0, 1, 1))});
    const ElementArray patches = PatchArray({Patch(0.25)});
    const ElementArray none(sizeof(FacetRecord));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::unique_ptr<TDeformerComponent> deformer = Configured(c.kind);
        TestDeformersState& state = StateOf(c.kind);
        // The counts start from zero here because Configured and the kinds tested before may have
        // left something in the record.
        state = TestDeformersState{};
        Collected<FacetRecord> facetsOut;
        deformer->DeformFacets(facets, nullptr, Collected<FacetRecord>::Add, &facetsOut);
        ASSERT_FALSE(facetsOut.records.empty());
        // Subdivision may cut the facet into pieces, so the first record out need not start at the
        // input's first vertex.
        if (!c.subdivided) {
            EXPECT_EQ(facetsOut.records[0].vertices[0].position.z, Raw(c.z));
        }
        // Fields that are not geometry must come through each path unchanged, on cut pieces as
        // well.
        EXPECT_EQ(facetsOut.records[0].uvSpace, 7);
        EXPECT_EQ(state.facetLists, c.listOperation ? 1 : 0);
        // This is read before the patches are deformed, since they would add point calls of their
        // own.
        EXPECT_EQ(state.points > 0, c.subdivided);
        if (c.kind == kComMove) {
            EXPECT_EQ(state.sinkRefs, 1);
        }

        Collected<PatchRecord> patchesOut;
        deformer->DeformPatches(patches, nullptr, Collected<PatchRecord>::Add, &patchesOut);
        ASSERT_FALSE(patchesOut.records.empty());
        EXPECT_EQ(state.patchLists, c.listOperation ? 1 : 0);
        EXPECT_EQ(patchesOut.records[0].planar, 1);

        Collected<FacetRecord> nothing;
        deformer->DeformFacets(none, nullptr, Collected<FacetRecord>::Add, &nothing);
        // The facet collector can be used for patches only because an empty array must never reach
        // the callback.
        deformer->DeformPatches(ElementArray(sizeof(PatchRecord)), nullptr,
                                Collected<FacetRecord>::Add, &nothing);
        EXPECT_TRUE(nothing.records.empty());
    }
}

// A deformer that moves nothing gives, through the subdivision, each record unchanged.
TEST_F(DeformerComponentTest, AnIdleDeformerGivesEveryRecordBackOnce) {
    // The facets differ in size, and neither may be split: with no point operation there is no
    // curvature that calls for smaller pieces.
    const std::vector<FacetRecord> facets = {Facet(V(0, 0, 0), V(3, 0, 0), V(0, 5, 0)),
                                             Facet(V(1, 1, 1), V(2, 1, 1), V(1, 2, 1))};
    for (uint32_t kind : {kPart, kNeither}) {
        std::unique_ptr<TDeformerComponent> deformer = Configured(kind);
        Collected<FacetRecord> out;
        deformer->DeformFacets(FacetArray(facets), nullptr, Collected<FacetRecord>::Add, &out);
        ASSERT_EQ(out.records.size(), facets.size());
        for (size_t i = 0; i < facets.size(); ++i)
            EXPECT_TRUE(SameRecord(out.records[i], facets[i])) << i;
        Collected<PatchRecord> patches;
        deformer->DeformPatches(PatchArray({Patch(1)}), nullptr, Collected<PatchRecord>::Add,
                                &patches);
        ASSERT_EQ(patches.records.size(), 1u);
        EXPECT_TRUE(SameRecord(patches.records[0], Patch(1)));
    }
}

TEST_F(DeformerComponentTest, AFailureInsideTheExtensionTravelsOnAfterTheRecordsSoFar) {
    std::unique_ptr<TDeformerComponent> deformer = Configured(kMove);
    const uint8_t fail = 1;
    deformer->SetParamByTag(kFailTag, &fail);
    Collected<FacetRecord> out;
    const std::optional<CaughtFailure> failure = CatchFailure([&] {
        deformer->DeformFacets(FacetArray({Facet(V(0, 0, 0), V(1, 0, 0), V(0, 1, 0)),
                                           Facet(V(0, 0, 0), V(1, 0, 0), V(0, 1, 0))}),
                               nullptr, Collected<FacetRecord>::Add, &out);
    });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code, kTestDeformerFailure);
    // A lone deformer hands each record straight to the caller, so the one made before the failure
    // has already arrived. A chain whose second pass fails delivers none.
    EXPECT_EQ(out.records.size(), 1u);
}

TEST_F(DeformerComponentTest, ArraysOfSmallerElementsAreRefused) {
    // An element of 40 bytes is too short for a facet record, so reading one would run past its
    // end. The array holds one element so that the refusal is not confused with the empty-list
    // case, and the three kinds cover the list operation, the subdivision and a deformer with no
    // extension.
    ElementArray small(40);
    const uint8_t bytes[40] = {};
    small.InsertAt(1, bytes);
    for (uint32_t kind : {kMove, kBend, kNeither}) {
        std::unique_ptr<TDeformerComponent> deformer = Configured(kind);
        Collected<FacetRecord> out;
        const std::optional<CaughtFailure> failure = CatchFailure(
            [&] { deformer->DeformFacets(small, nullptr, Collected<FacetRecord>::Add, &out); });
        ASSERT_TRUE(failure.has_value()) << kind;
        EXPECT_EQ(failure->code, kFailBadIndex);
    }
}

TEST_F(DeformerComponentTest, OnlyAPartAnswersALinearInverse) {
    for (uint32_t kind : {kBend, kMove, kPart, kComMove, kNeither}) {
        // Starting from values other than the identity shows that the part really writes its
        // answer.
        FixedMatrix3 matrix = Diagonal(3, 3, 3);
        FixedVector3 translation = V(1, 1, 1);
        const bool linear = Configured(kind)->GetLinearInverse(&matrix, &translation);
        EXPECT_EQ(linear, kind == kPart) << kind;
        if (linear) {
            EXPECT_TRUE(matrix.IsIdentity());
            EXPECT_EQ(XYZ(translation), XYZ(V(0, 0, 0)));
        }
    }
}

TEST_F(DeformerComponentTest, CopiesKeepTheParametersAndTheBoxAndCompareEqual) {
    std::unique_ptr<TDeformerComponent> bend = Configured(kBend);
    bend->SetBox(V(0, 0, 0), V(2, 8, 1));
    // The clone comes back as a raw pointer that the caller owns, so it goes straight into a
    // unique_ptr.
    std::unique_ptr<TDeformerComponent> copy(bend->CloneDeformer(0));
    EXPECT_EQ(copy->GetComponentID(), kBend);
    EXPECT_EQ(XYZ(copy->GetBoxMax()), XYZ(V(2, 8, 1)));
    // The box's sides are 2, 8 and 1.
    EXPECT_EQ(copy->GetLargestSide(), Raw(8));
    EXPECT_TRUE(copy->IsEqualTo(bend.get()));
    FixedVector3 out;
    copy->DeformPoint(V(2, 0, 0), out);
    // The copied amount of 1 lifts z by 2^2 = 4.
    EXPECT_EQ(XYZ(out), XYZ(V(2, 0, 4)));

    const FixedNumber other = Raw(2);
    // Changing the copy must make the two differ, which also shows that they do not share one set
    // of parameters.
    copy->SetParamByTag(kAmountTag, &other);
    EXPECT_FALSE(copy->IsEqualTo(bend.get()));
    EXPECT_FALSE(bend->IsEqualTo(Configured(kMove).get()));
}

// Before any box the normal is probed 1/128 away; a bend tilts it against the slope.
TEST_F(DeformerComponentTest, NormalsFollowTheDeformedSurface) {
    for (uint32_t kind : {kBend, kComBend}) {
        std::unique_ptr<TDeformerComponent> deformer = Configured(kind);
        FixedVector3 point, normal;
        deformer->DeformPointAndNormal(V(1, 0, 0), point, V(0, 0, 1), normal);
        EXPECT_EQ(XYZ(point), XYZ(V(1, 0, 1)));
        // The slope of z = x^2 at 1 is 2 (2 + 1/128 over the probe's step).
        const double expected = -(2 + 1.0 / 128) / std::sqrt(1 + std::pow(2 + 1.0 / 128, 2));
        // The division turns the raw 16.16 value into a double. The slope 2.0078 gives about
        // -2.0078 / 2.2431 = -0.895, negative because the normal leans away from the rising side.
        EXPECT_NEAR(normal.x / 65536.0, expected, 1e-3) << kind;
        EXPECT_EQ(normal.y, 0);
        EXPECT_GT(normal.z, 0);
    }
}

}  // namespace

namespace {

using namespace deformer_test;

// Stands in the third slot, which is Release in COM's order. It frees nothing, because the object
// lives on the test's stack.
uint32_t KeepObject(KVComponentObject*) {
    return 0;
}

void* NoParams(KVComponentObject*) {
    return nullptr;
}

// A COM object whose table leaves the deformer's slots null is answered as one without
// them; the component's own slots are the component layer's.
TEST_F(DeformerTest, NullSlotsAreAnsweredByTheHost) {
    // Only the two slots this test needs from the component layer are filled; a call through one
    // of the others would jump to null. The four after the inner braces are the deformer's own.
    static const KVDeformerVtbl kSlots = {
        {nullptr, nullptr, KeepObject, nullptr, nullptr, nullptr, NoParams, nullptr, nullptr,
         nullptr},
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    };
    // The object points at the table's first member, which has the table's own address, so the
    // deformer's slots can be reached from it. It is declared before the deformer and so outlives
    // it.
    KVComponentObject object{&kSlots.component};
    TDeformerComponent deformer;
    deformer.SetCOMObject(&object);
    FixedVector3 out = V(9, 9, 9);
    deformer.DeformPoint(V(1, 2, 3), out);
    EXPECT_EQ(XYZ(out), XYZ(V(9, 9, 9)));
    deformer.SetBox(V(0, 0, 0), V(0, 2, 0));
    // The host works this out from the box it keeps: the sides are 0, 2 and 0.
    EXPECT_EQ(deformer.GetLargestSide(), Raw(2));
    const FacetRecord facet = Facet(V(0, 0, 0), V(1, 0, 0), V(0, 1, 0));
    Collected<FacetRecord> facets;
    deformer.DeformFacets(FacetArray({facet}), nullptr, Collected<FacetRecord>::Add, &facets);
    ASSERT_EQ(facets.records.size(), 1u);
    // With the list slot and the point slot both null, the facet must come back whole and only
    // once.
    EXPECT_TRUE(SameRecord(facets.records[0], facet));
}

}  // namespace
