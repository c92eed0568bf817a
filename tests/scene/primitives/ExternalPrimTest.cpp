/*
 * Runs external primitives of three kinds, a sphere, a shapeless one and a COM one, against the
 * extension libraries the fixture installs. Where a kind may lack an answer of its own, the test
 * asks the primitive and then calls the same method qualified with TPrimBase:: on the same object,
 * so the fallback is compared with the base's real answer and not with fixed numbers. Calls that
 * reach the COM primitive are checked through the counters in ComState(), which SetUp clears, so
 * the expected counts start from zero in each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "hostapi/ShadingRecords.h"
#include "platform/icons/IconEntry.h"
#include "platform/icons/RIconCache.h"
#include "scene/masters/MasterFactory.h"
#include "scene/primitives/PrimComponent.h"
#include "scene/tree/Instance.h"
#include "tests/scene/primitives/ExternalPrimTestSupport.h"
#include "tests/support/foundation/FailureTestHelpers.h"

namespace {

// Takes whole units and stores 16.16 fixed point, so a z of -5 becomes -327680.
FixedVector3 Point(double x, double y, double z) {
    FixedVector3 p;
    p.Set(ToRaw(x), ToRaw(y), ToRaw(z));
    return p;
}

// Reads sizeof a bytes from both arguments, so they must be of the same type.
bool SameBytes(const auto& a, const auto& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_F(ExternalPrimTest, UnregisteredKindsBecomeExternalPrimitivesOfThatKind) {
    std::unique_ptr<TInstanciableBase> master(CreateMasterByKind(kSphere));
    // Only a view for the checks; master keeps ownership.
    auto* prim = dynamic_cast<TExternalPrim*>(master.get());
    ASSERT_NE(prim, nullptr);
    EXPECT_EQ(prim->GetTag(), kSphere);
    ASSERT_NE(prim->GetPrimComponent(), nullptr);
    EXPECT_EQ(prim->GetPrimComponent()->GetComponentID(), kSphere);
    EXPECT_NE(prim->GetShadingDomain(), nullptr);

    // Kinds a block's tag could not carry back make no master: the reader skips the block.
    for (uint32_t kind : {FourCharCode(" abc"), FourCharCode("a bc"), FourCharCode("ab{c")})
        EXPECT_EQ(std::unique_ptr<TInstanciableBase>(CreateMasterByKind(kind)), nullptr) << kind;
}

// 'sp  ' binds every entry, 'noth' none (the missing-entry stub), 'cprm' answers its box
// and leaves the rest "not implemented": each question the extension does not answer is
// the primitive base's.
TEST_F(ExternalPrimTest, GeometryComesFromTheExtensionOrFallsBackToTheBase) {
    // One row per kind, saying which answers are the extension's own; a false or zero entry sends
    // the check to the comparison with the base.
    struct Case {
        uint32_t kind;
        double ownBox;  // half size of the extension's box; 0: the base's
        bool ownUV;
        int32_t uvSpaces;
        bool ownHitAndPoint;
        bool patchBased;
    };
    const Case cases[] = {
        {kSphere, 1.0, true, 1, true, true},
        {kNoShape, 0, false, 0, false, false},
        {kComPrim, 2.0, false, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::unique_ptr<TExternalPrim> prim = NewPrim(c.kind);

        // The qualified call bypasses virtual dispatch, so base holds what the primitive would
        // report without an extension.
        FixedBBox3 box, base;
        prim->GetBB(&box);
        prim->TPrimBase::GetBB(&base);
        if (c.ownBox != 0) {
            EXPECT_EQ(box.min.x, ToRaw(-c.ownBox));
            EXPECT_EQ(box.max.z, ToRaw(c.ownBox));
        } else {
            EXPECT_TRUE(SameBytes(box, base));
        }

        ShadingUVInfo uv, defaultUV;
        prim->GetUVSpace(0, &uv);
        prim->TPrimBase::GetUVSpace(0, &defaultUV);
        // The extents are one whoever answers, so only uWraps tells the extension's UV space from
        // the base's.
        EXPECT_EQ(uv.uExtent, kFixedOne);
        EXPECT_EQ(uv.vExtent, kFixedOne);
        EXPECT_EQ(uv.uWraps, c.ownUV ? 1 : 0);
        if (!c.ownUV) {
            EXPECT_TRUE(SameBytes(uv, defaultUV));
        }
        EXPECT_EQ(prim->GetNbrUVSpace(), c.uvSpaces);
        EXPECT_EQ(prim->IsPatchBased(), c.patchBased);

        // Starting at z = -5 and heading along +z, the ray meets the unit sphere first at z = -1,
        // a distance of 4, where the normal points back along -z.
        const FixedVector3 start = Point(0, 0, -5), direction = Point(0, 0, 1);
        const KVPrimRay ray{&start, &direction};
        KVPrimHit hit{}, baseHit{};
        // Both records start out the same, so a difference after the calls can only come from the
        // answers. The distance of 100 lies well beyond the expected hit at 4.
        hit.distance = baseHit.distance = ToRaw(100);
        const bool found = prim->RayHit(0, &ray, &hit);
        const bool baseFound = prim->TPrimBase::RayHit(0, &ray, &baseHit);
        FixedVector3 point{}, basePoint{};
        // A quarter of the way in u and half in v lands on (0, 1, 0) of the unit sphere.
        const FixedVector2 quarter{ToRaw(0.25), ToRaw(0.5)};
        const bool mapped = prim->UV2XYZ(quarter, 0, &point);
        const bool baseMapped = prim->TPrimBase::UV2XYZ(quarter, 0, &basePoint);
        if (c.ownHitAndPoint) {
            ASSERT_TRUE(found);
            EXPECT_EQ(hit.distance, ToRaw(4));
            EXPECT_EQ(hit.point.z, ToRaw(-1));
            EXPECT_EQ(hit.normal.z, ToRaw(-1)) << "facing the ray's start";
            ASSERT_TRUE(mapped);
            EXPECT_EQ(point.x, 0);
            EXPECT_EQ(point.y, kFixedOne);
            EXPECT_EQ(point.z, 0);
        } else {
            // Return value and output must both match: a fallback that reports the same result but
            // fills the record differently fails here.
            EXPECT_EQ(found, baseFound);
            EXPECT_TRUE(SameBytes(hit, baseHit));
            EXPECT_EQ(mapped, baseMapped);
            EXPECT_TRUE(SameBytes(point, basePoint));
        }
    }
}

// The extension gets the value only, so the info's first field says nothing was filled;
// without the entry the primitive renderer answers.
TEST_F(ExternalPrimTest, AllInfoFromTheExtensionHasItsFirstFieldCleared) {
    for (uint32_t kind : {kSphere, kComPrim}) {
        std::unique_ptr<TExternalPrim> prim = NewPrim(kind);
        KVPrimInfo info{};
        // Markers: 7 has to be cleared to 0, while 9 has to come through unchanged.
        info.filled = 7;
        info.value = 9;
        prim->GetAllInfo(3, &info);
        EXPECT_EQ(info.filled, 0) << kind;
        EXPECT_EQ(info.value, 9) << kind;
    }
    std::unique_ptr<TExternalPrim> nothing = NewPrim(kNoShape);
    KVPrimInfo info{}, base{};
    // Both records begin with the same marker, so the comparison holds whether or not the base
    // touches the field.
    info.filled = base.filled = 7;
    nothing->GetAllInfo(3, &info);
    nothing->TPrimBase::GetAllInfo(3, &base);
    EXPECT_TRUE(SameBytes(info, base));
}

TEST_F(ExternalPrimTest, FacetsAreTheExtensionsOwnUnlessRenderedFacetsOfPatchesAreAsked) {
    std::unique_ptr<TExternalPrim> sphere = NewPrim(kSphere);
    std::vector<FacetRecord> own, rendered, base;
    // With the flag false the component answers: 8 * (1 + 2 + 2 + 1) = 48.
    sphere->ForEachFacet(CollectRecord<FacetRecord>, &own, false, kFixedOne);
    // 8 sections around by 4 up, one facet in each pole row, two in the others.
    ASSERT_EQ(own.size(), 48u);
    for (const FacetRecord& facet : own) EXPECT_EQ(facet.state, 0);
    sphere->ForEachFacet(CollectRecord<FacetRecord>, &rendered, true, kFixedOne);
    sphere->TPrimBase::ForEachFacet(CollectRecord<FacetRecord>, &base, true, kFixedOne);
    // The test renderer answers none: the sphere's own would be 48.
    EXPECT_EQ(rendered.size(), base.size()) << "the primitive renderer's facets";

    std::unique_ptr<TExternalPrim> box = NewPrim(kComPrim);
    // Differs from the kFixedOne passed to ForEachFacet below, so lastFidelity shows that the
    // component receives the master's fidelity and not that argument.
    box->SetFidelity(ToRaw(2.5));
    for (bool renderedFlag : {false, true}) {
        std::vector<FacetRecord> facets;
        box->ForEachFacet(CollectRecord<FacetRecord>, &facets, renderedFlag, kFixedOne);
        EXPECT_EQ(facets.size(), 1u) << "not patch-based: its own facets either way";
    }
    // One call for each value of the flag, which shows that asking for rendered facets did not
    // bypass the component.
    EXPECT_EQ(ComState().facetCalls, 2);
    EXPECT_EQ(ComState().lastFidelity, ToRaw(2.5));

    std::vector<FacetRecord> none;
    NewPrim(kNoShape)->ForEachFacet(CollectRecord<FacetRecord>, &none, false, kFixedOne);
    EXPECT_TRUE(none.empty());
}

// Bicubic patches whose corners lie on the sphere, and which cover it once.
TEST_F(ExternalPrimTest, ThePatchesOfTheSphereMeetItAtTheirCorners) {
    std::unique_ptr<TExternalPrim> sphere = NewPrim(kSphere);
    const FixedNumber radius = ToRaw(2);
    sphere->SetPrimParam(kRadius, &radius);
    std::vector<PatchRecord> patches;
    sphere->ForEachPatch(CollectRecord<PatchRecord>, &patches);
    ASSERT_EQ(patches.size(), 8u);
    double area = 0;
    for (const PatchRecord& patch : patches) {
        // Corners of the 4 by 4 grid of control points. A bicubic patch passes through these four,
        // while its other control points need not lie on the surface.
        for (int corner : {0, 3, 12, 15}) {
            const GeometryVector3& p = patch.points[corner];
            const double length = std::hypot(FromRaw(p.x), FromRaw(p.y), FromRaw(p.z));
            EXPECT_NEAR(length, 2.0, 1e-4);
        }
        // Adds up the patches' rectangles in the unit UV square. A gap or an overlap alone would
        // move the sum away from 1.
        area += FromRaw(patch.ub - patch.ua) * FromRaw(patch.vb - patch.va);
    }
    EXPECT_NEAR(area, 1.0, 1e-4);
    std::vector<PatchRecord> none;
    NewPrim(kComPrim)->ForEachPatch(CollectRecord<PatchRecord>, &none);
    EXPECT_TRUE(none.empty());
}

TEST_F(ExternalPrimTest, OnlyACOMPrimitiveWithTheInterfaceDeforms) {
    EXPECT_FALSE(NewPrim(kSphere)->HasDeformInterface());
    std::unique_ptr<TExternalPrim> box = NewPrim(kComPrim);
    // More than a question: a successful call leaves the primitive holding the interface that the
    // deform calls after it use.
    ASSERT_TRUE(box->HasDeformInterface());
    const FixedVector3 min = Point(-1, -2, -3), max = Point(1, 2, 3);
    FixedBBox3 deformBox;
    deformBox.Set(&min, &max);
    // The box goes two ways: to the interface, as the recorded call shows, and into the primitive,
    // from which GetDeformBox reads it back.
    box->SetDeformBox(deformBox);
    EXPECT_EQ(ComState().boxCalls, 1);
    EXPECT_EQ(ComState().deformBox.min.y, ToRaw(-2));
    FixedBBox3 stored;
    box->GetDeformBox(&stored);
    EXPECT_TRUE(SameBytes(stored, deformBox));
    // Asking again releases the interface held before.
    EXPECT_TRUE(box->HasDeformInterface());
}

// Each sample of the test interface adds its point (a = 1, b = the point): ten samples a
// ninth of the way apart, the last one the second point, add up to five times the sum of
// both ends. A query that answers itself gives its own result.
TEST_F(ExternalPrimTest, ADeformQueryIsSampledTenTimesUnlessTheInterfaceAnswersIt) {
    std::unique_ptr<TExternalPrim> box = NewPrim(kComPrim);
    // The 77 marks the first word, which the query must leave alone; the three sums follow it.
    int32_t result[4] = {77, 0, 0, 0};
    box->DeformQuery(Point(0, 0, 0), Point(9, 18, -9), result);
    EXPECT_EQ(ComState().samples, 0) << "nothing without the interface";
    EXPECT_EQ(result[1], 0);

    ASSERT_TRUE(box->HasDeformInterface());
    // In x the samples are 0, 1, 2 up to 9, which add up to 45; y runs twice as far, giving 90,
    // and z runs the other way, giving -45. The tolerance leaves room for rounding, as a ninth has
    // no exact fixed-point value.
    box->DeformQuery(Point(0, 0, 0), Point(9, 18, -9), result);
    EXPECT_EQ(ComState().samples, 10);
    EXPECT_EQ(result[0], 77) << "the first word takes no part";
    EXPECT_NEAR(FromRaw(result[1]), 45, 0.01);
    EXPECT_NEAR(FromRaw(result[2]), 90, 0.01);
    EXPECT_NEAR(FromRaw(result[3]), -45, 0.01);

    const uint8_t direct = 1;
    box->SetPrimParam(kDirectQuery, &direct);
    ASSERT_TRUE(box->HasDeformInterface());
    box->DeformQuery(Point(0, 0, 0), Point(9, 18, -9), result);
    // Still the ten from before, so this query took no samples. The result is replaced and not
    // added to: x goes from 45 to 9.
    EXPECT_EQ(ComState().samples, 10);
    EXPECT_EQ(result[1], ToRaw(9));
    EXPECT_EQ(result[2], ToRaw(18));
}

// The sphere names icon 200 in its private data and has the first companion (250) only;
// the shapeless primitive names none.
TEST_F(ExternalPrimTest, TheIconIsTheExtensionsWithItsCompanionsOrTheDefault) {
    std::unique_ptr<TExternalPrim> sphere = NewPrim(kSphere);
    // Asked for before the cache is searched, since the lookups below go by this key.
    const int32_t key = sphere->GetIconKey();
    EXPECT_EQ(sphere->GetIconID(), 200);
    RIconCache* cache = GetIconCache();
    ASSERT_NE(cache->FindIcon(key), nullptr);
    EXPECT_EQ(cache->FindIcon(key)->present, kIconPlain | kIconDarkened | kIconDimmed);
    // Companions sit at the same offsets from the key as their icon numbers from the main one: 250
    // is 200 + 50. The one at + 100 does not exist and so has no entry.
    ASSERT_NE(cache->FindIcon(key + 50), nullptr);
    EXPECT_EQ(cache->FindIcon(key + 50)->present, kIconPlain | kIconDimmed);
    EXPECT_EQ(cache->FindIcon(key + 100), nullptr);
    EXPECT_EQ(sphere->GetIconKey(), key) << "computed once";

    EXPECT_EQ(NewPrim(kNoShape)->GetIconID(), TExternalPrim::kDefaultIconID);
    // The cache is shared by the process, so it is emptied here to keep these entries out of later
    // tests. The cache pointer must not be used afterwards.
    FreeIconCache();
}

TEST_F(ExternalPrimTest, CopiesKeepTheKindAndTheParameters) {
    std::unique_ptr<TExternalPrim> sphere = NewPrim(kSphere);
    const FixedNumber radius = ToRaw(3);
    sphere->SetPrimParam(kRadius, &radius);
    std::unique_ptr<TInstanciableBase> copy(sphere->Clone(0));
    auto* prim = dynamic_cast<TExternalPrim*>(copy.get());
    ASSERT_NE(prim, nullptr);
    EXPECT_EQ(prim->GetKind(), kSphere);
    // The copy has a component of its own, and the box of 3 below shows that the radius was
    // carried over into it.
    EXPECT_NE(prim->GetPrimComponent(), sphere->GetPrimComponent());
    FixedBBox3 box;
    prim->GetBB(&box);
    EXPECT_EQ(box.max.x, ToRaw(3));

    std::unique_ptr<TTree> instance(sphere->NewInstance());
    auto* shown = dynamic_cast<TInstance*>(instance.get());
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->GetInstanciable(), sphere.get()) << "an instance of a copy";
    shown->GetBBox(box, 0);
    EXPECT_EQ(box.max.x, ToRaw(3));
    // Takes over the instance's master, then detaches it. Locals are destroyed in reverse order,
    // so master goes before instance, which would otherwise be left pointing at a deleted object.
    std::unique_ptr<TInstanciableBase> master(shown->GetInstanciable());
    shown->SetInstanciable(nullptr);

    // A component of another kind makes the master that kind.
    std::unique_ptr<TExternalPrim> box3 = NewPrim(kComPrim);
    // The component is copied in, not shared, as the last check shows, so box3 keeps its own. Kind
    // and tag both follow the new component.
    prim->SetComponent(box3->GetComponent());
    EXPECT_EQ(prim->GetKind(), kComPrim);
    EXPECT_EQ(prim->GetTag(), kComPrim);
    EXPECT_NE(prim->GetPrimComponent(), box3->GetPrimComponent());
}

}  // namespace
