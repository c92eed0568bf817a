/*
 * Checks how a shape shades through its element: what the element is shown, what it may change,
 * and which shading flags follow from it. GiveShader hands the shape a copy of an element and
 * returns that copy, since a probe has to be read on the element the shape really calls. Shade
 * passes the shape's public part to GetColor, where a probe notes it for comparison after the
 * call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "components/ComponentRegistry.h"
#include "foundation/failure/Failure.h"
#include "tests/scene/shading/ShapeTestSupport.h"

namespace {

using namespace shape_test;

constexpr uint32_t kProbeType = FourCharCode("tprb");

// Notes the shape part and the map rectangle it is shaded with.
class ProbeElement : public TShElement {
public:
    ProbeElement() : TShElement(kProbeType, kTestEditorView) {}
    ColorValue* GetColor(ColorValue* out, ShadingRequest*, ShadingShapePublic* shape) override {
        seenShape = shape;
        // Copied during the call, because an expanded shape changes its map rectangle for the call
        // and puts it back afterwards; a later look through seenShape would find the restored one.
        seenMap = shape->mapRect;
        return out;
    }

    ShadingShapePublic* seenShape = nullptr;
    ShadingUVRect seenMap{};
};

class ShapeShadingTest : public ShadingTest {
protected:
    void SetUp() override {
        ShadingTest::SetUp();
        StartShading(false);
        registry_->RegisterBuiltInComponent(
            kShaderFamily, "Probe", kProbeType,
            []() -> TComponentInstance* { return new ProbeElement; }, "", nullptr, 0);
    }
    // Gives the shape a copy of a new element of the type; answers the shape's own.
    template <typename Element>
    Element* GiveShader(TShadingShape& shape, uint32_t type) {
        // The temporary element is destroyed on return, so the caller needs the shape's copy. A
        // copy that is not an Element gives null.
        std::unique_ptr<TShElement> element(NewElement(type));
        shape.SetShader(element.get());
        return dynamic_cast<Element*>(shape.GetShader());
    }
};

TEST_F(ShapeShadingTest, TheElementsGetTheShapesPublicPart) {
    TRectShape shape;
    ReadFields(shape, "{ bbox 0,0,1,1 mbox 0,0,2,2 }");
    auto* probe = GiveShader<ProbeElement>(shape, kProbeType);
    ASSERT_NE(probe, nullptr);
    ShadingPoint point;
    shape.Shade(&point.request, ShadingChannelsAll);
    EXPECT_EQ(probe->seenShape, shape.GetPublic());
    ExpectRect(probe->seenMap, Rect(0, 0, 2, 2));

    auto* constant = GiveShader<TestConstantElement>(shape, kConstantElementType);
    ASSERT_NE(constant, nullptr);
    // The element acts on the public part it is given, so hiding the layer shows up as zero
    // coverage of the shape itself.
    constant->hidesLayer = true;
    shape.Shade(&point.request, ShadingChannelsAll);
    EXPECT_EQ(shape.GetCoverage(), 0);
}

TEST_F(ShapeShadingTest, AnExpandedShapeMapsOverTheUVSpaceForTheCall) {
    TRectShape shape;
    ReadFields(shape, "{ aexp 1 mbox 0,0,2,2 }");
    auto* probe = GiveShader<ProbeElement>(shape, kProbeType);
    ShadingPoint point;
    // The extent is an end, not a width: u runs from -1 to 3, where a width of 3 would end at 2.
    point.uvInfo.uOrigin = Fixed(-1);
    point.uvInfo.uExtent = Fixed(3);
    point.uvInfo.vExtent = Fixed(4);
    shape.Shade(&point.request, ShadingChannelsAll);
    ExpectRect(probe->seenMap, Rect(0, -1, 4, 3));
    ExpectRect(shape.GetMapRect(), Rect(0, 0, 2, 2));
}

TEST_F(ShapeShadingTest, AFailingShaderLeavesTheMapRectangleAsItWas) {
    TRectShape shape;
    ReadFields(shape, "{ aexp 1 mbox 0,0,2,2 }");
    GiveShader<TShElement>(shape, kFailingElementType);
    ShadingPoint point;
    // The failure leaves Shade halfway, after the map rectangle was spread over the UV space, so
    // it has to be restored on this way out too.
    std::optional<CaughtFailure> failure =
        CatchFailure([&] { shape.Shade(&point.request, ShadingChannelsAll); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, kTestShadingFailure);
    ExpectRect(shape.GetMapRect(), Rect(0, 0, 2, 2));
}

TEST_F(ShapeShadingTest, ThePrimerTakesTheHitsUVSpace) {
    TPrimerShape primer;
    auto* probe = GiveShader<ProbeElement>(primer, kProbeType);
    primer.SetOpacity(Fixed(0.5));
    ShadingPoint point;
    // Shade gives the primer space 2 from the hit and sets its placement and map rectangle to the
    // range, here u 0 to 3 and v 0 to the default 1. Its coverage comes from its opacity.
    point.hit.uvSpace = 2;
    point.uvInfo.uExtent = Fixed(3);
    primer.Shade(&point.request, ShadingChannelsAll);
    EXPECT_EQ(primer.GetUVSpace(), 2);
    EXPECT_EQ(primer.GetCoverage(), Fixed(0.5));
    ExpectRect(primer.GetPlacement(), Rect(0, 0, 1, 3));
    ExpectRect(probe->seenMap, Rect(0, 0, 1, 3));
}

TEST_F(ShapeShadingTest, WithoutAShaderNothingIsShadedOrAsked) {
    TOvalShape shape;
    ShadingPoint point;
    point.channels.diffuse = Fixed(0.25);
    shape.Shade(&point.request, ShadingChannelsAll);
    EXPECT_EQ(point.channels.diffuse, Fixed(0.25));
    ShadingFlags flags{};
    flags.constant = 1;
    shape.GetShadingFlags(&flags);
    EXPECT_EQ(flags.constant, 1);
    EXPECT_FALSE(shape.TestElement(nullptr));
}

TEST_F(ShapeShadingTest, AVaryingBumpAsksForDirections) {
    // Directions are asked for when two things hold: the element varies and it feeds the normal
    // channel. A constant normal or a varying diffuse asks for none.
    const struct {
        uint32_t type;
        uint32_t dataType;
        uint8_t expected;
    } cases[] = {
        {kVaryingElementType, ShadingChannelNormal, 1},
        {kConstantElementType, ShadingChannelNormal, 0},
        {kVaryingElementType, ShadingChannelDiffuse, 0},
    };
    for (const auto& c : cases) {
        TRectShape shape;
        TShElement* shader = GiveShader<TShElement>(shape, c.type);
        shader->SetDataType(c.dataType);
        ShadingFlags flags{};
        flags.constant = 1;
        shape.GetShadingFlags(&flags);
        EXPECT_EQ(flags.bump, c.expected);
        EXPECT_EQ(flags.needsUDirection, c.expected);
        EXPECT_EQ(flags.needsVDirection, c.expected);
        EXPECT_EQ(flags.normalize, c.expected);
    }
}

// A shape of no kind.
class BareShape : public TShadingShape {};

TEST_F(ShapeShadingTest, ClonesCarryTheShapesDataAndAShapeOfNoKindCannotBeCloned) {
    TOvalShape oval;
    ReadFields(oval, "{ uvsp 4 bbox 0,0,2,2 mbox 0,0,3,3 opac 0.5 trns -1,0,0,1,0,0 }");
    oval.SetSelected(true);
    GiveShader<TShElement>(oval, kConstantElementType);
    std::unique_ptr<TShadingShape> copy(oval.Clone(2));
    ASSERT_NE(dynamic_cast<TOvalShape*>(copy.get()), nullptr);
    // The stream holds four times the space number, so uvsp 4 is space 1.
    EXPECT_EQ(copy->GetUVSpace(), 1);
    EXPECT_TRUE(copy->IsSelected());
    EXPECT_EQ(copy->GetOpacity(), Fixed(0.5));
    ExpectRect(copy->GetMapRect(), Rect(0, 0, 3, 3));
    ASSERT_NE(copy->GetTransform(), nullptr);
    EXPECT_NE(copy->GetTransform(), oval.GetTransform());
    ASSERT_NE(copy->GetShader(), nullptr);
    EXPECT_NE(copy->GetShader(), oval.GetShader());
    EXPECT_TRUE(copy->Contains(UV(1, 1)));
    // Outside the oval but inside its box: 0.9 squared twice is 1.62, beyond 1. A copy that had
    // become a rectangle would cover it.
    EXPECT_FALSE(copy->Contains(UV(0.1, 0.1)));
    // The cast picks the base's Clone without argument, which has to yield an oval as well.
    std::unique_ptr<TTimeBased> treeCopy(static_cast<TTimeBased&>(oval).Clone());
    EXPECT_NE(dynamic_cast<TOvalShape*>(treeCopy.get()), nullptr);

    BareShape bare;
    std::optional<CaughtFailure> failure = CatchFailure([&] { bare.Clone(0); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, kFailNotImplemented);
}

}  // namespace
