/*
 * Builds small shading domains, asks them for the colour at chosen points and checks which layer
 * answered. Colours come from constant elements, so the colour that comes back names the shape or
 * primer that won, alone or blended. Most tests add shapes and a primer through the fixture's
 * helpers, then call Shade with a ShadingPoint whose request leads to its hit and channels. Other
 * tests check the shape list itself: its order, the current shape, selection, and who owns a shape
 * after it is taken out. Shape indices count from 1, and index 1 is the top layer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/failure/Failure.h"
#include "foundation/streams/RMemoryStream.h"
#include "scene/shading/RegionShape.h"
#include "scene/shading/ShComposite.h"
#include "scene/shading/ShValueElements.h"
#include "scene/shading/ShadingDomain.h"
#include "scene/shading/ShadingHooks.h"
#include "tests/scene/shading/ComplexTestSupport.h"
#include "tests/scene/shading/ShapeTestSupport.h"

namespace {

using namespace shape_test;

const ColorValue kRed = Rgb(1, 0, 0);
const ColorValue kGreen = Rgb(0, 1, 0);
const ColorValue kBlue = Rgb(0, 0, 1);
const ColorValue kWhite = Rgb(1, 1, 1);
// Given as a request's doneMask, this marks every channel except colour as already delivered, so
// colour is the only one still wanted.
constexpr uint32_t kAllButColor = ShadingChannelsAll & ~ShadingChannelColor;

class ShadingDomainTest : public ComplexTest {
protected:
    void SetUp() override {
        ComplexTest::SetUp();
        StartShading(false);
    }

    // A domain that shades in the object's own (u, v).
    static void UseObjectUV(TShadingDomain& domain) {
        domain.GetMapping().SetMapping(TShadingDomainMapping::kObjectUV, 4);
    }
    // Puts a new top layer of the kind over the rectangle, shaded by the element.
    template <typename Shape = TRectShape>
    static Shape* AddLayer(TShadingDomain& domain, const ShadingUVRect& rect, TShElement* shader,
                           double opacity = 1) {
        // Takes over the raw element so that it is deleted on return. That is possible because the
        // shape does not depend on the caller's element after SetShader.
        std::unique_ptr<TShElement> owned(shader);
        auto* shape = new Shape;
        Place(*shape, rect);
        shape->SetShader(owned.get());
        shape->SetOpacity(Fixed(opacity));
        // The domain owns the shape from here on. The returned pointer is only for inspection and
        // stays usable just as long as the domain keeps the shape.
        domain.AddShadingShape(shape);
        return shape;
    }
    // A colour element that keeps its colour in the written form.
    TShElement* NewPlainColor(const ColorValue& color) {
        std::unique_ptr<TShPlainColor> element = Make<TShPlainColor>(TShPlainColor::kElementType);
        element->SetColorValue(color);
        // Ownership passes to the caller, which either hands the element to AddLayer or wraps it
        // in a unique_ptr.
        return element.release();
    }
    void SetPrimerColor(TShadingDomain& domain, const ColorValue& color) {
        std::unique_ptr<TShElement> shader(NewConstant(color));
        // The primer keeps its own copy, so the local element may go at the end of this function.
        domain.SetPrimer(shader.get());
    }

    // The colour channel at (u, v) of the object's own space.
    static ColorValue ShadeAt(TShadingDomain& domain, TShadingDomain* parent, double u, double v,
                              uint32_t done = 0) {
        // A fresh point for each call, so no channel or done bit of an earlier sample can leak
        // into this one.
        ShadingPoint point;
        point.hit.u = Fixed(u);
        point.hit.v = Fixed(v);
        point.request.doneMask = done;
        ShadingFlags flags;
        domain.Shade(&point.request, parent, &flags);
        return point.channels.color;
    }
};

TEST_F(ShadingDomainTest, CoveringLayersPaintInPaintersOrder) {
    TShadingDomain domain;
    UseObjectUV(domain);
    EXPECT_EQ(ShadeAt(domain, nullptr, 0.5, 0.5).c1, 0) << "nothing to shade with";
    SetPrimerColor(domain, kBlue);
    AddLayer(domain, Rect(0, 0, 0.5, 0.5), NewConstant(kGreen));
    // Added last, so it lies on top. The two rectangles share the square from 0.25 to 0.5, where
    // (0.4, 0.4) must give red although green covers it too.
    AddLayer(domain, Rect(0.25, 0.25, 0.75, 0.75), NewConstant(kRed));
    ASSERT_EQ(domain.GetShapeCount(), 2);

    const struct {
        double u, v;
        ColorValue expected;
    } cases[] = {
        {0.4, 0.4, kRed},                       // in both: the top layer
        {0.1, 0.1, kGreen},                     // only in the lower one
        {0.7, 0.7, kRed},   {0.9, 0.1, kBlue},  // in none: the primer
        {0.5, 0.5, kRed},                       // on the shared edge
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.u << ", " << c.v);
        ExpectColor(ShadeAt(domain, nullptr, c.u, c.v), c.expected);
    }
}

TEST_F(ShadingDomainTest, AnOpaqueLayerGivingExactlyTheWantedChannelsHidesThePrimer) {
    TShadingDomain domain;
    UseObjectUV(domain);
    // This primer works as a tripwire: shading it raises a failure, so any call that returns
    // normally proves that the primer was not asked.
    std::unique_ptr<TShElement> failing(NewElement(kFailingElementType));
    domain.SetPrimer(failing.get());
    AddLayer(domain, Rect(0, 0, 0.5, 0.5), NewConstant(kRed));

    // The layer is opaque here and colour is all that is wanted, so nothing remains for the primer
    // to add.
    ExpectColor(ShadeAt(domain, nullptr, 0.25, 0.25, kAllButColor), kRed);
    // Where other channels are still wanted, or outside the layer, the primer is asked.
    ShadingPoint point;
    point.hit.u = Fixed(0.25);
    point.hit.v = Fixed(0.25);
    ShadingFlags flags;
    // This point is inside the layer as before, but its doneMask is left as constructed. Channels
    // the red constant does not give are still wanted, and so Shade goes on to the failing primer.
    std::optional<CaughtFailure> failure =
        CatchFailure([&] { domain.Shade(&point.request, nullptr, &flags); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, kTestShadingFailure);
    // Shade has to put the hit back even when it is left by a failure, since the caller may go on
    // using the same point.
    EXPECT_EQ(point.hit.u, Fixed(0.25)) << "the hit comes back as it was";
    // Here colour alone is wanted again, but 0.75 lies outside the rectangle that ends at 0.5, so
    // only the primer could give it.
    failure = CatchFailure([&] { ShadeAt(domain, nullptr, 0.75, 0.75, kAllButColor); });
    EXPECT_TRUE(failure);
}

TEST_F(ShadingDomainTest, PartialCoverageBlendsOverTheLayersBelow) {
    TShadingDomain domain;
    UseObjectUV(domain);
    SetPrimerColor(domain, kBlue);
    AddLayer<TOvalShape>(domain, Rect(0, 0, 1, 1), NewConstant(kRed), 0.5);

    // The centre is fully inside the oval, so opacity alone decides: 0.5 of red plus 0.5 of the
    // blue below gives (0.5, 0, 0.5).
    ExpectColor(ShadeAt(domain, nullptr, 0.5, 0.5, kAllButColor), Rgb(0.5, 0, 0.5));
    // Outside the oval, in its rectangle's corner.
    ExpectColor(ShadeAt(domain, nullptr, 0.02, 0.02, kAllButColor), kBlue);
}

TEST_F(ShadingDomainTest, PointsOutsideTheOwnShapesFallThroughToTheParentsShapesAndPrimer) {
    TShadingDomain master;
    UseObjectUV(master);
    SetPrimerColor(master, kBlue);
    // Rect takes top, left, bottom, right, with v running from top to bottom and u from left to
    // right. This one therefore covers the whole width for v up to 0.5, which is why (0.8, 0.4) is
    // green below and (0.8, 0.8) is not.
    AddLayer(master, Rect(0, 0, 0.5, 1), NewConstant(kGreen));
    TShadingDomain instance;
    UseObjectUV(instance);
    AddLayer(instance, Rect(0, 0, 0.25, 0.25), NewConstant(kRed));

    // Both the instance's red and the master's green cover this point, and the instance's own
    // shape wins.
    ExpectColor(ShadeAt(instance, &master, 0.1, 0.1), kRed);
    ExpectColor(ShadeAt(instance, &master, 0.8, 0.4), kGreen);
    ExpectColor(ShadeAt(instance, &master, 0.8, 0.8), kBlue);
    // An own primer paints over the parent's.
    SetPrimerColor(instance, kWhite);
    ExpectColor(ShadeAt(instance, &master, 0.8, 0.8), kWhite);
    // An own primer does not hide the parent's shapes. From the top, the order is own shapes,
    // parent's shapes, own primer, parent's primer.
    ExpectColor(ShadeAt(instance, &master, 0.8, 0.4), kGreen);
}

TEST_F(ShadingDomainTest, EachDomainMapsThePointForItsOwnLayers) {
    // The master maps onto the +x face of a unit box: (u, v) = (y, z); the instance keeps
    // the object's own (u, v).
    TShadingDomain master;
    master.GetMapping().SetMapping(TShadingDomainMapping::kBox, 4);
    const FixedBBox3 box = {{0, 0, 0}, {kFixedOne, kFixedOne, kFixedOne}};
    master.GetMapping().SetMappingBox(&box);
    SetPrimerColor(master, kBlue);
    AddLayer(master, Rect(0, 0, 0.5, 0.5), NewConstant(kGreen));
    TShadingDomain instance;
    UseObjectUV(instance);
    AddLayer(instance, Rect(0, 0, 0.5, 0.5), NewConstant(kRed));

    ShadingPoint point;
    point.hit.u = Fixed(0.75);
    point.hit.v = Fixed(0.75);
    // The position maps to (0.25, 0.25) for the master, inside its green layer, while the object's
    // (0.75, 0.75) misses the instance's red one. Each mistake would show its own colour: the
    // object's (u, v) used for both domains would give blue, and the box mapping used for both
    // would give red.
    point.hit.position.Set(kFixedOne, Fixed(0.25), Fixed(0.25));
    ShadingFlags flags;
    instance.Shade(&point.request, &master, &flags);
    ExpectColor(point.channels.color, kGreen);
    // Each domain maps the point for its own layers during the call, so the caller's coordinates
    // and UV extent must be restored before Shade returns.
    EXPECT_EQ(point.hit.u, Fixed(0.75));
    EXPECT_EQ(point.uvInfo.uExtent, kFixedOne) << "the UV space comes back";
}

TEST_F(ShadingDomainTest, SetPrimerLetsThePresentShaderAbsorbTheNewOne) {
    TShadingDomain domain;
    std::unique_ptr<TShComposite> composite = Make<TShComposite>(TShComposite::kElementType);
    domain.SetPrimer(composite.get());
    TShElement* primerShader = domain.GetPrimerShader();
    ASSERT_NE(primerShader, nullptr);
    EXPECT_NE(primerShader, composite.get()) << "the primer keeps a copy";

    // A single-channel element goes into the composite's channel.
    std::unique_ptr<TShElement> red(NewConstant(kRed));
    domain.SetPrimer(red.get());
    // The same pointer as before shows that the composite stayed and took the red element in,
    // instead of being replaced by it.
    ASSERT_EQ(domain.GetPrimerShader(), primerShader);
    auto* child =
        dynamic_cast<TestConstantElement*>(static_cast<TShComposite*>(primerShader)->GetChild(1));
    ASSERT_NE(child, nullptr);
    ExpectColor(child->color, kRed);
    ExpectColor(ShadeAt(domain, nullptr, 0.5, 0.5), kRed);

    domain.SetPrimer(nullptr);
    EXPECT_EQ(domain.GetPrimer(), nullptr);
}

TEST_F(ShadingDomainTest, ANewPrimerStartsFromTheDefaultObjectShader) {
    // Static so that the hook's lambda can read it without a capture.
    static TShElement* standard = nullptr;
    std::unique_ptr<TShElement> owned(NewConstant(kGreen));
    standard = owned.get();
    GetShadingHooks().defaultObjectShader = [] { return standard; };

    TShadingDomain domain;
    domain.SetDefaultPrimer();
    ASSERT_NE(domain.GetPrimerShader(), nullptr);
    // The domain must work on a copy, because the hook's element is shared by everyone who asks
    // for the default.
    EXPECT_NE(domain.GetPrimerShader(), standard);
    UseObjectUV(domain);
    ExpectColor(ShadeAt(domain, nullptr, 0.5, 0.5), kGreen);

    TShadingDomain withoutFamily;
    // The hooks outlive this test's locals, so this also stops them from handing out the element
    // that is deleted with the owned pointer.
    GetShadingHooks().defaultObjectShader = [] { return static_cast<TShElement*>(nullptr); };
    withoutFamily.SetDefaultPrimer();
    // When the hook has no default to offer, the domain is left without a primer.
    EXPECT_EQ(withoutFamily.GetPrimer(), nullptr);
}

TEST_F(ShadingDomainTest, MainColorsComeFromThePrimerAtAFixedPoint) {
    TShadingDomain domain;
    ColorValue in = kWhite, out{};
    domain.GetMainColors(&in, &out);
    ExpectColor(in, kWhite);
    ExpectColor(out, kWhite);

    SetPrimerColor(domain, kRed);
    // The layer spans 0 to 2 both ways, yet the main colours below stay red: they are taken from
    // the primer alone, whatever the shapes cover.
    AddLayer(domain, Rect(0, 0, 2, 2), NewConstant(kGreen));
    domain.GetMainColors(&in, &out);
    ExpectColor(in, kRed);
    ExpectColor(out, kRed);
}

TEST_F(ShadingDomainTest, TakeSettingsFromBringsTheShapesInStep) {
    TShadingDomain source;
    source.GetMapping().SetMapping(TShadingDomainMapping::kSpherical, 2);
    source.SetShapesActive(false);
    AddLayer(source, Rect(0.5, 0.5, 1, 1), NewConstant(kGreen));
    // Added last, so the oval is shape 1 of the source and the rectangle is shape 2.
    AddLayer<TOvalShape>(source, Rect(0, 0, 0.5, 0.5), NewConstant(kRed), 0.5);

    TShadingDomain target;
    SetPrimerColor(target, kBlue);
    for (int32_t i = 0; i < 3; ++i) AddLayer(target, Rect(0, 0, 0.1, 0.1), NewConstant(kWhite));
    // The second of three rectangles. The source also has a rectangle at index 2, so this object
    // can be kept, while index 1 needs an oval and index 3 has no counterpart.
    TShadingShape* kept = target.GetShape(2);
    target.SetCurrentShape(kept);

    target.TakeSettingsFrom(&source);
    EXPECT_EQ(target.GetMappingKind(), TShadingDomainMapping::kSpherical);
    EXPECT_EQ(target.GetMapping().GetFacesOrAxis(), 2);
    EXPECT_FALSE(target.AreShapesActive());
    // The source has no primer, and taking its settings removes the blue one of the target.
    EXPECT_EQ(target.GetPrimer(), nullptr);
    // The current shape is cleared even though that very shape is still in the list.
    EXPECT_EQ(target.GetCurrentShape(), nullptr);
    ASSERT_EQ(target.GetShapeCount(), 2);
    EXPECT_EQ(target.GetShape(1)->GetTag(), FourCharCode("sovl"));
    EXPECT_EQ(target.GetShape(2), kept) << "a shape of the same kind stays";
    const struct {
        int32_t index;
        ShadingUVRect box;
        double opacity;
        ColorValue color;
    } expected[] = {{1, Rect(0, 0, 0.5, 0.5), 0.5, kRed}, {2, Rect(0.5, 0.5, 1, 1), 1, kGreen}};
    for (const auto& e : expected) {
        TShadingShape* shape = target.GetShape(e.index);
        // The kept rectangle must also have taken over placement, opacity and shader: it started
        // as a white square of side 0.1 and ends as the source's green one.
        ExpectRect(shape->GetPlacement(), e.box);
        EXPECT_EQ(shape->GetOpacity(), Fixed(e.opacity));
        auto* shader = dynamic_cast<TestConstantElement*>(shape->GetShader());
        ASSERT_NE(shader, nullptr);
        ExpectColor(shader->color, e.color);
    }
}

TEST_F(ShadingDomainTest, ShapesMakeTheFlagsVaryAndAskForUV) {
    TShadingDomain domain;
    SetPrimerColor(domain, kBlue);
    ShadingFlags flags;
    // The caller starts with constant set, and the domain clears it when something varies. Left at
    // zero, the flag could not show whether the domain had done so.
    flags.constant = 1;
    domain.GetShadingFlags(&flags);
    EXPECT_EQ(flags.constant, 1) << "a constant primer alone";
    EXPECT_EQ(flags.needsUV, 0);

    AddLayer(domain, Rect(0, 0, 0.5, 0.5), NewConstant(kRed));
    flags = {};
    flags.constant = 1;
    domain.GetShadingFlags(&flags);
    // Each shader is constant by itself, but the result now depends on whether the point lies
    // inside the rectangle, which also takes (u, v) to decide.
    EXPECT_EQ(flags.constant, 0);
    EXPECT_EQ(flags.needsUV, 1);
}

TEST_F(ShadingDomainTest, AnEmptyPaintedRegionGoesWhenAnotherShapeBecomesCurrent) {
    TShadingDomain domain;
    TShadingShape* rect = AddLayer(domain, Rect(0, 0, 0.5, 0.5), NewConstant(kRed));
    auto* region = new TRegionShape;
    domain.AddShadingShape(region);
    domain.SetCurrentShape(region);
    // Moving the current mark off the region is what makes the domain drop it, as nothing was ever
    // painted in it. The region pointer must not be used after this call.
    domain.SetCurrentShape(rect);
    ASSERT_EQ(domain.GetShapeCount(), 1);
    EXPECT_EQ(domain.GetShape(1), rect);
    domain.SetCurrentShape(nullptr);
    EXPECT_EQ(domain.GetShapeCount(), 1) << "a shape that covers something stays";
}

using Shapes = std::vector<TShadingShape*>;

// Gives the shapes from the top layer down, so that a whole list order can be compared in one
// expectation.
Shapes Listed(const TShadingDomain& domain) {
    Shapes shapes;
    for (int32_t i = 1; i <= domain.GetShapeCount(); ++i) shapes.push_back(domain.GetShape(i));
    return shapes;
}

Shapes Listed(const PointerList& list) {
    Shapes shapes;
    for (int32_t i = 1; i <= list.Count(); ++i)
        shapes.push_back(static_cast<TShadingShape*>(list.At(i)));
    return shapes;
}

// The list only refers to the shapes. It can be a temporary in a call, and the shapes live on in
// the domain after it is gone.
PointerList ListOf(const Shapes& shapes) {
    PointerList list;
    for (TShadingShape* shape : shapes) list.Append(shape);
    return list;
}

// Callback for the domain's shape walks. The untyped argument must point to a Shapes vector, which
// receives the shapes in the order they are visited.
void Collect(TShadingShape* shape, void* walked) {
    static_cast<Shapes*>(walked)->push_back(shape);
}

TEST_F(ShadingDomainTest, ShapeListsGoInAtEitherEndAndAreReplacedInPlace) {
    TShadingDomain domain;
    TShadingShape* a = new TRectShape;
    TShadingShape* b = new TOvalShape;
    TShadingShape* c = new TRectShape;
    TShadingShape* d = new TRegionShape;
    TShadingShape* e = new TRectShape;
    domain.AddShadingShape(a);
    // Inserted shapes go in front and keep their own order, which turns a into b, c, a.
    domain.InsertShapes(ListOf({b, c}));
    // A shape the domain holds already is not listed twice.
    domain.AppendShapes(ListOf({d, a}));
    EXPECT_EQ(Listed(domain), (Shapes{b, c, a, d}));

    domain.SetCurrentShape(c);
    domain.ReplaceShape(c, e);
    // ReplaceShape hands the old shape back to the caller, which has to delete it.
    std::unique_ptr<TShadingShape> replaced(c);
    EXPECT_EQ(Listed(domain), (Shapes{b, e, a, d}));
    EXPECT_EQ(domain.GetCurrentShape(), nullptr) << "the replaced shape is the caller's";
    domain.ReplaceShape(c, c);
    EXPECT_EQ(Listed(domain), (Shapes{b, e, a, d})) << "an unlisted shape replaces nothing";

    // The list object belongs to the caller, but the shapes in it still belong to the domain.
    std::unique_ptr<PointerList> list(domain.GetShapeList());
    EXPECT_EQ(Listed(*list), Listed(domain));
    // Its own shapes come back reordered; those left out are deleted.
    domain.SetCurrentShape(e);
    // Shapes e and a are missing from the new list and are deleted here, so those two pointers are
    // dead afterwards. As e was current, the current shape has to be cleared too.
    domain.ReplaceShapes(ListOf({d, b}));
    EXPECT_EQ(Listed(domain), (Shapes{d, b}));
    EXPECT_EQ(domain.GetCurrentShape(), nullptr);
}

TEST_F(ShadingDomainTest, SelectedShapesAreWalkedListedAndTakenOutInOrder) {
    TShadingDomain domain;
    const Shapes shapes = {new TRectShape, new TOvalShape, new TRectShape, new TRegionShape};
    domain.AppendShapes(ListOf(shapes));
    EXPECT_EQ(domain.FirstSelectedShape(), nullptr);
    shapes[1]->SetSelected(true);
    shapes[3]->SetSelected(true);

    Shapes walked, selected;
    domain.ForEachShape(Collect, &walked);
    domain.ForEachSelectedShape(Collect, &selected);
    EXPECT_EQ(walked, shapes);
    EXPECT_EQ(selected, (Shapes{shapes[1], shapes[3]}));
    EXPECT_EQ(domain.FirstSelectedShape(), shapes[1]);
    // With false the selected shapes are only listed and stay in the domain, as the count of 4
    // shows.
    std::unique_ptr<PointerList> listed(domain.GetSelectedShapes(false));
    EXPECT_EQ(Listed(*listed), selected);
    EXPECT_EQ(domain.GetShapeCount(), 4);

    domain.SetCurrentShape(shapes[3]);
    // With true the selected shapes leave the domain and become the caller's, hence the deletion
    // below. The comparison before it looks at pointers only, and the entries 1 and 3 of the
    // vector must not be followed afterwards.
    std::unique_ptr<PointerList> taken(domain.GetSelectedShapes(true));
    EXPECT_EQ(Listed(*taken), selected);
    for (TShadingShape* shape : selected) delete shape;
    EXPECT_EQ(Listed(domain), (Shapes{shapes[0], shapes[2]}));
    EXPECT_EQ(domain.GetCurrentShape(), nullptr);

    domain.SetCurrentShape(shapes[2]);
    domain.SelectAllShapes(true);
    EXPECT_TRUE(shapes[0]->IsSelected() && shapes[2]->IsSelected());
    // Selecting all shapes leaves none of them current.
    EXPECT_EQ(domain.GetCurrentShape(), nullptr);
    domain.SelectAllShapes(false);
    EXPECT_EQ(domain.FirstSelectedShape(), nullptr);
}

TEST_F(ShadingDomainTest, FinishingAllShapesAsksEachWhileTheShapesAreActive) {
    TShadingDomain domain;
    auto* painted = new TRegionShape;
    painted->EnsureMask(4);
    domain.AppendShapes(ListOf({painted, new TRegionShape}));
    domain.SetShapesActive(false);
    TShadingDomain::FinishAllShapes(&domain);
    // While the shapes are inactive, finishing passes them over and the mask stays expanded.
    EXPECT_TRUE(painted->IsExpanded());

    domain.SetShapesActive(true);
    TShadingDomain::FinishAllShapes(&domain);
    EXPECT_FALSE(painted->IsExpanded());
    // Unlike a change of the current shape, finishing does not remove empty regions.
    EXPECT_EQ(domain.GetShapeCount(), 2) << "a region with nothing painted stays";
    // A null domain is accepted; getting past this call is the whole check.
    TShadingDomain::FinishAllShapes(nullptr);
}

TEST_F(ShadingDomainTest, ASimplePrimerKeepsTheOtherChannelsOfThePrimersComposite) {
    TShadingDomain domain;
    std::unique_ptr<TShComposite> composite = Make<TShComposite>(TShComposite::kElementType);
    // Channels 1, 4 and 7 are filled. The simple primer sets 1, 2, 3, 5 and 6, so the colour must
    // be overwritten while 4 and 7 have to survive.
    Put(*composite, 1, NewConstant(kGreen));
    Put(*composite, 4, NewValue(Fixed(0.25)));
    Put(*composite, 7, NewValue(Fixed(0.75)));
    domain.SetPrimer(composite.get());
    domain.SetSimplePrimer(kRed, Fixed(0.6), Fixed(0.5), Fixed(0.2), Fixed(0.3));

    // Without a primer to start from, the call has to build the composite itself. The loop then
    // expects the same five channels in both domains.
    TShadingDomain fresh;
    fresh.SetSimplePrimer(kRed, Fixed(0.6), Fixed(0.5), Fixed(0.2), Fixed(0.3));
    for (TShadingDomain* d : {&domain, &fresh}) {
        auto* primer = dynamic_cast<TShComposite*>(d->GetPrimerShader());
        ASSERT_NE(primer, nullptr);
        auto* color = dynamic_cast<TShPlainColor*>(primer->GetChild(1));
        ASSERT_NE(color, nullptr);
        ExpectColor(color->GetColorValue(), kRed);
        const struct {
            int32_t channel;
            // The numbers follow the arguments of SetSimplePrimer: the first goes to channel 6,
            // then 5, 2 and 3.
            double value;
        } values[] = {{6, 0.6}, {5, 0.5}, {2, 0.2}, {3, 0.3}};
        for (const auto& v : values) {
            auto* value = dynamic_cast<TShValue*>(primer->GetChild(v.channel));
            ASSERT_NE(value, nullptr) << v.channel;
            EXPECT_EQ(value->GetNumber(), Fixed(v.value)) << v.channel;
        }
    }
    auto* kept = static_cast<TShComposite*>(domain.GetPrimerShader());
    for (int32_t channel : {4, 7}) {
        ASSERT_NE(kept->GetChild(channel), nullptr) << channel;
        // Compared by content, since the primer holds copies and the pointers differ.
        EXPECT_TRUE(kept->GetChild(channel)->IsEqualTo(composite->GetChild(channel)));
    }
    EXPECT_EQ(static_cast<TShComposite*>(fresh.GetPrimerShader())->GetChild(4), nullptr);
}

std::string WrittenDomain(TShadingDomain& domain) {
    RMemoryStream stream;
    domain.WriteTo(stream);
    // After writing, the stream's position equals the number of bytes written, so it must be taken
    // before the rewind below.
    std::string text(static_cast<size_t>(stream.GetPosition()), '\0');
    stream.SetPosition(0, RStream::kFromStart);
    stream.Read(text.data(), static_cast<int32_t>(text.size()));
    return text;
}

TEST_F(ShadingDomainTest, TheWrittenDomainReadsBackAndShadesTheSame) {
    TShadingDomain domain;
    domain.GetMapping().SetMapping(TShadingDomainMapping::kSpherical, 4);
    const FixedBBox3 box = {{-kFixedOne, -kFixedOne, -kFixedOne},
                            {kFixedOne, kFixedOne, kFixedOne}};
    domain.GetMapping().SetMappingBox(&box);
    // Plain colour elements are used here since their colour has to survive in the text; the
    // constants of the other tests would not do.
    std::unique_ptr<TShElement> primer(NewPlainColor(kBlue));
    domain.SetPrimer(primer.get());
    AddLayer(domain, Rect(0, 0, 1, 1), NewPlainColor(kGreen));
    AddLayer<TOvalShape>(domain, Rect(0.5, 0.5, 1.5, 1.5), NewPlainColor(kRed), 0.5);
    const std::string text = WrittenDomain(domain);

    TShadingDomain again;
    {
        // An item of a kind the domain does not know is passed over.
        std::string withUnknown = text;
        // The search string is six characters long, so the item lands just inside the opening
        // brace. It has braces of its own, and the reader must skip it up to the matching one to
        // find the real shapes.
        withUnknown.insert(withUnknown.find("elms {") + 6, " zzzz { a 1 } ");
        RMemoryStream stream(withUnknown.c_str());
        again.ReadAfterToken(stream);
    }
    // Equal text shows both that nothing was lost and that the unknown item was not carried along.
    EXPECT_EQ(WrittenDomain(again), text);
    ASSERT_EQ(again.GetShapeCount(), 2);
    ASSERT_NE(again.GetPrimer(), nullptr);

    const auto shade = [](TShadingDomain& d, double x, double y, double z) {
        ShadingPoint point;
        // Only the position is set, because the spherical mapping derives (u, v) from it.
        point.hit.position.Set(Fixed(x), Fixed(y), Fixed(z));
        ShadingFlags flags;
        d.Shade(&point.request, nullptr, &flags);
        return point.channels.color;
    };
    // Points around the unit sphere.
    int32_t red = 0, green = 0, blue = 0;
    for (int32_t i = 0; i < 12; ++i) {
        for (int32_t j = -4; j <= 4; ++j) {
            // Twelve longitudes 30 degrees apart at nine heights from -0.8 to 0.8. The radius
            // keeps each point on the unit sphere: for j = 3, z is 0.6 and r is 0.8.
            const double z = j / 5.0, r = std::sqrt(1 - z * z), a = i * M_PI / 6;
            const ColorValue expected = shade(domain, r * std::cos(a), r * std::sin(a), z);
            ExpectColor(shade(again, r * std::cos(a), r * std::sin(a), z), expected);
            // Counts the samples in which each component appears. Without this the comparison
            // could pass on points that all show the bare primer.
            red += expected.c1 > 0;
            green += expected.c2 > 0;
            blue += expected.c3 > 0;
        }
    }
    EXPECT_GT(red, 0);
    EXPECT_GT(green, 0);
    EXPECT_GT(blue, 0);
}

}  // namespace
