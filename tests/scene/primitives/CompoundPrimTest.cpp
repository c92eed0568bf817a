#include <array>
#include <memory>
#include <vector>

#include "scene/primitives/CompoundPrim.h"
#include "scene/primitives/PatchMesh.h"
#include "scene/primitives/UVSpaceRecord.h"
#include "tests/scene/deformers/DeformerTestSupport.h"
#include "tests/scene/primitives/ShapePrimTestSupport.h"
#include "tests/support/foundation/FailureTestHelpers.h"

namespace {

using namespace shape_test;
using deformer_test::Raw;
using deformer_test::V;
using deformer_test::XYZ;

void CountPatch(const PatchRecord*, void* count) {
    ++*static_cast<int32_t*>(count);
}

void CountFacet(const FacetRecord*, void* count) {
    ++*static_cast<int32_t*>(count);
}

// Knots from u0 by du and from v0 by dv.
void SetKnots(TPatchMesh& part, double u0, double du, double v0, double dv) {
    for (int32_t i = 0; i <= part.GetCellsU(); ++i) part.SetUKnot(i, Raw(u0 + du * i));
    for (int32_t j = 0; j <= part.GetCellsV(); ++j) part.SetVKnot(j, Raw(v0 + dv * j));
}

UVSpaceInfo UVSpaceOf(TPrimBase& primitive, int32_t index, const UVSpaceInfo& before) {
    ShadingUVInfo shading = ToShadingUVInfo(before);
    primitive.GetUVSpace(index, &shading);
    return ToUVSpaceInfo(shading);
}

std::array<int32_t, 6> Corners(const FixedBBox3& box) {
    return {box.min.x, box.min.y, box.min.z, box.max.x, box.max.y, box.max.z};
}

class CompoundPrimTest : public ShapePrimTest {};

// The outlines stay open for good once one interval had them open; the path's flag is the
// last one given. A part has the grid and the seam it was made with.
TEST_F(CompoundPrimTest, PartsAndClosedFlags) {
    TCompoundPrim compound(3, 5);
    EXPECT_FALSE(compound.IsPathClosed());
    EXPECT_TRUE(compound.AreOutlinesClosed());
    const struct {
        bool path, outlines;
        bool pathAfter, outlinesAfter;
    } steps[] = {{false, true, false, true},
                 {true, false, true, false},
                 {false, true, false, false},
                 {true, true, true, false}};
    for (const auto& step : steps) {
        compound.SetClosedFlags(step.path, step.outlines);
        EXPECT_EQ(compound.IsPathClosed(), step.pathAfter);
        EXPECT_EQ(compound.AreOutlinesClosed(), step.outlinesAfter);
    }
    TPatchMesh* part = compound.AddPart(1, 4, true);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(compound.GetPart(1), part);
    EXPECT_EQ(part->GetCellsU(), 1);
    EXPECT_EQ(part->GetCellsV(), 4);
    EXPECT_TRUE(part->IsClosedV());
    EXPECT_FALSE(part->IsClosedU());
    EXPECT_EQ(compound.GetIconID(), 0);
    EXPECT_TRUE(compound.IsPatchBased());

    EXPECT_EQ(RaisedCode([&] { compound.AddPart(-1, 4, false); }), kFailIO);
    EXPECT_EQ(compound.GetNbParts(), 1);
}

// The UV box spans every part's knot ranges, with the wraps of the closed flags, for any
// index; the record's other fields are left as they were. Without parts it is all zero.
TEST_F(CompoundPrimTest, TheUVBoxSpansThePartsKnotRanges) {
    UVSpaceInfo before{};
    before.id = 77;
    before.flat = 1;
    before.uvOffset = {Raw(2), Raw(3)};
    TCompoundPrim compound(0, 0);
    compound.SetClosedFlags(true, true);
    compound.RefreshUVBox();
    UVSpaceInfo empty = UVSpaceOf(compound, 0, before);
    EXPECT_EQ((std::array<int32_t, 4>{empty.min.x, empty.min.y, empty.max.x, empty.max.y}),
              (std::array<int32_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(empty.wrapU, 1);

    SetKnots(*compound.AddPart(1, 2, true), 0, 1, 0, 2);
    SetKnots(*compound.AddPart(2, 3, false), 1, 1, -1, 1);
    compound.SetClosedFlags(false, false);
    compound.RefreshUVBox();
    for (int32_t index : {0, 5, -1}) {
        const UVSpaceInfo space = UVSpaceOf(compound, index, before);
        EXPECT_EQ((std::array<int32_t, 4>{space.min.x, space.min.y, space.max.x, space.max.y}),
                  (std::array<int32_t, 4>{0, Raw(-1), Raw(3), Raw(4)}));
        EXPECT_EQ(space.wrapU, 0);
        EXPECT_EQ(space.wrapV, 0);
        EXPECT_EQ(space.flat, 0);
        EXPECT_EQ(space.id, 77);
        EXPECT_EQ(space.uvOffset.y, Raw(3));
    }
}

// The geometry is the parts', in order: their patches, no facettes of their own, the box of
// both corners of every part's box; rendered facets are the compound's renderer's.
TEST_F(CompoundPrimTest, GeometryComesFromTheParts) {
    TCompoundPrim compound(1, 2);
    FixedBBox3 box;
    compound.GetBB(&box);
    EXPECT_EQ(Corners(box), (std::array<int32_t, 6>{}));

    TPatchMesh* first = compound.AddPart(1, 2, false);
    TPatchMesh* second = compound.AddPart(1, 1, false);
    *first->PointAt(0, 0, 0, 0) = V(-1, 2, 3);
    *first->PointAt(1, 2, 0, 0) = V(4, 2, 3);
    *second->PointAt(1, 1, 0, 0) = V(1, 5, 3);
    compound.GetBB(&box);
    EXPECT_EQ(Corners(box), (std::array<int32_t, 6>{Raw(-1), 0, 0, Raw(4), Raw(5), Raw(3)}));

    std::vector<std::array<int32_t, 3>> corners;
    compound.ForEachPatch(
        [](const PatchRecord* patch, void* out) {
            static_cast<std::vector<std::array<int32_t, 3>>*>(out)->push_back(
                XYZ(patch->points[0]));
        },
        &corners);
    EXPECT_EQ(corners, (std::vector<std::array<int32_t, 3>>{XYZ(V(-1, 2, 3)), XYZ(V(0, 0, 0)),
                                                            XYZ(V(0, 0, 0))}));
    int32_t facettes = 0;
    compound.ForEachFacette(CountFacet, &facettes);
    compound.ForEachFacet(CountFacet, &facettes, false, kFixedOne);
    EXPECT_EQ(facettes, 0);

    TestPrimRendererAnswers answers{};
    answers.facets = 3;
    renderers_.Reset(&answers);
    int32_t rendered = 0;
    compound.ForEachFacet(CountFacet, &rendered, true, kFixedOne);
    EXPECT_EQ(rendered, 3);
}

// A clone has the keys, the flags, the fidelity and a copy of every part of its own.
TEST_F(CompoundPrimTest, AClonesPartsAreItsOwn) {
    TCompoundPrim compound(4, 6);
    compound.SetFidelity(Raw(2));
    compound.SetClosedFlags(true, false);
    TPatchMesh* part = compound.AddPart(1, 3, true);
    *part->PointAt(1, 3, 0, 0) = V(7, 8, 9);
    std::unique_ptr<TInstanciableBase> copy(compound.Clone(0));
    auto* clone = dynamic_cast<TCompoundPrim*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetShapeNumber(), 4);
    EXPECT_EQ(clone->GetPathIndex(), 6);
    EXPECT_TRUE(clone->IsPathClosed());
    EXPECT_FALSE(clone->AreOutlinesClosed());
    EXPECT_EQ(clone->GetFidelity().raw, Raw(2));
    ASSERT_EQ(clone->GetNbParts(), 1);
    TPatchMesh* cloned = clone->GetPart(1);
    EXPECT_NE(cloned, part);
    EXPECT_TRUE(cloned->IsClosedV());
    EXPECT_EQ(XYZ(*cloned->PointAt(1, 3, 0, 0)), XYZ(V(7, 8, 9)));
    int32_t patches = 0;
    clone->ForEachPatch(CountPatch, &patches);
    EXPECT_EQ(patches, 3);
}

}  // namespace
