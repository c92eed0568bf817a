/*
 * Checks the family of shader components from registration to use: the built-in elements and their
 * order, the default element, the default shaders read from resources, shaders built from a few
 * plain values, and an extension found at start-up. Each test starts shading itself because some
 * must first set a hook, install an extension or look at the state before the family exists.
 * Elements are made through the registry or the hooks, and their class is then checked by a cast.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "components/ComponentRegistry.h"
#include "foundation/failure/Failure.h"
#include "foundation/failure/FailureCodes.h"
#include "foundation/resources/ResourceChain.h"
#include "scene/shading/ShComposite.h"
#include "scene/shading/ShExternal.h"
#include "scene/shading/ShMap.h"
#include "scene/shading/ShValueElements.h"
#include "scene/shading/ShaderFamily.h"
#include "scene/shading/ShadingHooks.h"
#include "tests/scene/shading/ComplexTestSupport.h"

namespace {

using Element = std::unique_ptr<TShElement>;

class ShaderFamilyTest : public ComplexTest {
protected:
    // Dereferences what the registry finds, so the family has to be registered by StartShading
    // first.
    ComponentFamily& Family() { return *registry_->FindFamily(kShaderFamily); }

    // Casting to a reference throws std::bad_cast if the channel holds another kind of element, so
    // a wrong child ends the test instead of being read as a colour.
    static const TShPlainColor& ColorAt(TShComposite& shader, int32_t channel) {
        return dynamic_cast<const TShPlainColor&>(*shader.GetChild(channel));
    }
    static FixedNumber ValueAt(TShComposite& shader, int32_t channel) {
        return dynamic_cast<const TShValue&>(*shader.GetChild(channel)).GetNumber();
    }
};

TEST_F(ShaderFamilyTest, RegistersTheTenBuiltInsInOrderWithTheirNamesAndGroups) {
    StartShading(false);
    ComponentFamily& family = Family();
    EXPECT_STREQ(family.name, "Shaders");
    EXPECT_EQ(family.defaultComponent, FourCharCode("sclr"));
    EXPECT_EQ(family.entryTableMaker, NewShExternalTable);
    EXPECT_EQ(family.instanceCreator, NewShExternal);

    struct Case {
        // Four characters and the closing zero.
        char type[5];
        const char* name;
        const char* group;
    };
    const Case cases[] = {
        {"scmp", "Composite", "Shaders"},  {"sgmx", "Global Mixer", "Shaders"},
        {"sval", "Value", "Leaves"},       {"sclr", "Color", "Leaves"},
        {"smap", "Image Map", "Leaves"},   {"smov", "Movie Map", "Leaves"},
        {"smix", "Mixer", "Operators"},    {"sadd", "Add", "Operators"},
        {"smul", "Multiply", "Operators"}, {"smin", "Subtract", "Operators"},
    };
    for (int32_t i = 0; i < 10; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.type);
        // The family counts its components from 1, the table from 0.
        TComponentRecord* record = family.GetComponentAt(i + 1);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->GetComponentID(), FourCharCode(c.type));
        EXPECT_STREQ(record->GetName(), c.name);
        EXPECT_STREQ(record->GetSecondName(), c.group);
        Element element(dynamic_cast<TShElement*>(record->CreateInstance()));
        ASSERT_NE(element, nullptr) << "every built-in is an element";
        EXPECT_EQ(element->GetElementType(), FourCharCode(c.type));
    }
}

TEST_F(ShaderFamilyTest, TheFamilysDefaultIsAPlainColourAndFillsTheDefaultElementHook) {
    // Has to come before StartShading: the hook can already be called then but yields null until
    // the family fills it.
    EXPECT_EQ(GetShadingHooks().newDefaultElement(), nullptr) << "none before the family";
    StartShading(false);
    Element fromFamily(dynamic_cast<TShElement*>(Family().CreateDefault()));
    Element fromHook(GetShadingHooks().newDefaultElement());
    EXPECT_NE(dynamic_cast<TShPlainColor*>(fromFamily.get()), nullptr);
    EXPECT_NE(dynamic_cast<TShPlainColor*>(fromHook.get()), nullptr);
    Element movie(NewElement(FourCharCode("smov")));
    EXPECT_NE(dynamic_cast<TShMovieMap*>(movie.get()), nullptr);
}

TEST_F(ShaderFamilyTest, RegisteringAsksForTheEditorViewsBeforeTheFamilyIsThere) {
    static int32_t asked;
    static bool familyThere;
    // Statics outlast a run of the test, so both are set anew. familyThere starts as true, so the
    // false expected below can come from nothing but the hook having run.
    asked = 0;
    familyThere = true;
    GetShadingHooks().registerElementEditorViews = [] {
        ++asked;
        familyThere = GetComponentRegistry()->FindFamily(kShaderFamily) != nullptr;
    };
    StartShading(false);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(familyThere);
}

TEST_F(ShaderFamilyTest, LoadsBothDefaultShadersOnceFromTheResources) {
    StartShading(false);
    EXPECT_EQ(GetDefaultObjectShader(), nullptr);
    // One call loads both shaders and returns the one for new objects. Later calls hand out the
    // same objects, so a caller must not delete them.
    TShElement* newShader = LoadDefaultShaders();
    ASSERT_NE(newShader, nullptr);
    EXPECT_EQ(newShader, GetDefaultNewShader());
    TShElement* objectShader = GetDefaultObjectShader();
    ASSERT_NE(objectShader, nullptr);
    EXPECT_FALSE(objectShader->IsEqualTo(newShader));
    for (TShElement* shader : {objectShader, newShader}) {
        auto& composite = dynamic_cast<TShComposite&>(*shader);
        EXPECT_NE(dynamic_cast<TShPlainColor*>(composite.GetChild(1)), nullptr);
        // Both shaders share a layout: a colour in channel 1, values in 2, 3, 5 and 6, and nothing
        // in 4, 7 and 8. They differ in content, as the comparison above shows.
        for (int32_t channel : {2, 3, 5, 6})
            EXPECT_NE(dynamic_cast<TShValue*>(composite.GetChild(channel)), nullptr) << channel;
        for (int32_t channel : {4, 7, 8}) EXPECT_EQ(composite.GetChild(channel), nullptr);
    }
    EXPECT_EQ(LoadDefaultShaders(), newShader) << "loaded only once";
    EXPECT_EQ(GetDefaultObjectShader(), objectShader);
}

TEST_F(ShaderFamilyTest, LoadingWithoutTheShaderResourcesFailsWithMinusFive) {
    StartShading(false);
    RResourceFile* program = GetCurrentResourceFile();
    SetCurrentResourceFile(nullptr);
    std::optional<CaughtFailure> failure = CatchFailure([] { LoadDefaultShaders(); });
    // Restored before the first ASSERT, which returns on failure and would otherwise leave later
    // code without a current resource file.
    SetCurrentResourceFile(program);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, kFailNullObject);
    EXPECT_EQ(GetDefaultObjectShader(), nullptr);
}

TEST_F(ShaderFamilyTest, ASimpleShaderReplacesItsFiveChannelsAndKeepsTheOthersOfItsStart) {
    StartShading(false);
    auto start = Make<TShComposite>(TShComposite::kElementType);
    for (int32_t channel = 1; channel <= 8; ++channel)
        Put(*start, channel, NewValue(Fixed(channel / 16.0)));
    const std::string before = Written(start.get());
    const ColorValue red = Rgb(1, 0, 0);

    std::unique_ptr<TShComposite> simple(
        BuildSimpleShader(red, Fixed(0.6), Fixed(0.5), Fixed(0.2), Fixed(0.3), start.get()));
    ASSERT_NE(simple, nullptr);
    EXPECT_EQ(Written(start.get()), before) << "the start is copied, not changed";
    ExpectColor(ColorAt(*simple, 1).GetColorValue(), red);
    // After the colour, the arguments go to channels 6, 5, 2 and 3 in that order.
    EXPECT_EQ(ValueAt(*simple, 6), Fixed(0.6));
    EXPECT_EQ(ValueAt(*simple, 5), Fixed(0.5));
    EXPECT_EQ(ValueAt(*simple, 2), Fixed(0.2));
    EXPECT_EQ(ValueAt(*simple, 3), Fixed(0.3));
    for (int32_t channel : {4, 7, 8}) {
        SCOPED_TRACE(channel);
        ASSERT_NE(simple->GetChild(channel), nullptr);
        EXPECT_TRUE(simple->GetChild(channel)->IsEqualTo(start->GetChild(channel)));
        // Equal but not the same object: the kept channels are copies, so the new shader does not
        // depend on the start's children.
        EXPECT_NE(simple->GetChild(channel), start->GetChild(channel));
    }

    std::unique_ptr<TShComposite> fresh(
        BuildSimpleShader(red, Fixed(0.6), Fixed(0.5), Fixed(0.2), Fixed(0.3), nullptr));
    // With no start to copy from, the channels that take no argument stay empty.
    for (int32_t channel : {4, 7, 8}) EXPECT_EQ(fresh->GetChild(channel), nullptr);
    ExpectColor(ColorAt(*fresh, 1).GetColorValue(), red);
    EXPECT_EQ(ValueAt(*fresh, 3), Fixed(0.3));
}

TEST_F(ShaderFamilyTest, ASimpleShaderWithoutTheFamilyFailsWithMinusFive) {
    StartUp(false);
    std::optional<CaughtFailure> failure = CatchFailure([] {
        // The delete frees the shader should the build succeed after all, so a failing test does
        // not leak.
        delete BuildSimpleShader(Rgb(1, 1, 1), Fixed(0), Fixed(0), Fixed(0), Fixed(0), nullptr);
    });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, kFailNullObject);
}

// The checker extension as an Extensions folder holds it: discovery accepts the family,
// and the element the registry makes of it is an external one.
TEST_F(ShaderFamilyTest, DiscoveryFindsTheCheckerExtensionInTheFamily) {
    // Installed before shading starts, since discovery runs during the start and would miss a
    // later arrival.
    InstallExtension("CheckerShader.so");
    StartShading(false);
    TComponentRecord* record = registry_->FindComponent(kShaderFamily, FourCharCode("chkr"));
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(record->GetName(), "Checker");
    EXPECT_STREQ(record->GetVersion(), "1.0");
    EXPECT_STREQ(record->GetComment(), "Two colours in squares over the surface.");
    Element checker(NewElement(FourCharCode("chkr")));
    ASSERT_NE(dynamic_cast<TShExternal*>(checker.get()), nullptr);
    EXPECT_TRUE(checker->IsExtensionElement());
}

}  // namespace
