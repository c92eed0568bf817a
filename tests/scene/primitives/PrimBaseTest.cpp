#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "components/ComponentCodes.h"
#include "components/ComponentInstance.h"
#include "components/ComponentRegistry.h"
#include "foundation/failure/FailureCodes.h"
#include "scene/deformers/DeformerChain.h"
#include "scene/masters/InstanceFace.h"
#include "scene/primitives/DeformedPrim.h"
#include "scene/primitives/PrimitiveEntryTables.h"
#include "scene/primitives/SceneObjectCodes.h"
#include "scene/tree/Instance.h"
#include "tests/scene/masters/MasterTestSupport.h"
#include "tests/scene/primitives/PrimTestSupport.h"
#include "tests/support/foundation/FailureTestHelpers.h"

namespace {

using namespace prim_test;

// The copy gets a renderer of its own but isn't entered in the master's list; a test that needs it
// there calls AddDeformedCopy, and RemoveDeformedCopy before the copy goes.
std::unique_ptr<TDeformedPrim> NewCopy(TPrimBase* master) {
    return std::make_unique<TDeformedPrim>(master, std::make_unique<TDeformerChain>(nullptr),
                                           kFixedOne);
}

// The cast cuts toward zero instead of rounding: 0.001 * 65536 = 65.536 becomes 65.
constexpr FixedNumber Fixed(double value) {
    return FixedNumber(static_cast<int32_t>(value * 65536.0));
}

// One corner is at the origin, so the arguments are the lengths of the sides.
FixedBBox3 BoxOfSize(double x, double y, double z) {
    FixedBBox3 box;
    const FixedVector3 min{};
    const FixedVector3 max{Fixed(x), Fixed(y), Fixed(z)};
    box.Set(&min, &max);
    return box;
}

// An instance that notes how many renderer calls had been made when its master changed.
class CountingInstance final : public TInstanceFace {
public:
    explicit CountingInstance(const PrimRendererStandIn& renderers) : renderers_(renderers) {}
    void MasterChanged(int32_t code) override {
        codes.push_back(code);
        // The count at this moment proves the order: had a renderer been told first, it would
        // already be one higher.
        callsBefore.push_back(renderers_.Calls().count);
    }
    void InvalidateShadingCache() override {}

    std::vector<int32_t> codes;
    std::vector<int32_t> callsBefore;

private:
    const PrimRendererStandIn& renderers_;
};

// The data must point to a vector of FacetRecord. Tests that pass null expect a failure before any
// facet is delivered.
void CollectFacet(const FacetRecord* facet, void* data) {
    static_cast<std::vector<FacetRecord>*>(data)->push_back(*facet);
}

class PrimBaseTest : public PrimTest {
protected:
    void SetUp() override {
        PrimTest::SetUp();
        StartWithRenderers();
    }

    // Starts from a fresh record each time, so nothing set by an earlier Answer carries over.
    void Answer(const std::function<void(TestPrimRendererAnswers&)>& set) {
        TestPrimRendererAnswers answers{};
        set(answers);
        renderers_.Reset(&answers);
    }

    // Needs at least one logged call; with a count of 0 the index would be -1.
    const TestPrimRendererCall& LastCall() const {
        const TestPrimRendererLog& log = renderers_.Calls();
        return log.calls[log.count - 1];
    }
};

TEST_F(PrimBaseTest, AMasterMakesItsMainRendererAndTellsItTheMaster) {
    std::unique_ptr<TTestPrim> prim = NewPrim();
    // Making the master already costs two calls, which is why later tests reset the log or count
    // from there.
    EXPECT_EQ(renderers_.Entries(), (std::vector<std::string>{"1:New", "1:SetPrimitive"}));
    EXPECT_EQ(LastCall().family, kMainPrimitiveFamily);
    EXPECT_EQ(LastCall().pointer, prim.get());
    EXPECT_EQ(prim->GetFidelity(), kFixedOne);
    prim.reset();
    EXPECT_EQ(renderers_.Entries().back(), "1:Delete");
}

TEST_F(PrimBaseTest, FlatnessIsTheMiddleSideOverFidelityTimes128WithAFloor) {
    struct Case {
        double x, y, z, fidelity;
        // In raw 16.16 units, so 0x10000 is 1.0.
        int32_t flatness;
    };
    // The last case has 100 / (0.5 * 128) = 1.5625, raw 0x19000. In the first, a side of 65 raw
    // units divided by 128 is less than one unit, so the floor of 16 applies.
    const Case cases[] = {
        {0.001, 0.001, 0.001, 1.0, 16},  // below the floor
        {512, 256, 10, 2.0, 0x10000},    // 256 / 256
        {10, 512, 256, 2.0, 0x10000},    // the middle side, wherever it lies
        {256, 10, 512, 1.0, 0x20000},   {100, 100, 100, 0.5, 0x19000},  // 100 / 64
    };
    std::unique_ptr<TTestPrim> prim = NewPrim();
    for (const Case& c : cases) {
        // The flatness is worked out from the box the renderer reports, so each case changes that
        // answer and not the master.
        Answer([&](TestPrimRendererAnswers& a) { a.box = BoxOfSize(c.x, c.y, c.z); });
        prim->SetFidelity(Fixed(c.fidelity));
        FixedNumber flatness;
        prim->GetFlatness(&flatness);
        EXPECT_EQ(static_cast<int32_t>(flatness), c.flatness)
            << c.x << " " << c.y << " " << c.z << " at " << c.fidelity;
    }
    // A primitive without geometry answers the empty box.
    Answer([](TestPrimRendererAnswers& a) { a.box.SetEmpty(); });
    FixedNumber flatness;
    prim->GetFlatness(&flatness);
    EXPECT_EQ(static_cast<int32_t>(flatness), TPrimBase::kMinFlatness);
}

TEST_F(PrimBaseTest, TheBaseHasNoUVSpacesAndAnswersTheUnitSquareClearedOtherwise) {
    std::unique_ptr<TTestPrim> prim = NewPrim();
    EXPECT_EQ(prim->GetNbrUVSpace(), 0);
    ShadingUVInfo space;
    // Other values than the expected ones go in first, so that a field GetUVSpace leaves alone
    // shows up in the memcmp over the whole record, ownerTail included.
    space.uOrigin = space.vOrigin = 7;
    space.uWraps = space.linear = 1;
    space.uCoefficients[1] = 9;
    space.ownerTail[0] = 3;
    // Index 2 is answered although the count of spaces is 0.
    prim->GetUVSpace(2, &space);
    ShadingUVInfo expected;
    expected.uExtent = expected.vExtent = kFixedOne;
    EXPECT_EQ(std::memcmp(&space, &expected, sizeof space), 0);
    EXPECT_EQ(renderers_.Calls().count, 2);  // New and SetPrimitive only
}

TEST_F(PrimBaseTest, GeometryQuestionsGoToTheRendererWithTheirArguments) {
    std::unique_ptr<TTestPrim> prim = NewPrim();
    // The answers differ from one another, so a result taken from the wrong field would be
    // noticed.
    Answer([](TestPrimRendererAnswers& a) {
        a.hit = 1;
        a.hitRecord.distance = Fixed(2.5);
        a.hitRecord.value = 41;
        a.info.filled = 1;
        a.info.uv = {Fixed(0.25), Fixed(0.75)};
        a.pointFound = 1;
        a.point = {1, 2, 3};
        a.box = BoxOfSize(1, 2, 3);
        a.facets = 2;
        a.facet.vertices[2].u = 5;
    });
    const FixedVector3 start{0, 0, Fixed(-10)};
    const FixedVector3 direction{0, 0, kFixedOne};
    const KVPrimRay ray{&start, &direction};
    KVPrimHit hit{};
    EXPECT_TRUE(prim->RayHit(KVPrimRayAny, &ray, &hit));
    EXPECT_EQ(hit.distance, Fixed(2.5));
    EXPECT_EQ(hit.value, 41);
    EXPECT_EQ(LastCall().number, KVPrimRayAny);
    // The renderer gets the caller's own ray, not a copy; the same goes for the uv and the facet
    // data below.
    EXPECT_EQ(LastCall().pointer, &ray);

    KVPrimInfo info{};
    // The 41 that the hit returned as its value is what a caller hands on to ask about that hit.
    prim->GetAllInfo(41, &info);
    EXPECT_EQ(info.filled, 1);
    EXPECT_EQ(info.uv.y, Fixed(0.75));
    EXPECT_EQ(LastCall().number, 41);

    const FixedVector2 uv{Fixed(0.5), Fixed(0.5)};
    FixedVector3 point;
    EXPECT_TRUE(prim->UV2XYZ(uv, 3, &point));
    EXPECT_EQ(point.z, 3);
    EXPECT_EQ(LastCall().number, 3);
    EXPECT_EQ(LastCall().pointer, &uv);

    FixedBBox3 box;
    prim->GetBB(&box);
    EXPECT_EQ(box.max.y, Fixed(2));

    std::vector<FacetRecord> facets;
    prim->ForEachFacet(CollectFacet, &facets, true, Fixed(0.125));
    ASSERT_EQ(facets.size(), 2u);
    EXPECT_EQ(facets[1].vertices[2].u, 5);
    EXPECT_EQ(LastCall().tolerance, Fixed(0.125));
    EXPECT_EQ(LastCall().pointer, &facets);
    // Five questions, five calls: the master neither asks twice nor adds calls of its own. Answer
    // had already cleared New and SetPrimitive.
    EXPECT_EQ(renderers_.Entries(),
              (std::vector<std::string>{"1:RayHit", "1:GetAllInfo", "1:UV2XYZ", "1:GetBB",
                                        "1:ForEachRenderedFacet"}));
}

TEST_F(PrimBaseTest, AMissAnswersFalseAndLeavesTheOutputs) {
    std::unique_ptr<TTestPrim> prim = NewPrim();
    const FixedVector3 origin{};
    const KVPrimRay ray{&origin, &origin};
    KVPrimHit hit{};
    // A marker value that shows whether the miss wrote to the record.
    hit.distance = 77;
    EXPECT_FALSE(prim->RayHit(KVPrimRayNearest, &ray, &hit));
    EXPECT_EQ(hit.distance, 77);
    FixedVector3 point{4, 4, 4};
    EXPECT_FALSE(prim->UV2XYZ(FixedVector2{}, 0, &point));
    EXPECT_EQ(point.x, 4);
}

TEST_F(PrimBaseTest, ARendererWithoutAnEntryFails1637WhenTheOperationIsUsed) {
    std::unique_ptr<TTestPrim> prim = NewPrim();
    // Creating this renderer and handing it over happens outside RaisedCode: the absent entries
    // matter only once an operation needs them.
    prim->UseRenderer(registry_->CreateInstance(kMainPrimitiveFamily, FourCharCode("bare")));
    const FixedVector3 origin{};
    const KVPrimRay ray{&origin, &origin};
    KVPrimHit hit;
    KVPrimInfo info;
    FixedVector3 point;
    FixedBBox3 box;
    FixedNumber flatness;
    // GetFlatness is in the list because it needs the box, and Invalidate because it has to tell
    // the renderer.
    const std::function<void()> operations[] = {
        [&] { prim->RayHit(0, &ray, &hit); },
        [&] { prim->GetAllInfo(0, &info); },
        [&] { prim->UV2XYZ(FixedVector2{}, 0, &point); },
        [&] { prim->GetBB(&box); },
        [&] { prim->GetFlatness(&flatness); },
        [&] { prim->ForEachFacet(CollectFacet, nullptr, true, 0); },
        [&] { prim->Invalidate(); },
    };
    for (size_t i = 0; i < std::size(operations); ++i)
        EXPECT_EQ(RaisedCode(operations[i]), kFailMissingEntry) << "operation " << i;
}

TEST_F(PrimBaseTest, FacetsWithoutTheRenderedFlagAreAFailureNotASilentCancel) {
    std::unique_ptr<TTestPrim> prim = NewPrim();
    // Clears the calls from making the master, so the 0 below shows that the request was refused
    // before the renderer was asked.
    renderers_.Reset();
    EXPECT_EQ(RaisedCode([&] { prim->ForEachFacet(CollectFacet, nullptr, false, 0); }),
              kFailGeneral);
    EXPECT_EQ(renderers_.Calls().count, 0);
}

TEST_F(PrimBaseTest, InvalidateTellsTheInstancesThenTheRendererThenEachCopysRenderer) {
    renderers_.Reset();
    std::unique_ptr<TTestPrim> prim = NewPrim();                  // renderer 1
    std::unique_ptr<TDeformedPrim> first = NewCopy(prim.get());   // renderer 2
    std::unique_ptr<TDeformedPrim> second = NewCopy(prim.get());  // renderer 3
    // Added in the reverse of the order they were made, so 3 before 2 in the log shows that the
    // master follows its list and not the renderers' numbers.
    prim->AddDeformedCopy(second.get());
    prim->AddDeformedCopy(first.get());
    CountingInstance a(renderers_);
    CountingInstance b(renderers_);
    prim->AddInstance(&a);
    prim->AddInstance(&b);
    // Both instances must have seen exactly this count, which puts them ahead of all three
    // renderer calls.
    const int32_t before = renderers_.Calls().count;
    prim->Invalidate();
    EXPECT_EQ(a.codes, std::vector<int32_t>{-1});
    EXPECT_EQ(a.callsBefore, std::vector<int32_t>{before});
    EXPECT_EQ(b.callsBefore, std::vector<int32_t>{before});
    const std::vector<std::string> entries = renderers_.Entries();
    EXPECT_EQ(std::vector<std::string>(entries.begin() + before, entries.end()),
              (std::vector<std::string>{"1:PrimitiveModified", "3:PrimitiveModified",
                                        "2:PrimitiveModified"}));
    EXPECT_EQ(LastCall().number, -1);
    // The master knows these locals by address, so they are taken off its lists before they go out
    // of scope.
    prim->RemoveInstance(&a);
    prim->RemoveInstance(&b);
    prim->RemoveDeformedCopy(first.get());
    prim->RemoveDeformedCopy(second.get());
}

TEST_F(PrimBaseTest, AMasterWithDeformedCopiesRefusesToBeDeletedAndStays) {
    // A plain pointer, because a Delete that succeeds disposes of the object itself and a
    // unique_ptr would do so again.
    auto* prim = new TTestPrim;
    std::unique_ptr<TDeformedPrim> copy = NewCopy(prim);
    prim->AddDeformedCopy(copy.get());
    renderers_.Reset();
    EXPECT_EQ(RaisedCode([&] { prim->Delete(); }), kFailGeneral);
    // The refusal comes before anything is torn down: the renderer has heard nothing and the copy
    // is still listed.
    EXPECT_EQ(renderers_.Calls().count, 0);
    EXPECT_EQ(prim->GetNbDeformedCopies(), 1);
    prim->RemoveDeformedCopy(copy.get());
    EXPECT_EQ(RaisedCode([&] { prim->Delete(); }), 0);
    EXPECT_EQ(renderers_.Entries(), std::vector<std::string>{"1:Delete"});
}

TEST_F(PrimBaseTest, AnInstanceShowsACopyWithItsOwnRendererAndTheSameFidelity) {
    std::unique_ptr<TTestPrim> prim = NewPrim();
    prim->SetFidelity(Fixed(3));
    std::unique_ptr<TTree> node(prim->NewInstance());
    auto* instance = dynamic_cast<TPrimitiveInstance*>(node.get());
    ASSERT_NE(instance, nullptr);
    auto* copy = dynamic_cast<TTestPrim*>(instance->GetInstanciable());
    ASSERT_NE(copy, nullptr);
    // The test owns the copy; the node only shows it.
    std::unique_ptr<TTestPrim> owned(copy);
    EXPECT_NE(copy, prim.get());
    EXPECT_EQ(copy->cloneMode, 0);
    EXPECT_EQ(copy->GetFidelity(), Fixed(3));
    EXPECT_EQ(copy->GetID(), prim->GetID());
    EXPECT_NE(copy->GetPrimitiveRenderer(), prim->GetPrimitiveRenderer());
    EXPECT_EQ(copy->GetNbInstances(), 1);
    // Locals go in reverse order, so the copy would be destroyed before the node that still shows
    // it. Resetting the node first prevents that.
    node.reset();
}

TEST_F(PrimBaseTest, FidelityIsWrittenAfterTheMasterFieldsAndReadBack) {
    std::unique_ptr<TTestPrim> prim = NewPrim();
    prim->SetFidelity(Fixed(0.5));
    prim->SetName(RString31("Ring"));
    const std::string block = master_test::Written(*prim);
    const size_t name = block.find("\"Ring\"");
    const size_t fidelity = block.find("fidl 0.5");
    ASSERT_NE(fidelity, std::string::npos) << block;
    // A name that was not found gives npos, which also fails this comparison.
    EXPECT_LT(name, fidelity);
    std::unique_ptr<TTestPrim> read = NewPrim();
    EXPECT_EQ(master_test::ReadInto(*read, block), 0);
    EXPECT_EQ(read->GetFidelity(), Fixed(0.5));
    EXPECT_EQ(master_test::Written(*read), block);
}

TEST_F(PrimBaseTest, BothRendererFamiliesBindEverySixteenEntries) {
    using Table = TPrimRendererEntries;
    // Pointers to members let one loop check the fields of either family's table. The list is kept
    // by hand, so a new entry in the table needs a line here to be checked.
    const KVEntry Table::*fields[] = {
        &Table::externComponentNew,
        &Table::externComponentClone,
        &Table::externComponentDelete,
        &Table::rayHit,
        &Table::getAllInfo,
        &Table::getUVSpace,
        &Table::getNbrUVSpace,
        &Table::uv2XYZ,
        &Table::forEachRenderedFacet,
        &Table::getBB,
        &Table::primitiveModified,
        &Table::setPrimitive,
        &Table::draw,
        &Table::getBoxes,
        &Table::drawLA,
        &Table::dehydrate,
    };
    for (uint32_t family : {kMainPrimitiveFamily, kPrimRendererFamily}) {
        std::unique_ptr<TComponentInstance> renderer(
            registry_->CreateInstance(family, kPrimitiveRendererID));
        ASSERT_NE(renderer, nullptr);
        auto* table = dynamic_cast<Table*>(renderer->GetEntries());
        ASSERT_NE(table, nullptr);
        for (size_t i = 0; i < std::size(fields); ++i)
            EXPECT_TRUE(IsBoundEntry(table->*fields[i])) << "entry " << i;
    }
}

TEST_F(PrimBaseTest, TheFamiliesAreRegisteredInStartUpOrderWithTheirNamesAndDefaults) {
    struct Expected {
        uint32_t family;
        const char* name;
        uint32_t defaultComponent;
    };
    const Expected expected[] = {
        {kPrimFamily, "Primitives", kDefaultPrimitive},
        {kMainPrimitiveFamily, " MainPrimitive", kNoDefaultComponent},
        {kPrimRendererFamily, " PrimRend", kNoDefaultComponent},
    };
    // Families are numbered from 1, so 0 serves both as the start and as the mark for one not
    // found. Each index must exceed the one before; other families may lie between.
    int32_t previous = 0;
    for (const Expected& e : expected) {
        int32_t index = 0;
        for (int32_t i = 1; i <= registry_->CountFamilies(); ++i)
            if (registry_->GetFamilyAt(i)->familyCode == e.family) index = i;
        ASSERT_GT(index, previous) << e.name;
        previous = index;
        const ComponentFamily* family = registry_->GetFamilyAt(index);
        EXPECT_STREQ(family->name, e.name);
        EXPECT_EQ(family->defaultComponent, e.defaultComponent);
    }
}

}  // namespace
