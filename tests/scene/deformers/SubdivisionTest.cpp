#include <functional>
#include <map>

#include "scene/deformers/Subdivision.h"
#include "tests/scene/deformers/DeformerTestSupport.h"

namespace {

using namespace deformer_test;

// A deformer of the host's own, mapping points through a function.
class MappedDeformer : public TDeformerComponent {
public:
    explicit MappedDeformer(std::function<FixedVector3(const FixedVector3&)> map)
        : map_(std::move(map)) {}
    void DeformPoint(const FixedVector3& in, FixedVector3& out) override { out = map_(in); }

private:
    std::function<FixedVector3(const FixedVector3&)> map_;
};

// Lifts the listed points by their raw heights; all others stay.
MappedDeformer Lifting(std::vector<std::pair<FixedVector3, int32_t>> lifts) {
    return MappedDeformer([lifts](const FixedVector3& p) {
        FixedVector3 out = p;
        for (const auto& [point, height] : lifts)
            if (point.Equal(&p)) out.z = out.z + height;
        return out;
    });
}

// The corner of the facet that a half took from the new vertex, or -1.
int32_t ReplacedCorner(const FacetRecord& half, const FacetRecord& whole) {
    for (int32_t i = 0; i < 3; ++i)
        if (!half.vertices[i].position.Equal(&whole.vertices[i].position)) return i;
    return -1;
}

// Edge midpoints of the facet (0,0,0) (4,0,0) (0,4,0) lifted by raw heights; threshold 2
// (limit 4). On equal errors the later edge wins.
TEST(SubdivisionTest, AFacetSplitsTheEdgeItsDeformerBendsMost) {
    const FacetRecord facet = Facet(V(0, 0, 0), V(4, 0, 0), V(0, 4, 0));
    const FixedVector3 m01 = V(2, 0, 0), m12 = V(2, 2, 0), m20 = V(0, 2, 0);
    struct Case {
        int32_t e01, e12, e20;  // lifts, squared into the errors
        int32_t edge;           // first vertex of the split edge, -1 for none
    };
    const Case cases[] = {
        {5, 5, 5, 2}, {5, 5, 3, 1}, {3, 5, 5, 2},  {5, 3, 5, 2},
        {5, 3, 3, 0}, {3, 5, 3, 1}, {2, 2, 2, -1}, {0, 0, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.e01 << " " << c.e12 << " " << c.e20);
        MappedDeformer deformer = Lifting({{m01, c.e01}, {m12, c.e12}, {m20, c.e20}});
        FacetPiece first, second;
        const bool split = FacetPiece(facet).Split(deformer, 2, &first, &second);
        ASSERT_EQ(split, c.edge >= 0);
        if (!split) continue;
        const int32_t a = c.edge, b = (c.edge + 1) % 3;
        EXPECT_EQ(ReplacedCorner(first.Record(), facet), b);
        EXPECT_EQ(ReplacedCorner(second.Record(), facet), a);
        const FacetVertex& middle = first.Record().vertices[b];
        const FixedVector3 expected = {
            (facet.vertices[a].position.x + facet.vertices[b].position.x) / 2,
            (facet.vertices[a].position.y + facet.vertices[b].position.y) / 2, 0};
        EXPECT_EQ(XYZ(middle.position), XYZ(expected));
        EXPECT_EQ(middle.u, expected.x);
        EXPECT_EQ(first.Record().uvSpace, 7);
        EXPECT_EQ(second.Record().state, -3);
    }
}

// Corners A (0,0) B (0,3) C (3,0) D (3,3) of a patch on a grid of step 1: row r at y = r.
TEST(SubdivisionTest, APatchSplitsAcrossOrAlongItsRowsOrByItsCentre) {
    const PatchRecord patch = Patch(1);
    const FixedVector3 ab = V(1.5, 0, 0), cd = V(1.5, 3, 0), ac = V(0, 1.5, 0), bd = V(3, 1.5, 0),
                       centre = V(1.5, 1.5, 0);
    struct Case {
        std::vector<std::pair<FixedVector3, int32_t>> lifts;
        int32_t split;  // 1 across the rows, 2 along them, 0 none
    };
    const Case cases[] = {
        {{{ac, 9}}, 1},          {{{bd, 9}, {ab, 5}}, 1}, {{{cd, 9}}, 2},
        {{{ac, 9}, {ab, 9}}, 2}, {{{centre, 9}}, 1},      {{{centre, 2}, {ab, 2}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        MappedDeformer deformer = Lifting(c.lifts);
        PatchPiece first, second;
        const bool split = PatchPiece(patch).Split(deformer, 2, &first, &second);
        ASSERT_EQ(split, c.split != 0);
        if (!split) continue;
        const PatchRecord& one = first.Record();
        const PatchRecord& two = second.Record();
        // Straight cubics halve at their middles; the split direction's interval halves.
        if (c.split == 1) {
            EXPECT_EQ(XYZ(one.points[12]), XYZ(V(0, 1.5, 0)));
            EXPECT_EQ(XYZ(one.points[4]), XYZ(V(0, 0.5, 0)));
            EXPECT_EQ(XYZ(two.points[0]), XYZ(V(0, 1.5, 0)));
            EXPECT_EQ(std::vector<int32_t>({one.ua, one.ub, two.ua, two.ub, one.vb}),
                      std::vector<int32_t>({0, Raw(0.5), Raw(0.5), Raw(1), Raw(1)}));
        } else {
            EXPECT_EQ(XYZ(one.points[3]), XYZ(V(1.5, 0, 0)));
            EXPECT_EQ(XYZ(one.points[1]), XYZ(V(0.5, 0, 0)));
            EXPECT_EQ(XYZ(two.points[15]), XYZ(V(3, 3, 0)));
            EXPECT_EQ(std::vector<int32_t>({one.va, one.vb, two.va, two.vb, one.ub}),
                      std::vector<int32_t>({0, Raw(0.5), Raw(0.5), Raw(1), Raw(1)}));
        }
        EXPECT_EQ(two.uvSpace, 5);
    }
}

TEST(SubdivisionTest, TheThresholdComesFromTheLargestSideAndThePrecision) {
    const FixedNumber one = kFixedOne, tiny = 1, huge = Raw(30000), zero = 0;
    struct Case {
        FixedNumber side;
        const FixedNumber* precision;
        FixedNumber threshold;
    };
    const Case cases[] = {
        {kFixedOne, &one, Raw(1.0 / 128)},
        {kFixedOne, nullptr, Raw(1.0 / 128)},
        {Raw(256), &one, Raw(2)},
        {kFixedOne, &huge, 2},          // the product saturates at 32767.0
        {Raw(100), &tiny, kFixedMax},   // the quotient saturates
        {kFixedOne, &zero, kFixedMin},  // nothing ever splits
    };
    for (const Case& c : cases)
        EXPECT_EQ(SubdivisionThreshold(c.side, c.precision), c.threshold) << &c - cases;
}

// Every piece of a strongly curved surface keeps splitting until the depth runs out.
TEST(SubdivisionTest, PiecesStopAfterSeventeenLevels) {
    MappedDeformer bowl([](const FixedVector3& p) {
        const double x = p.x / 65536.0, y = p.y / 65536.0;
        return FixedVector3{p.x, p.y, static_cast<int32_t>(1000 * (x * x + y * y))};
    });
    const FixedNumber precision = Raw(30000);
    int32_t pieces = 0;
    auto count = [](void*, void* counter) { ++*static_cast<int32_t*>(counter); };
    SubdivideFacets(bowl, FacetArray({Facet(V(0, 0, 0), V(1000, 0, 0), V(0, 1000, 0))}), &precision,
                    count, &pieces);
    EXPECT_EQ(pieces, 1 << 17);
}

// Lifting the first edge's midpoint beyond the limit (threshold 1/128 of 1.0, so 512 raw)
// splits once: the halves bend by half as much, within the limit.
TEST(SubdivisionTest, TheHalvesComeDeformedFirstHalfFirst) {
    MappedDeformer deformer = Lifting({{V(2, 0, 0), 600}});
    Collected<FacetRecord> out;
    SubdivideFacets(deformer, FacetArray({Facet(V(0, 0, 0), V(4, 0, 0), V(0, 4, 0))}), nullptr,
                    Collected<FacetRecord>::Add, &out);
    ASSERT_EQ(out.records.size(), 2u);
    EXPECT_EQ(XYZ(out.records[0].vertices[1].position), XYZ(FixedVector3{Raw(2), 0, 600}));
    EXPECT_EQ(XYZ(out.records[0].vertices[0].position), XYZ(V(0, 0, 0)));
    EXPECT_EQ(XYZ(out.records[1].vertices[0].position), XYZ(FixedVector3{Raw(2), 0, 600}));
    EXPECT_EQ(XYZ(out.records[1].vertices[1].position), XYZ(V(4, 0, 0)));
    EXPECT_EQ(out.records[1].vertices[0].u, Raw(2));
}

}  // namespace
