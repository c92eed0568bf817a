/*
 * Writes lights as 'li' blocks in format versions 3 and 4 and reads them back, comparing the text
 * as well as the resulting light. Version 4 wraps the light's kind in 'lite' and keeps the node's
 * own fields outside it, while version 3 puts everything inside the kind's block. The tests follow
 * what that difference costs: which gels survive the old form, and what happens when a block names
 * a light that is not installed. Small helpers remove carriage returns before searching, but the
 * round trips compare the text untouched.
 */
#include <optional>
#include <string>

#include "foundation/failure/Failure.h"
#include "foundation/failure/FailureCodes.h"
#include "scene/maps/ImageMap.h"
#include "scene/maps/MapStartup.h"
#include "tests/scene/lights/LightTestSupport.h"

namespace {

using namespace light_test;

// The text with its lines ended by "\n" alone.
std::string Plain(std::string text) {
    std::erase(text, '\r');
    return text;
}

bool Has(const std::string& text, const std::string& part) {
    return Plain(text).find(part) != std::string::npos;
}

// Searching backwards from position 0 can match only at the very start, so the rest of the text is
// not scanned.
bool StartsWith(const std::string& text, const std::string& part) {
    return Plain(text).rfind(part, 0) == 0;
}

// Divides the fixed-point value by 65536, so a raw 0x8000 gives 0.5. That is exact in binary,
// which lets the tests compare doubles for equality.
double Brightness(TLight& light) {
    FixedNumber value = kFixedZero;
    EXPECT_TRUE(light.GetLightParam(kBrightnessTag, &value));
    return value / 65536.0;
}

std::string URLOf(TLight& light) {
    RString255 url;
    light.GetURL(url);
    return std::string(url.GetBuffer(), static_cast<size_t>(url.GetByteLength()));
}

// Each form reads back into the same light, which writes the same block again.
TEST_F(LightTest, ABlockReadsBackAndIsWrittenAgainTheSame) {
    struct Case {
        int16_t version;
        uint32_t kind;
        bool gel;
        bool only;
    };
    for (const Case& c : {Case{4, kSpot, true, true}, Case{4, kPoint, false, false},
                          Case{3, kSpot, true, true}, Case{3, kDistant, false, false}}) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << " kind " << c.kind);
        std::unique_ptr<TLight> light = NewLight(c.kind);
        SetLightBrightness(*light, 0.5);
        // The temporary gel is deleted at the end of this statement, so the light needs a copy of
        // its own for the write below.
        if (c.gel) light->SetGel(NewGel(kHalfGel, Rgb(0.5, 1, 0.25)).get());
        light->SetOnly(c.only);
        light->SetURL(RString255("http://lights/key"));
        const std::string text = Written(*light, c.version);
        std::unique_ptr<TLight> read = ReadLight(text);
        EXPECT_EQ(read->GetLightKind(), c.kind);
        EXPECT_EQ(read->IsOnly(), c.only);
        EXPECT_EQ(read->GetGel() != nullptr, c.gel);
        EXPECT_EQ(Brightness(*read), 0.5);
        EXPECT_EQ(URLOf(*read), "http://lights/key");
        EXPECT_EQ(Written(*read, c.version), text);
    }
}

TEST_F(LightTest, TheFormsDifferAsTheVersionsAsk) {
    std::unique_ptr<TLight> light = NewLight(kSpot);
    light->SetOnly(true);
    const std::string current = Written(*light, 4);
    const std::string old = Written(*light, 3);
    EXPECT_TRUE(StartsWith(current, "li {\n lite {\n  spot {\n")) << current;
    EXPECT_TRUE(StartsWith(old, "li {\n spot {\n  dire")) << old;
    // Each level of nesting adds one blank: 'only' has one in the current form, directly under
    // 'li', and two in the old form, inside the kind's block.
    EXPECT_TRUE(Has(current, "\n only 1\n")) << current;
    EXPECT_TRUE(Has(old, "\n  only 1\n")) << old;
    EXPECT_FALSE(Has(old, "lite")) << old;
}

// An old block names the light's kind and holds its parameters, the gel and the node's
// tags; written again in the current form it has 'lite' and 'only'.
TEST_F(LightTest, AnOldBlockReadsIntoALightOfItsKind) {
    const std::string old =
        "li {\n spot {\n  brit 0.25\n  ur \"http://old\"\n  cone 10\n  only 1\n"
        "  gel {\n   half {\n    colo 0,1,0\n    }\n   }\n  }\n }\n";
    std::unique_ptr<TLight> light = ReadLight(old);
    EXPECT_EQ(light->GetLightKind(), kSpot);
    EXPECT_EQ(Brightness(*light), 0.25);
    FixedNumber cone;
    ASSERT_TRUE(light->GetLightParam(kConeTag, &cone));
    EXPECT_EQ(cone, Raw(10));
    EXPECT_EQ(URLOf(*light), "http://old");
    EXPECT_TRUE(light->IsOnly());
    ASSERT_NE(light->GetGel(), nullptr);
    EXPECT_EQ(light->GetGel()->GetComponentID(), kHalfGel);
    const std::string current = Written(*light, 4);
    EXPECT_TRUE(Has(current, " lite {\n  spot {\n")) << current;
    EXPECT_TRUE(Has(current, " only 1\n")) << current;
}

// Readers of the old form have no movie gels: the old form drops one.
TEST_F(LightTest, TheOldFormLosesAMovieGel) {
    struct Case {
        uint32_t gel;
        int16_t version;
        bool kept;
    };
    // The three cases separate the causes: a movie gel survives version 4 and another gel survives
    // version 3, so only the two together lose it.
    for (const Case& c :
         {Case{kMovieGel, 3, false}, Case{kMovieGel, 4, true}, Case{kHalfGel, 3, true}}) {
        std::unique_ptr<TLight> light = NewLight(kPoint);
        light->SetGel(NewGel(c.gel, Rgb(1, 1, 1)).get());
        const std::string text = Written(*light, c.version);
        std::unique_ptr<TLight> read = ReadLight(text);
        EXPECT_EQ(read->GetGel() != nullptr, c.kept) << text;
        // Looks at the written text too, which shows that the gel is dropped in writing and not in
        // reading.
        EXPECT_EQ(Has(text, "gel {"), c.kept) << text;
    }
}

// The old form keeps a picture gel's picture alone, under 'glmp', where the gel reads it
// back.
TEST_F(LightTest, TheOldFormKeepsAPictureGelsPicture) {
    // The inner scope makes the gel and both lights go before StopSceneMaps runs, while the image
    // maps are still started.
    StartSceneMaps();
    {
        std::unique_ptr<TGelComponent> gel = NewGel(FourCharCode("bmap"), Rgb(0.5, 0.5, 0.5));
        auto* picture = new TImageMap;
        picture->Allocate(2, 1, 32);
        // The parameter's value is the pointer itself, so its address is passed, as it is when the
        // picture is fetched below.
        gel->SetParamByTag(FourCharCode("MAPV"), &picture);
        std::unique_ptr<TLight> light = NewLight(kPoint);
        light->SetGel(gel.get());
        const std::string old = Written(*light, 3);
        EXPECT_TRUE(Has(old, "\n  gel {\n   bmap {\n    glmp ")) << old;
        // The gel was given the colour 0.5 so that its absence here shows that the picture alone
        // was written.
        EXPECT_FALSE(Has(old, "colo 0.5")) << old;
        std::unique_ptr<TLight> read = ReadLight(old);
        ASSERT_NE(read->GetGel(), nullptr);
        EXPECT_EQ(read->GetGel()->GetComponentID(), FourCharCode("bmap"));
        TImageMap* readPicture = nullptr;
        ASSERT_TRUE(read->GetGel()->GetParamByTag(FourCharCode("MAPV"), &readPicture));
        EXPECT_NE(readPicture, nullptr);
        EXPECT_EQ(Written(*read, 3), old);
    }
    StopSceneMaps();
}

TEST_F(LightTest, AnOldBlockOfAnUninstalledKindFails) {
    // In the old form the tag under 'li' is the light's kind, so an unknown one leaves no light to
    // make and the whole read fails.
    const std::optional<CaughtFailure> failure =
        CatchFailure([] { ReadLight("li {\n zzzz {\n  brit 1\n  }\n }\n"); });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code, kFailGeneral);
}

// A current block whose light is not installed still gives the node its own fields.
TEST_F(LightTest, ACurrentBlockOfAnUninstalledLightKeepsTheNodesFields) {
    // The unknown light's block has to be skipped up to its own closing brace, or 'ur' and 'only'
    // after it would be lost. The node remains, without a light component.
    std::unique_ptr<TLight> light =
        ReadLight("li {\n lite {\n  zzzz {\n   brit 1\n   }\n  }\n ur \"http://x\"\n only 1\n }\n");
    EXPECT_EQ(light->GetLightComponent(), nullptr);
    EXPECT_EQ(URLOf(*light), "http://x");
    EXPECT_TRUE(light->IsOnly());
}

}  // namespace
