/*
 * Builds a FontList over fake font services and a fake progress display, then checks what the list
 * kept and how it looks fonts up. BuildFontList takes only the list, so a test must fill
 * services.families, and open the resources if it needs candidates, before the call. Positions
 * count from 1, and index 0 means that there is no current font. Lookups by name or number that
 * match nothing return the current font, so the way a build ends also decides what later lookups
 * give.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "tests/support/drawing2d/FontTestSupport.h"

namespace {

using test_support::FakeFontServices;
using test_support::FakeProgress;

constexpr int16_t kTrueType = TTextStyle::kTrueType;
constexpr int16_t kTypeManager = TTextStyle::kTypeManager;

// Turns a null style into "(none)", so a failed lookup can be compared as a string without
// touching a null pointer.
std::string NameOf(const TTextStyle* style) {
    return style ? style->GetFontName().GetBuffer() : "(none)";
}

// The list's build with the test resources current (candidates "Missing Family", "_Beta",
// "Alpha"), or with no resource file at all.
class FontListBuild : public ::testing::Test {
protected:
    // Must run before BuildFontList: the candidates for the current font are taken from the
    // resource file that is current during the build.
    void OpenResources() {
        resources_ = OpenResourceFile(VELMORA_TEST_RESOURCES "/fonts.rsrc");
        ASSERT_NE(resources_, nullptr);
        SetCurrentResourceFile(resources_);
    }
    void TearDown() override {
        if (resources_ != nullptr) CloseResourceFile(resources_);
    }

    FakeFontServices services;
    FakeProgress progress;
    FontList list;
    CatchFrame frame;

private:
    RResourceFile* resources_ = nullptr;
};

TEST_F(FontListBuild, KeepsTheFamiliesTheirNumbersAndCounts) {
    OpenResources();
    services.typeManager = true;
    // The last value is the variant mask. 0x2 has only bit 1 set, so Beta offers style 1 and
    // nothing else.
    services.families = {
        {"Alpha", kTrueType, -1}, {"Beta", kTypeManager, 0x2}, {"Gamma", kTrueType, -1}};
    BuildFontList(list);
    ASSERT_EQ(list.Count(), 3);
    for (int32_t i = 1; i <= 3; ++i) EXPECT_EQ(list.GetFont(i)->GetFontNumber(), i);
    EXPECT_EQ(list.GetTrueTypeFamilies(), 2);
    EXPECT_EQ(list.GetTypeManagerFamilies(), 1);
    EXPECT_EQ(list.GetFamiliesSeen(), 3);
    EXPECT_TRUE(gTypeManagerFontsAvailable);
    EXPECT_TRUE(gTrueTypeFontsAvailable);
    // Enumeration records a Type Manager family's variants; TrueType waits for first use.
    EXPECT_EQ(list.GetFont(2)->GetAvailableVariants(), 0x2);
    EXPECT_EQ(services.variantEnumerations, 0);
    EXPECT_EQ(progress.events,
              (std::vector<std::string>{"start 100 Reading the test fonts", "update", "finish"}));
    // "_Beta" is the first candidate that resolves; it is set to its only variant.
    EXPECT_EQ(list.GetCurrentIndex(), 2);
    // Beta's mask 0x2 lacks bit 0, so the regular style 0 is not available and style 1 is chosen.
    EXPECT_EQ(list.GetCurrentFont()->GetStyleFlags(), 1);
    EXPECT_EQ(NameOf(list.FindFontByNumber(3)), "Gamma");
    // No family has number 9, so the current font, Beta, is returned instead of null.
    EXPECT_EQ(NameOf(list.FindFontByNumber(9)), "Beta");
}

TEST_F(FontListBuild, WithoutCandidatesTheFirstFamilyIsCurrent) {
    // OpenResources is not called, so no candidate names exist and the first position is taken.
    services.families = {{"Alpha", kTrueType, -1}, {"Beta", kTrueType, -1}};
    BuildFontList(list);
    EXPECT_EQ(list.GetCurrentIndex(), 1);
    EXPECT_FALSE(gTypeManagerFontsAvailable);
}

TEST_F(FontListBuild, AnEmptyListHasNoCurrentFontAndFindsNothing) {
    OpenResources();
    BuildFontList(list);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.GetCurrentIndex(), 0);
    EXPECT_EQ(list.GetCurrentFont(), nullptr);
    // The fallback to the current font needs one to exist; in an empty list both lookups end in
    // null.
    EXPECT_EQ(list.FindOrAddFontByText("Alpha"), nullptr);
    EXPECT_EQ(list.FindFontByNumber(1), nullptr);
}

TEST_F(FontListBuild, TheImportsOwnProgressIsLeftAlone) {
    // With another task already open, the build adds no start, update or finish of its own.
    progress.otherTaskOpen = true;
    services.families = {{"Alpha", kTrueType, -1}};
    BuildFontList(list);
    EXPECT_TRUE(progress.events.empty());
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(FontListBuild, AFailingEnumerationClosesTheProgressAndKeepsWhatItAdded) {
    OpenResources();
    services.families = {
        {"Alpha", kTrueType, -1}, {"Beta", kTrueType, -1}, {"Gamma", kTrueType, -1}};
    // Alpha and Beta are delivered and the failure comes before Gamma, which is why two entries
    // remain.
    services.failBefore = 2;
    try {
        CatchFrame inner;
        BuildFontList(list);
        ADD_FAILURE() << "the failure was not raised again";
    } catch (const FailureException& failure) {
        EXPECT_EQ(failure.code, kFailOutOfMemory);
    }
    EXPECT_EQ(progress.events.back(), "finish");
    EXPECT_EQ(list.Count(), 2);
    // Alpha is a candidate and is in the list, yet no current font is set: the failure leaves the
    // build before that choice is made.
    EXPECT_EQ(list.GetCurrentIndex(), 0);
}

// The expected result is written as NameOf gives it, so "(none)" stands for a null return.
struct Lookup {
    const char* name;
    const char* found;
};

// Lookups never add: an unknown name comes to the current font through the services, and
// the four-letter rule applies only when there is none.
TEST_F(FontListBuild, NamesResolveByCaseUnderscoreAndFirstLetters) {
    services.families = {
        {"Times New Roman", kTrueType, -1}, {"Arial", kTrueType, -1}, {"Abc", kTrueType, -1}};
    BuildFontList(list);
    // One leading underscore is dropped, so "_ARIAL" finds Arial. "__Arial" still has one left,
    // matches no family and ends at the current font, Times New Roman.
    const Lookup withCurrent[] = {
        {"arial", "Arial"},
        {"_ARIAL", "Arial"},
        {"__Arial", "Times New Roman"},
        {"TimesBold", "Times New Roman"},
        {"Helvetica", "Times New Roman"},
        {"", "Times New Roman"},
    };
    for (const Lookup& lookup : withCurrent)
        EXPECT_EQ(NameOf(list.FindOrAddFontByText(lookup.name)), lookup.found) << lookup.name;

    // Filled by hand and never built, so it has no current font and the four-letter rule can be
    // seen.
    FontList bare;
    for (const FakeFontServices::Family& family : services.families) {
        auto* style = new TTextStyle;
        style->SetFontName(RString63(family.name));
        bare.InsertFont(bare.Count() + 1, style);
    }
    // A family matches when its first four letters stand in the wanted name: "Aria" in "Arial
    // Narrow", "Time" in the middle of "NewTimesItalic". "Abc" has only three letters, so "Abcdef"
    // finds nothing.
    const Lookup withoutCurrent[] = {
        {"Arial Narrow", "Arial"},
        {"NewTimesItalic", "Times New Roman"},
        {"Abcdef", "(none)"},
        {"Helvetica", "(none)"},
    };
    for (const Lookup& lookup : withoutCurrent)
        EXPECT_EQ(NameOf(bare.FindOrAddFontByText(lookup.name)), lookup.found) << lookup.name;
    EXPECT_EQ(bare.Count(), 3);
}

TEST_F(FontListBuild, NamesLongerThanAFontNameRaise) {
    services.families = {{"Alpha", kTrueType, -1}};
    BuildFontList(list);
    try {
        CatchFrame inner;
        // 64 characters are one more than a 63-byte name can hold; the lookup raises instead of
        // cutting the name short.
        list.FindOrAddFontByText(std::string(64, 'A').c_str());
        ADD_FAILURE() << "no failure";
    } catch (const FailureException& failure) {
        EXPECT_EQ(failure.code, kFailStringTooLong);
    }
}

}  // namespace
