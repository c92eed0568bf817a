/*
 * Checks a deformer that multiplies a point by a matrix and then adds a translation. The tests
 * cover single points with their normals, whole facet and patch lists, the inverse, and copying
 * and comparing. They construct the deformers directly and need no component registry. Points are
 * compared exactly in fixed point, where 1.0 is 65536, while normals get a tolerance.
 */
#include "tests/scene/deformers/DeformerTestSupport.h"

namespace {

using namespace deformer_test;

// Maps (x, y, z) to (-y, x, z), as rows of the matrix multiply the column vector.
FixedMatrix3 QuarterTurnAboutZ() {
    FixedMatrix3 m{};
    m.m[0][1] = Raw(-1);
    m.m[1][0] = Raw(1);
    m.m[2][2] = Raw(1);
    return m;
}

TEST(FramedDeformerTest, PointsAndNormalsGoThroughTheFrame) {
    struct Case {
        FixedMatrix3 matrix;
        FixedVector3 normal;
        std::array<double, 3> normalOut;  // unit
        FixedVector3 pointOut;            // of (1, 2, 3), translation (1, 0, -1)
    };
    // The inverse transpose of Diagonal(2, 1, 1) takes (0.6, 0.8, 0) to (0.3, 0.8, 0), and
    // dividing by this length makes it a unit vector again, about (0.351, 0.936, 0).
    const double r = std::hypot(0.3, 0.8);
    // For the quarter turn, (1, 2, 3) becomes (-2, 1, 3), and the translation makes it (-1, 1, 2).
    // In the mirror case the inverse transpose gives (0, 0.6, -0.8), and the change of orientation
    // negates it to (0, -0.6, 0.8).
    const Case cases[] = {
        {QuarterTurnAboutZ(), V(1, 0, 0), {0, 1, 0}, V(-1, 1, 2)},
        {Diagonal(2, 1, 1), V(0, 0, 1), {0, 0, 1}, V(3, 2, 2)},
        // Normals follow the inverse transpose.
        {Diagonal(2, 1, 1), V(0.6, 0.8, 0), {0.3 / r, 0.8 / r, 0}, V(3, 2, 2)},
        // A mirror turns the facet's orientation, and the normal with it.
        {Diagonal(1, 1, -1), V(0, 0.6, 0.8), {0, -0.6, 0.8}, V(2, 2, -4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        TFramedDeformerComponent framed(c.matrix, V(1, 0, -1));
        FixedVector3 point, normal;
        framed.DeformPointAndNormal(V(1, 2, 3), point, c.normal, normal);
        EXPECT_EQ(XYZ(point), XYZ(c.pointOut));
        const int32_t n[3] = {normal.x, normal.y, normal.z};
        // The tolerance is about 13 raw units, room for the rounding when the normal is brought to
        // unit length.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(n[i] / 65536.0, c.normalOut[i], 2e-4) << i;
        // The call for a point alone must agree with the call that also takes a normal.
        FixedVector3 only;
        framed.DeformPoint(V(1, 2, 3), only);
        EXPECT_EQ(XYZ(only), XYZ(c.pointOut));
    }
}

// One record out for each in, whatever the precision: no subdivision.
TEST(FramedDeformerTest, ListsAreMappedRecordByRecord) {
    TFramedDeformerComponent framed(Diagonal(2, 2, 2), V(0, 0, 1));
    const FixedNumber fine = Raw(30000);
    Collected<FacetRecord> facets;
    framed.DeformFacets(FacetArray({Facet(V(0, 0, 0), V(1, 0, 0), V(0, 1, 0)),
                                    Facet(V(1, 1, 0), V(2, 1, 0), V(1, 2, 0))}),
                        &fine, Collected<FacetRecord>::Add, &facets);
    ASSERT_EQ(facets.records.size(), 2u);
    // The third corner of the second facet, (1, 2, 0), doubles to (2, 4, 0) and moves to (2, 4,
    // 1). Its u and v keep the values 1 and 2 of the undeformed corner.
    const FacetVertex& vertex = facets.records[1].vertices[2];
    EXPECT_EQ(XYZ(vertex.position), XYZ(V(2, 4, 1)));
    EXPECT_EQ(XYZ(vertex.normal), XYZ(V(0, 0, 1)));
    EXPECT_EQ(std::vector<int32_t>({vertex.u, vertex.v, facets.records[1].uvSpace}),
              std::vector<int32_t>({Raw(1), Raw(2), 7}));

    Collected<PatchRecord> patches;
    framed.DeformPatches(PatchArray({Patch(1)}), &fine, Collected<PatchRecord>::Add, &patches);
    ASSERT_EQ(patches.records.size(), 1u);
    EXPECT_EQ(XYZ(patches.records[0].points[15]), XYZ(V(6, 6, 1)));
    EXPECT_EQ(patches.records[0].ub, kFixedOne);
}

TEST(FramedDeformerTest, TheInverseUndoesTheFrameUnlessTheMatrixIsSingular) {
    FixedMatrix3 matrix;
    FixedVector3 translation;
    TFramedDeformerComponent scaled(Diagonal(2, 4, 1), V(1, 2, 3));
    ASSERT_TRUE(scaled.GetLinearInverse(&matrix, &translation));
    // The inverse translation is the negated translation put through the inverse matrix: (1, 2, 3)
    // becomes (0.5, 0.5, 3), then (-0.5, -0.5, -3).
    const FixedMatrix3 inverse = Diagonal(0.5, 0.25, 1);
    EXPECT_TRUE(matrix.Equal(&inverse));
    EXPECT_EQ(XYZ(translation), XYZ(V(-0.5, -0.5, -3)));

    // The second matrix has a determinant of one raw unit, not zero, yet must be refused too: its
    // inverse would need an entry of 65536, beyond the 16.16 range.
    for (const FixedMatrix3& singular : {Diagonal(1, 0, 1), Diagonal(1.0 / 65536, 1, 1)}) {
        TFramedDeformerComponent flat(singular, V(0, 0, 0));
        EXPECT_FALSE(flat.GetLinearInverse(&matrix, &translation));
    }
}

TEST(FramedDeformerTest, CopiesAndComparisonsGoByTheFrame) {
    TFramedDeformerComponent framed(QuarterTurnAboutZ(), V(1, 2, 3));
    framed.SetBox(V(0, 0, 0), V(5, 1, 1));
    std::unique_ptr<TDeformerComponent> copy(framed.CloneDeformer(0));
    EXPECT_TRUE(copy->IsEqualTo(&framed));
    // The box is 5 by 1 by 1, so this shows that the clone took over the box as well as the frame.
    EXPECT_EQ(copy->GetLargestSide(), Raw(5));
    FixedVector3 out;
    copy->DeformPoint(V(1, 0, 0), out);
    EXPECT_EQ(XYZ(out), XYZ(V(1, 3, 3)));

    // Differs from the first frame only in the z of the translation.
    TFramedDeformerComponent moved(QuarterTurnAboutZ(), V(1, 2, 4));
    TDeformerComponent plain;
    EXPECT_FALSE(moved.IsEqualTo(&framed));
    // Asked both ways round, since each object answers with its own comparison.
    EXPECT_FALSE(framed.IsEqualTo(&plain));
    EXPECT_FALSE(plain.IsEqualTo(&framed));
}

}  // namespace
