/*
 * Checks how an instance and its master share shading: whose domain is used, where the information
 * on a UV space comes from, how a UV position is placed in the world, and how long a shaded colour
 * is reused. The tests point a primitive instance, which has a shading domain of its own, or a
 * bare scene instance at a box master, then see which of the two answered. The colour tests use a
 * second fixture that starts the test shaders before an instance is shaded. Colours and
 * coordinates are compared as raw fixed-point values.
 */
#include <memory>

#include "scene/shading/ShadingDomain.h"
#include "tests/scene/ShadingTestSupport.h"
#include "tests/scene/tree/InstanceTestSupport.h"

namespace {

using namespace instance_test;

// Sets the mapping kind on the master's domain, creating the domain if there is none. The tests
// use this call to move a master from having no domain to having one, so its place in a test
// matters.
TShadingDomain* GiveDomain(TBoxMaster& master, int32_t kind) {
    TShadingDomain* domain = master.GetOrCreateShadingDomain();
    domain->GetMapping().SetMapping(kind, TShadingDomainMapping::kAxisZ);
    return domain;
}

TEST_F(InstanceTest, TheMastersDomainShadesWhenAskedOrWhenItIsTheOnlyUse) {
    auto master = NewMaster("M");
    TShadingDomain* masters = GiveDomain(*master, TShadingDomainMapping::kObjectUV);
    Owned<TPrimitiveInstance> primitive = NewInstance(master.get());
    // A plain scene instance has no domain of its own, so its answer rests on the master's domain
    // and on the usage count.
    Owned<TSceneInstance> bare(new TSceneInstance);
    bare->SetInstanciable(master.get());
    TShadingDomain* own = primitive->GetOwnShadingDomain();
    struct Case {
        const char* name;
        TInstance* instance;
        bool asked;
        uint32_t usage;
        TShadingDomain* expected;
    };
    const Case cases[] = {
        {"asked", primitive.get(), true, 2, masters},
        {"own domain", primitive.get(), false, 1, own},
        {"only use, no own domain", bare.get(), false, 1, masters},
        {"shared, no own domain", bare.get(), false, 2, nullptr},
    };
    for (const Case& c : cases) {
        // The count is set by hand because both instances point at this master, while some cases
        // need it to look used once. With a count of 1 the bare instance gets the master's domain,
        // with 2 it gets null.
        master->SetUsageCount(c.usage);
        EXPECT_EQ(c.instance->GetShadingDomain(c.asked), c.expected) << c.name;
    }
    Owned<TPrimitiveInstance> lone = NewInstance();
    // Asking for the master's domain without having a master falls back to the own domain and does
    // not fail.
    EXPECT_EQ(lone->GetShadingDomain(true), lone->GetOwnShadingDomain());
}

TEST_F(InstanceTest, TheUVSpaceComesFromTheMappingOrTheMaster) {
    ShadingUVInfo info{};
    Owned<TPrimitiveInstance> lone = NewInstance();
    // The own mapping is still unset, which sends the request on to a master, and there is none.
    EXPECT_EQ(FailureOf([&] { lone->GetUVSpace(0, &info, 0); }), kFailNullObject);

    auto master = NewMaster("M");
    master->SetUsageCount(2);
    Owned<TSceneInstance> bare(new TSceneInstance);
    bare->SetInstanciable(master.get());
    // Nothing has given the master a domain yet, so the bare instance finds no mapping on either
    // side and the call fails.
    EXPECT_EQ(FailureOf([&] { bare->GetUVSpace(0, &info, 0); }), kFailNullObject);

    // An own mapping of the object's UV (or none set) asks the master for its space.
    Owned<TPrimitiveInstance> instance = NewInstance(master.get());
    instance->GetOwnShadingDomain()->GetMapping().SetMapping(TShadingDomainMapping::kObjectUV, 4);
    instance->GetUVSpace(3, &info, 0);
    // The box master writes its index as the origin, so an origin of 3.0 shows both that the
    // master was asked and that index 3 reached it unchanged.
    EXPECT_EQ(info.uOrigin.raw, 3 * kFixedOne.raw);
    // Giving the master a domain is enough for the bare instance to succeed, even though its
    // mapping is unset: the request then goes to the master's own UV spaces.
    GiveDomain(*master, TShadingDomainMapping::kUnset);
    bare->GetUVSpace(2, &info, 0);
    EXPECT_EQ(info.uOrigin.raw, 2 * kFixedOne.raw);

    // A mapping of its own gives its space over the instance's bounds.
    master->box = Box(V(0, 0, 0), V(2, 4, 6));
    instance->GetOwnShadingDomain()->GetMapping().SetMapping(TShadingDomainMapping::kCylindrical,
                                                             TShadingDomainMapping::kAxisZ);
    // Clears what the master wrote in the earlier calls, so that an old origin can't pass for the
    // mapping's answer.
    info = ShadingUVInfo{};
    instance->GetUVSpace(3, &info, 0);
    ShadingUVInfo expected{};
    // The mapping is asked directly only after the instance was, because by then it holds the
    // instance's bounds, as the box check below confirms.
    instance->GetOwnShadingDomain()->GetMapping().GetUVSpace(&expected);
    EXPECT_NE(info.uOrigin.raw, 3 * kFixedOne.raw);
    EXPECT_EQ(info.uExtent.raw, expected.uExtent.raw);
    EXPECT_EQ(info.vExtent.raw, expected.vExtent.raw);
    FixedBBox3 mapped;
    instance->GetOwnShadingDomain()->GetMapping().GetMappingBox(&mapped);
    group_test::ExpectBox(mapped, master->box);
    // A primitive's bounds become the master's mapping box too.
    master->GetShadingDomain()->GetMapping().GetMappingBox(&mapped);
    group_test::ExpectBox(mapped, master->box);
}

TEST_F(InstanceTest, AHitOnTheMastersUVSpaceIsPlacedByTheInstance) {
    auto master = NewMaster("M");
    Owned<TPrimitiveInstance> instance = NewInstance(master.get());
    // With an object UV mapping the hit is resolved by the master's UV2XYZ, which turns (u, v)
    // into the local point (u, v, 0).
    instance->GetOwnShadingDomain()->GetMapping().SetMapping(TShadingDomainMapping::kObjectUV, 4);
    instance->SetTransform(group_test::Placement(V(10, 0, 0), 1.5707963));
    SurfacePosition position;
    position.uv = {F(0.5), F(0.25)};
    FixedVector3 world{};
    FixedVector3 local{};
    ASSERT_TRUE(instance->RayHit(position, &world, &local));
    EXPECT_EQ(local.x.raw, F(0.5).raw);
    EXPECT_EQ(local.y.raw, F(0.25).raw);
    // The quarter turn about z takes the local point (0.5, 0.25) to (-0.25, 0.5), and the move by
    // 10 in x gives (9.75, 0.5). The tolerance of 4 raw units covers rounding in the turn; the
    // local point is passed through and must match exactly.
    EXPECT_NEAR(world.x.raw, F(9.75).raw, 4);
    EXPECT_NEAR(world.y.raw, F(0.5).raw, 4);
    // The master's UV2XYZ refuses a UV space other than 0, and the hit must report that refusal.
    position.uvSpace = 1;
    EXPECT_FALSE(instance->RayHit(position, &world, &local));
}

// Shading an instance with the test shaders.
class InstanceShadingTest : public ShadingTest {
protected:
    void SetUp() override {
        ShadingTest::SetUp();
        StartShading(false);
    }

    // The colour the instance shades at the middle of UV space 0.
    static int32_t Red(TInstance& instance) {
        ShadingHit hit;
        hit.u = Fixed(0.5);
        hit.v = Fixed(0.5);
        ShadingChannels channels;
        ShadingUVInfo uv{};
        // The request holds pointers to these locals, so the colour is read from the channels
        // after DoShade has filled them.
        ShadingRequest request{&hit, &channels, &uv, 0, 0};
        instance.DoShade(&request);
        return channels.color.c1.raw;
    }
};

TEST_F(InstanceShadingTest, AConstantResultIsKeptUntilTheShadingCacheIsDropped) {
    auto master = NewMaster("M");
    TShadingDomain* domain = GiveDomain(*master, TShadingDomainMapping::kObjectUV);
    std::unique_ptr<TShElement> owned(NewElement(kConstantElementType));
    auto* element = static_cast<TestConstantElement*>(owned.get());
    element->color.SetPreset(1);
    domain->SetPrimer(element);
    // Later edits go through the shader the domain hands back, not through the element given to
    // SetPrimer, since the domain's shader is the one that shades.
    auto* shader = static_cast<TestConstantElement*>(domain->GetPrimerShader());
    Owned<TSceneInstance> instance(new TSceneInstance);
    instance->SetInstanciable(master.get());
    const int32_t red = Red(*instance);
    EXPECT_NE(red, 0);

    // The preset changes behind the instance's back. As the first colour was not 0, getting 0
    // after the drop proves a new evaluation.
    shader->color.SetPreset(0);
    EXPECT_EQ(Red(*instance), red) << "kept";
    instance->InvalidateShadingCache();
    EXPECT_EQ(Red(*instance), 0);

    // A varying primer is shaded each time.
    std::unique_ptr<TShElement> varying(NewElement(kVaryingElementType));
    domain->RemovePrimer();
    domain->SetPrimer(varying.get());
    // Without this the constant colour kept from the old primer could still be returned and the
    // new one not be evaluated.
    instance->InvalidateShadingCache();
    auto* counted = static_cast<TestVaryingElement*>(domain->GetPrimerShader());
    Red(*instance);
    Red(*instance);
    // A kept result would leave the count at 1.
    EXPECT_EQ(counted->evaluations, 2);
}

TEST_F(InstanceShadingTest, MainColoursComeFromAnOwnPrimerElseTheMasters) {
    auto master = NewMaster("M");
    Owned<TPrimitiveInstance> instance = NewInstance(master.get());
    const auto mainRed = [&] {
        ColorValue in(8);
        ColorValue out(8);
        instance->GetMainColors(&in, &out);
        return out.c1.raw;
    };
    // The colour that comes back with no primer on either side, as the baseline for the master's.
    const int32_t untouched = mainRed();
    std::unique_ptr<TShElement> red(NewElement(kConstantElementType));
    static_cast<TestConstantElement*>(red.get())->color.SetPreset(1);
    GiveDomain(*master, TShadingDomainMapping::kObjectUV)->SetPrimer(red.get());
    const int32_t masters = mainRed();
    EXPECT_NE(masters, untouched);

    std::unique_ptr<TShElement> black(NewElement(kConstantElementType));
    static_cast<TestConstantElement*>(black.get())->color.SetPreset(0);
    // The master's primer stays in place, so a changed colour shows that the own primer goes
    // first.
    instance->GetOwnShadingDomain()->SetPrimer(black.get());
    EXPECT_NE(mainRed(), masters);
}

}  // namespace
