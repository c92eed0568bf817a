/*
 * Checks that the facets of a primitive reach the caller with u and v worked out from the
 * instance's own mapping. A test renderer answers with fixed facets, the instance passes them on
 * through ForEachFacet, and a callback copies them into a vector. The results are compared with
 * the values listed for each mapping kind, while positions and UV space number must come through
 * unchanged.
 */
#include <gtest/gtest.h>

#include <vector>

#include "scene/shading/ShadingDomain.h"
#include "tests/scene/primitives/PrimTestSupport.h"
#include "tests/scene/tree/InstanceTestSupport.h"

namespace {

using group_test::V;
using instance_test::NewInstance;
using Mapping = TShadingDomainMapping;

FacetVertex Vertex(FixedVector3 position, double u, double v) {
    // The braces zero the fields that are not set below.
    FacetVertex vertex{};
    vertex.position = position;
    vertex.normal = V(0, 0, 1);
    vertex.u = group_test::F(u);
    vertex.v = group_test::F(v);
    return vertex;
}

// Copies the facet, so nothing depends on the pointer after the callback. The data has to be the
// address of a vector of this very type.
void Collect(const FacetRecord* facet, void* data) {
    static_cast<std::vector<FacetRecord>*>(data)->push_back(*facet);
}

class InstanceFacetTest : public prim_test::PrimTest {};

// The rendered facets of a primitive master, each vertex's (u, v) taken from the
// instance's own mapping, which measures from the master's box (-1 .. 1 on every axis).
TEST_F(InstanceFacetTest, FacetsCarryTheUVsOfTheOwnMapping) {
    StartWithRenderers();
    TestPrimRendererAnswers answers{};
    answers.box = group_test::Box(V(-1, -1, -1), V(1, 1, 1));
    // Both facets are made from the one set of vertices that follows, so the same expected values
    // serve for each.
    answers.facets = 2;
    answers.facet.vertices[0] = Vertex(V(1, 0.5, -0.25), 0.1, 0.2);
    answers.facet.vertices[1] = Vertex(V(1, -1, -1), 0.3, 0.4);
    answers.facet.vertices[2] = Vertex(V(1, 0, 0.5), 0.5, 0.6);
    answers.facet.uvSpace = 3;
    renderers_.Reset(&answers);

    struct Case {
        const char* what;
        int32_t kind;
        int32_t facesOrAxis;
        double uv[3][2];
    };
    // For the box, the first vertex (1, 0.5, -0.25) gives u = 0.5 + 1 = 1.5 and v = -0.25 + 1 =
    // 0.75. For the cylinder, the second one (1, -1, -1) lies at -1/4 of a half turn, which wraps
    // round to 2 - 0.25 = 1.75.
    const Case cases[] = {
        {"box face +x: y and z from the minimum",
         Mapping::kBox,
         Mapping::kFacePlusX,
         {{1.5, 0.75}, {0, 0}, {1, 1.5}}},
        // The angle about the axis runs from 0 to 2 round it: atan2(0.5, 1) / pi, 7/4.
        {"cylinder about z: the angle and z from the minimum",
         Mapping::kCylindrical,
         Mapping::kAxisZ,
         {{0.1476, 0.75}, {1.75, 0}, {0, 1.5}}},
        {"the object's own parameters stay", Mapping::kObjectUV, Mapping::kAxisZ,
         {{0.1, 0.2}, {0.3, 0.4}, {0.5, 0.6}}},
    };
    auto master = NewPrim();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh instance for each case, so that no mapping is carried over.
        auto instance = NewInstance(master.get());
        instance->GetOwnShadingDomain()->GetMapping().SetMapping(c.kind, c.facesOrAxis);
        std::vector<FacetRecord> facets;
        instance->ForEachFacet(Collect, &facets, true, kFixedOne);
        ASSERT_EQ(facets.size(), 2u);
        for (const FacetRecord& facet : facets) {
            EXPECT_EQ(facet.uvSpace, 3);
            for (int i = 0; i < 3; ++i) {
                // The raw value is 16.16, so dividing by 65536 gives the number. The tolerance
                // covers the four digits of the expected angle as well as fixed-point rounding.
                EXPECT_NEAR(facet.vertices[i].u.raw / 65536.0, c.uv[i][0], 2e-3) << i;
                EXPECT_NEAR(facet.vertices[i].v.raw / 65536.0, c.uv[i][1], 2e-3) << i;
                EXPECT_TRUE(facet.vertices[i].position.Equal(&answers.facet.vertices[i].position));
            }
        }
    }

    // Without master there is nothing to deliver.
    auto lone = NewInstance();
    std::vector<FacetRecord> none;
    lone->ForEachFacet(Collect, &none, true, kFixedOne);
    EXPECT_TRUE(none.empty());
}

}  // namespace
