/*
 * Tests elements whose shading code lives in extension libraries, reached through plain C entries
 * or through a COM object. SetUp installs three libraries and registers their components. Make
 * then creates an element, which loads its library, and only after that can a test fetch the
 * library's state to count calls or steer its answers. The tests compare what the extension
 * answers with what the host fills in when an entry is absent or a COM slot declines. They also
 * cover equality, copying, the written form and failures that cross from an extension into the
 * host.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "components/ComponentBlocks.h"
#include "components/ComponentRegistry.h"
#include "components/ExtensionModule.h"
#include "extensions/checker/CheckerVariants.h"
#include "extensions/checkercom/CheckerCom.h"
#include "foundation/failure/Failure.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/streams/RMemoryStream.h"
#include "scene/shading/ShExternal.h"
#include "tests/scene/shading/ComplexTestSupport.h"
#include "winsys/api/WinModules.h"

namespace {

constexpr uint32_t kChecker = FourCharCode("chkr");
constexpr uint32_t kValueOnly = FourCharCode("chkV");
constexpr uint32_t kWholeShader = FourCharCode("chkD");
constexpr uint32_t kFullA = FourCharCode("chkA");
constexpr uint32_t kFullB = FourCharCode("chkB");
constexpr uint32_t kComChecker = FourCharCode("chkC");
// The checker's parameter map and description, which the variants share.
constexpr int16_t kCheckerResources = 128;
const GUID kComInterface = {0x7A3C0031, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xC0, 0xDE}};
const GUID kComClass = {0x7A3C0032, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xC0, 0xDE}};

using Element = std::unique_ptr<TShElement>;

// A point in the unit UV space with the z axis as its normal.
struct Point : ShadingPoint {
    // Shades with a known position and normal, so a bump result can be read as the slope in x and
    // y plus a z of one.
    Point(double u, double v) {
        hit.u = Fixed(u);
        hit.v = Fixed(v);
        hit.normal.Set(0, 0, kFixedOne);
    }
};

// The shader family of the tests with the stand-in extensions' components in it: the
// checker, its variants and the COM element.
class ExternalElementTest : public ShadingTest {
protected:
    void SetUp() override {
        // The base SetUp and StartShading come first, because the modules and components below are
        // added to registry_.
        ShadingTest::SetUp();
        StartShading(false);
        checker_ = Adopt("CheckerShader.so");
        variants_ = Adopt("CheckerVariants.so");
        com_ = Adopt("CheckerCom.so");
        AddC(checker_, kChecker, "Checker");
        for (uint32_t id : {kValueOnly, kWholeShader, kFullA, kFullB})
            AddC(variants_, id, "Variant");
        // The COM component is the one registered with an interface and a class. It gets no
        // resource ID, so it has no editor view of its own and answers the generic one.
        registry_->AddExternalComponent(kShaderFamily, "COM Checker", kComChecker, com_,
                                        &kComInterface, &kComClass, nullptr, nullptr, 0);
    }

    // The registry takes ownership of the module. The pointer handed back is just for use, and the
    // fixture's module fields must not be deleted.
    ExtensionModule* Adopt(const char* library) {
        return registry_->AdoptModule(
            std::make_unique<ExtensionModule>(InstallExtension(library).c_str()));
    }

    void AddC(ExtensionModule* module, uint32_t id, const char* name) {
        // The resource ID set at the end of the chain is what GetEditorViewID later answers for an
        // element of this component.
        registry_
            ->AddExternalComponent(kShaderFamily, name, id, module, nullptr, nullptr, nullptr,
                                   nullptr, 0)
            ->SetResourceID(kCheckerResources);
    }

    // The element with the checker's parameters: squares of the scale, the first colour
    // (1, 0.5, 0) (grey 0.5), the second black.
    Element Make(uint32_t id, double scale = 1) {
        Element element(NewElement(id));
        EXPECT_NE(element, nullptr);
        // The COM element is returned without the checker's parameters. A null element has already
        // been reported as a failure, but it is still returned, so callers need their own
        // ASSERT_TRUE before using it.
        if (element == nullptr || id == kComChecker) return element;
        FixedNumber squares = Fixed(scale);
        ColorValue first = Rgb(1, 0.5, 0), second = Rgb(0, 0, 0);
        element->SetParamByTag(FourCharCode("scal"), &squares);
        element->SetParamByTag(FourCharCode("col1"), &first);
        element->SetParamByTag(FourCharCode("col2"), &second);
        return element;
    }

    // Loaded by then: after the first element of the library.
    template <typename State>
    static State* StateOf(ExtensionModule* module, const char* entry) {
        // Looks the accessor up by name in the loaded library. The state belongs to the library,
        // and each call of this function resets it to its defaults, so keep the returned pointer
        // instead of calling again after setting fields or counting calls.
        auto state = reinterpret_cast<State* (*)()>(
            reinterpret_cast<void*>(GetProcAddress(module->GetInstance(), entry)));
        EXPECT_NE(state, nullptr);
        *state() = State{};
        return state();
    }
    CheckerVariantsState* Variants() {
        return StateOf<CheckerVariantsState>(variants_, "CheckerVariantsStateOf");
    }
    CheckerComState* Com() { return StateOf<CheckerComState>(com_, "CheckerComStateOf"); }

    static void Shade(TShElement& element, uint32_t channel, Point& point) {
        // The channel stays set on the element after the call, so a later write or copy of that
        // element sees the last channel shaded.
        element.SetDataType(channel);
        element.DoShade(&point.request, &point.shape);
    }

    ExtensionModule* checker_ = nullptr;
    ExtensionModule* variants_ = nullptr;
    ExtensionModule* com_ = nullptr;
};

TEST_F(ExternalElementTest, TheCheckerAlternatesItsColoursBySquaresOfItsScale) {
    Element checker = Make(kChecker, 2);
    ASSERT_TRUE(checker);
    struct Case {
        double u, v;
        bool first;
    };
    // At scale 2 the squares are half a unit wide, and the first colour applies where floor(2u) +
    // floor(2v) is even. For (-0.25, 0.25) the sum is -1 + 0, hence the second colour, where
    // cutting off towards zero would wrongly give the first. At u = 0.5 the edge belongs to the
    // next square.
    const Case cases[] = {
        {0.25, 0.25, true},   {0.75, 0.25, false},  {0.75, 0.75, true}, {0.5, 0, false},
        {-0.25, 0.25, false}, {-0.25, -0.25, true}, {1.25, 0.25, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.u << ", " << c.v);
        Point point(c.u, c.v);
        ColorValue color;
        checker->GetColor(&color, &point.request, &point.shape);
        ExpectColor(color, c.first ? Rgb(1, 0.5, 0) : Rgb(0, 0, 0));
    }
}

TEST_F(ExternalElementTest, AColourOnlyExtensionShadesValuesAndBumpsThroughItsColour) {
    Element checker = Make(kChecker);
    ASSERT_TRUE(checker);
    EXPECT_EQ(checker->GetElementType(), kChecker);
    EXPECT_TRUE(checker->IsExtensionElement());
    EXPECT_EQ(checker->GetEditorViewID(), kCheckerResources);

    Point inside(0.5, 0.5);
    Shade(*checker, ShadingChannelColor, inside);
    ExpectColor(inside.channels.color, Rgb(1, 0.5, 0));
    Shade(*checker, ShadingChannelDiffuse, inside);
    // The first colour (1, 0.5, 0) gives (1 + 2 * 0.5 + 0) / 4 = 0.5.
    EXPECT_EQ(inside.channels.diffuse, Fixed(0.5)) << "(r + 2 g + b) / 4";
    Shade(*checker, ShadingChannelNormal, inside);
    // Both neighbours used for the bump lie in the same square, so the differences are zero and
    // just the hit's normal is left.
    ExpectVector(inside.channels.normal, 0, 0, kFixedOne);

    // A 256th of the extent further along u lies in the next square, whose grey is 0.
    Point edge(1 - 1.0 / 512, 0.5);
    Shade(*checker, ShadingChannelNormal, edge);
    // The grey falls from 0.5 to 0 along u, which gives -0.5 in x. The step along v stays inside
    // the square and adds nothing.
    ExpectVector(edge.channels.normal, Fixed(-0.5), 0, kFixedOne);
}

TEST_F(ExternalElementTest, TheBoundEntriesDecideTheOutputKindsAndTheWrittenChannel) {
    // The three components differ in which entries their library offers, and the kinds follow from
    // that. An element that shades all channels by itself has no single channel to remember, so
    // nothing is written under chnl.
    struct Case {
        uint32_t id;
        uint32_t kinds;
        bool writesChannel;
    };
    const Case cases[] = {
        {kChecker, TShElement::kOutputsColor, true},
        {kValueOnly, TShElement::kOutputsValue, true},
        {kWholeShader, TShElement::kOutputsWholeShader, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Element element = Make(c.id);
        ASSERT_TRUE(element);
        EXPECT_EQ(element->GetOutputKinds(), c.kinds);
        EXPECT_EQ(element->ShadesChannels(), !c.writesChannel);
        EXPECT_EQ(element->IsWholeShader(), !c.writesChannel);
        EXPECT_EQ(Written(element.get()).find("chnl") != std::string::npos, c.writesChannel);
    }
}

TEST_F(ExternalElementTest, AValueOnlyExtensionGivesTheGreyOfItsValueAsColour) {
    Element value = Make(kValueOnly);
    ASSERT_TRUE(value);
    Point point(0.5, 0.5);
    // Refraction takes a value directly and glow takes a colour, so the same answer of 1 is seen
    // once as it is and once turned into white.
    Shade(*value, ShadingChannelRefraction, point);
    EXPECT_EQ(point.channels.refraction, kFixedOne);
    Shade(*value, ShadingChannelGlow, point);
    ExpectColor(point.channels.glow, Rgb(1, 1, 1));
}

TEST_F(ExternalElementTest, AWholeShaderDoShadeWritesWhatItWantsWhateverTheChannel) {
    Element whole = Make(kWholeShader);
    ASSERT_TRUE(whole);
    Point point(0.5, 0.5);
    // At half coverage a blend by the host would weaken the colours. They arrive in full, so the
    // extension's own DoShade wrote them and the host did not step in.
    point.shape.coverage = Fixed(0.5);
    Shade(*whole, ShadingChannelDiffuse, point);
    ExpectColor(point.channels.color, Rgb(1, 0.5, 0));
    ExpectColor(point.channels.specular, Rgb(1, 0.5, 0));
    // The selected channel stays at 0, since this extension writes colour and specular and ignores
    // the element's data type.
    EXPECT_EQ(point.channels.diffuse, 0);
}

TEST_F(ExternalElementTest, AnExtensionThatAnswersNeitherValueNorColourShadesBlack) {
    // An element whose component left its record: no entries and no object.
    TShExternal bare;
    Point point(0.5, 0.5);
    // Starts white, and the value below starts at one, so black and zero must have been written
    // and not just left there.
    ColorValue color = Rgb(1, 1, 1);
    bare.GetColor(&color, &point.request, &point.shape);
    ExpectColor(color, Rgb(0, 0, 0));
    FixedNumber value = kFixedOne;
    bare.GetValue(&value, &point.request, &point.shape);
    EXPECT_EQ(value, 0);
}

TEST_F(ExternalElementTest, FlagsAreTheExtensionsAnswerElseVaryingWithTheirMaskCleared) {
    struct Case {
        uint32_t id;
        uint8_t needsUV, needsUDirection, needsVDirection;
    };
    // The checker does not say: the host cannot take it as constant.
    for (const Case& c : {Case{kChecker, 1, 0, 0}, Case{kFullA, 0, 1, 1}}) {
        SCOPED_TRACE(c.id);
        Element element = Make(c.id);
        ASSERT_TRUE(element);
        ShadingFlags flags;
        // Both fields are set beforehand, so the zeros expected below show that they were actively
        // cleared.
        flags.constant = 1;
        flags.constantChannels = 0xFF;
        element->GetShadingFlags(&flags);
        EXPECT_EQ(flags.constant, 0);
        EXPECT_EQ(flags.constantChannels, 0u);
        // The two rows tell the sources apart: the checker gets the host's default, which asks for
        // UV, while the other component's own answer asks for both directions instead.
        EXPECT_EQ(flags.needsUV, c.needsUV);
        EXPECT_EQ(flags.needsUDirection, c.needsUDirection);
        EXPECT_EQ(flags.needsVDirection, c.needsVDirection);
    }
}

TEST_F(ExternalElementTest, InvalAndDependenceGoToTheEntriesWhenBound) {
    Element full = Make(kFullA);
    Element checker = Make(kChecker);
    ASSERT_TRUE(full && checker);
    // Fetched after both elements exist, so that calls made while creating them do not count.
    CheckerVariantsState* state = Variants();
    full->Invalidate();
    checker->Invalidate();
    EXPECT_EQ(state->invalidations, 1);
    EXPECT_TRUE(full->DependsOnShElem());
    EXPECT_FALSE(checker->DependsOnShElem());
}

TEST_F(ExternalElementTest, TwoComponentsNeverEqualEvenWhenTheirEntriesAnswerTrue) {
    Element a1 = Make(kFullA), a2 = Make(kFullA), b = Make(kFullB);
    Element checker1 = Make(kChecker), checker2 = Make(kChecker), value = Make(kValueOnly);
    Element com1 = Make(kComChecker), com2 = Make(kComChecker);
    Element constant(NewElement(kConstantElementType));
    ASSERT_TRUE(a1 && a2 && b && checker1 && checker2 && value && com1 && com2 && constant);
    CheckerVariantsState* state = Variants();
    // Called just for its side effect: it resets the COM library's state before the comparisons.
    Com();

    EXPECT_TRUE(a1->IsEqualTo(a2.get()));
    EXPECT_EQ(state->equalityCalls, 1);
    // Both elements come from the same library but from different components, so sharing a module
    // is not enough. The host has to compare the components before it passes one element's data to
    // the other's entry.
    EXPECT_FALSE(a1->IsEqualTo(b.get()));
    EXPECT_FALSE(b->IsEqualTo(a1.get()));
    EXPECT_EQ(state->equalityCalls, 1) << "no other component's data reaches the entry";
    EXPECT_TRUE(checker1->IsEqualTo(checker2.get())) << "without the entry: the same type";
    EXPECT_FALSE(checker1->IsEqualTo(value.get()));
    EXPECT_FALSE(checker1->IsEqualTo(constant.get()));
    EXPECT_FALSE(a1->IsEqualTo(nullptr));
    EXPECT_TRUE(com1->IsEqualTo(com2.get()));
    EXPECT_FALSE(com1->IsEqualTo(a1.get()));
    EXPECT_FALSE(a1->IsEqualTo(com1.get()));
}

TEST_F(ExternalElementTest, ComSlotsAnswerOrFallBackToTheHostsDefaults) {
    // Answered, the slots give the object's marks; declined (all but the value), the
    // host's defaults run, and reach the value slot through them.
    const uint32_t kAllButValue = (1u << 7) | (0x1Fu << 10) | (1u << 16) | (1u << 17);
    struct Case {
        uint32_t declined;
        int32_t invalidations;
        bool depends;
        uint8_t needsUV, needsUDirection;
        uint32_t kinds;
        ColorValue shaded;  // channel 1 at (0.5, 0.25)
        ColorValue color;
        FixedVector3 vector;
    };
    // In the second row all results derive from the value, which is u here. At (0.5, 0.25) it is
    // 0.5, so the colours become grey 0.5, and a step of 1/256 along u gives 1/256 in x, while v
    // has no effect.
    const Case cases[] = {
        {0, 1, true, 0, 1, TShElement::kOutputsColor, Rgb(0.25, 0.25, 0.25), Rgb(0.5, 0.25, 0),
         FixedVector3{kCheckerComVectorMark, kCheckerComVectorMark, kCheckerComVectorMark}},
        {kAllButValue, 0, false, 1, 0, TShElement::kOutputsValue, Rgb(0.5, 0.5, 0.5),
         Rgb(0.5, 0.5, 0.5), FixedVector3{Fixed(1.0 / 256), 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.declined);
        Element com = Make(kComChecker);
        ASSERT_TRUE(com);
        CheckerComState* state = Com();
        state->declined = c.declined;
        // The object would report colour in both rows. When the slot declines, the host must
        // ignore that and report value, as the second row expects.
        state->outputKinds = TShElement::kOutputsColor;

        com->Invalidate();
        EXPECT_EQ(state->invalidations, c.invalidations);
        // The element becomes invalid in both rows, whether or not the object took part in the
        // invalidation.
        EXPECT_FALSE(com->IsValid());
        EXPECT_EQ(com->DependsOnShElem(), c.depends);
        ShadingFlags flags;
        flags.constant = 1;
        com->GetShadingFlags(&flags);
        EXPECT_EQ(flags.constant, 0);
        EXPECT_EQ(flags.needsUV, c.needsUV);
        EXPECT_EQ(flags.needsUDirection, c.needsUDirection);
        EXPECT_EQ(com->GetOutputKinds(), c.kinds);

        Point point(0.5, 0.25);
        Shade(*com, ShadingChannelColor, point);
        ExpectColor(point.channels.color, c.shaded);
        ColorValue color;
        com->GetColor(&color, &point.request, &point.shape);
        ExpectColor(color, c.color);
        FixedNumber value;
        com->GetValue(&value, &point.request, &point.shape);
        // The value slot answers in both rows, so the expected number is the same and needs no
        // column in the table.
        EXPECT_EQ(value, Fixed(0.5));
        FixedVector3 vector;
        com->GetVector(&vector, &point.request, &point.shape);
        ExpectVector(vector, c.vector.x, c.vector.y, c.vector.z);
    }
}

TEST_F(ExternalElementTest, AComObjectThatAnswersKindSixteenIsAWholeShader) {
    Element com = Make(kComChecker);
    ASSERT_TRUE(com);
    // The kind is changed on an element that already exists, so the answers below must follow what
    // the object says now and not what it said when it was created.
    Com()->outputKinds = TShElement::kOutputsWholeShader;
    EXPECT_TRUE(com->ShadesChannels());
    EXPECT_EQ(Written(com.get()).find("chnl"), std::string::npos);
    EXPECT_EQ(com->GetEditorViewID(), TShExternal::kGenericEditorView);
}

TEST_F(ExternalElementTest, CopiesAndTheWrittenFormKeepTheComponentAndItsParameters) {
    Element checker = Make(kChecker, 3);
    ASSERT_TRUE(checker);
    // Two routes to a second element, a direct clone and a round trip through the written text,
    // have to meet the same expectations.
    Element copy(checker->CloneWithMode(0));
    Element read = Read(Written(checker.get()));
    for (TShElement* element : {copy.get(), read.get()}) {
        ASSERT_NE(dynamic_cast<TShExternal*>(element), nullptr);
        EXPECT_EQ(element->GetElementType(), kChecker);
        FixedNumber squares;
        ASSERT_TRUE(element->GetParamByTag(FourCharCode("scal"), &squares));
        EXPECT_EQ(squares, Fixed(3));
        // The checker has no equality entry, so this compares the types alone, and the parameter
        // has to be checked separately above.
        EXPECT_TRUE(element->IsEqualTo(checker.get()));
    }
}

TEST_F(ExternalElementTest, AFailureInsideTheExtensionArrivesWithTheResourceChainRestored) {
    Element full = Make(kFullA);
    ASSERT_TRUE(full);
    CheckerVariantsState* state = Variants();
    // Set after the element was made, so creation itself succeeds and the failure is raised from
    // the shading entries.
    state->failure = -36;
    state->failureMessage = 0x4321;
    // Resource file and module instance are noted before the calls. A failure skips the normal way
    // out of the extension, so the host must restore both while it passes the failure on, or later
    // resource lookups would go to the wrong file.
    RResourceFile* chain = GetCurrentResourceFile();
    HINSTANCE module = GetCurrentModuleInstance();

    struct Case {
        const char* name;
        void (*call)(TShElement&, Point&);
    };
    // Each entry reaches the extension by a different call, so each of the three has to restore
    // the host's state by itself.
    const Case cases[] = {
        {"DoShade", [](TShElement& e, Point& p) { Shade(e, ShadingChannelColor, p); }},
        {"GetValue",
         [](TShElement& e, Point& p) {
             FixedNumber value;
             e.GetValue(&value, &p.request, &p.shape);
         }},
        {"GetVector",
         [](TShElement& e, Point& p) {
             FixedVector3 vector;
             e.GetVector(&vector, &p.request, &p.shape);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new point for each case, so that a hit left shifted by one call cannot affect the
        // checks of the next.
        Point point(0.5, 0.25);
        std::optional<CaughtFailure> failure = CatchFailure([&] { c.call(*full, point); });
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->code, -36);
        EXPECT_EQ(failure->message, 0x4321);
        EXPECT_EQ(GetCurrentResourceFile(), chain);
        EXPECT_EQ(GetCurrentModuleInstance(), module);
        EXPECT_EQ(point.hit.u, Fixed(0.5)) << "the bump puts the point back";
        EXPECT_EQ(point.hit.v, Fixed(0.25));
    }
}

}  // namespace
