#include <gtest/gtest.h>

#include <cstdlib>

#include <cstring>
#include <string>
#include <vector>

#include "drawing2d/text/FontList.h"
#include "drawing2d/text/FontServices.h"
#include "drawing2d/text/TextStyle.h"
#include "foundation/failure/Failure.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "foundation/resources/ResourceStrings.h"
#include "foundation/strings/FixedStrings.h"
#include "platform/fonts/FontFamilies.h"
#include "platform/fonts/TypeManager.h"
#include "platform/palette/ScreenPalette.h"
#include "winsys/typemanager/Kernel16.h"
#include "platform/fonts/PlatformFontServices.h"

namespace {

std::string NameOf(const TTextStyle* style) {
    return style ? style->GetFontName().GetBuffer() : "(none)";
}

std::vector<std::string> Names(const FontList& list) {
    std::vector<std::string> names;
    for (int32_t i = 1; i <= list.Count(); ++i) names.push_back(NameOf(list.GetFont(i)));
    return names;
}

void Report(FontList& list, const char* name, DWORD type) {
    LOGFONTA font{};
    std::strncpy(font.lfFaceName, name, LF_FACESIZE - 1);
    EXPECT_EQ(AddFontFamily(&font, nullptr, type, reinterpret_cast<LPARAM>(&list)), 1);
}

// Families are kept in name order ignoring case and numbered in the order they came;
// without a usable Type Manager device fonts are not listed, and raster fonts never are.
// Stops the Type Manager and takes its module away, so that only TrueType families are
// listed; `installed` puts the module back.
void UseTypeManager(bool installed) {
    ShutdownATM();
    SetTypeManagerInstalled(installed);
    ResetKernel16();
    StartKernel16();
    NoteFontTechnologies();
}

TEST(FontFamilies, FamiliesAreSortedNumberedAndCounted) {
    UseTypeManager(false);
    ASSERT_FALSE(IsTypeManagerUsable());
    FontList list;
    Report(list, "beta", TRUETYPE_FONTTYPE);
    Report(list, "Gamma", DEVICE_FONTTYPE);
    Report(list, "Alpha", TRUETYPE_FONTTYPE | RASTER_FONTTYPE);
    Report(list, "Fixedsys", RASTER_FONTTYPE);
    Report(list, "ALPHA", TRUETYPE_FONTTYPE);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Alpha", "ALPHA", "beta"}));
    EXPECT_EQ(list.GetFont(1)->GetFontNumber(), 2);
    EXPECT_EQ(list.GetFont(2)->GetFontNumber(), 3);
    EXPECT_EQ(list.GetFont(3)->GetFontNumber(), 1);
    for (int32_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(list.GetFont(i)->GetTechnology(), TTextStyle::kTrueType);
        EXPECT_EQ(list.GetFont(i)->GetAvailableVariants(), TTextStyle::kVariantsUnknown);
    }
    EXPECT_EQ(list.GetTrueTypeFamilies(), 3);
    EXPECT_EQ(list.GetTypeManagerFamilies(), 0);
    EXPECT_EQ(list.GetFamiliesSeen(), 3);
    UseTypeManager(true);
}

// Of two families with exactly the same name the TrueType one comes first; names that
// differ in case only are ordered by the case-blind comparison alone.
TEST(FontFamilies, TrueTypeGoesBeforeATypeManagerFamilyOfItsName) {
    FontList list;
    InsertFontFamily(list, NewFontFamilyStyle(list, "Courier"));
    InsertFontFamily(list, NewFontFamilyStyle(list, "times"));
    TTextStyle* trueType = NewFontFamilyStyle(list, "Courier");
    trueType->SetTechnology(TTextStyle::kTrueType);
    InsertFontFamily(list, trueType);
    TTextStyle* otherCase = NewFontFamilyStyle(list, "TIMES");
    otherCase->SetTechnology(TTextStyle::kTrueType);
    InsertFontFamily(list, otherCase);
    ASSERT_EQ(Names(list), (std::vector<std::string>{"Courier", "Courier", "times", "TIMES"}));
    EXPECT_EQ(list.GetFont(1), trueType);
    EXPECT_EQ(list.GetFont(4), otherCase);
    EXPECT_EQ(list.GetFont(2)->GetTechnology(), TTextStyle::kTypeManager);
}

TEST(FontFamilies, VariantsFollowWeightAndItalic) {
    struct Case {
        LONG weight;
        BYTE italic;
        int16_t variant;
    };
    for (const Case& c :
         {Case{400, 0, 0}, Case{599, 0, 0}, Case{600, 0, 1}, Case{200, 1, 2}, Case{900, 1, 3}}) {
        TTextStyle style;
        LOGFONTA face{};
        face.lfWeight = c.weight;
        face.lfItalic = c.italic;
        EXPECT_EQ(
            AddFamilyVariant(&face, nullptr, TRUETYPE_FONTTYPE, reinterpret_cast<LPARAM>(&style)),
            1);
        EXPECT_EQ(style.GetAvailableVariants(), 1 << c.variant) << c.weight;
        EXPECT_EQ(style.GetStyleFlags(), c.variant);
    }
}

// The platform's services over winsys and the DejaVu fonts, with the program's own
// resources current for the default-font candidates.
class InstalledFonts : public ::testing::Test {
protected:
    void SetUp() override {
        UseTypeManager(false);
        InstallPlatformFontServices();
        resources_ = OpenResourceFile(VELMORA_DATA_FILE);
        ASSERT_NE(resources_, nullptr);
        SetCurrentResourceFile(resources_);
    }
    void TearDown() override {
        UseTypeManager(true);
        InstallFontServices(nullptr);
        CloseResourceFile(resources_);
    }

    CatchFrame frame_;

private:
    RResourceFile* resources_ = nullptr;
};

TEST_F(InstalledFonts, TheListHoldsEveryTrueTypeFamilyWithItsFaces) {
    FontList list;
    BuildFontList(list);
    std::vector<std::string> names = Names(list);
    for (const char* family : {"DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif"})
        EXPECT_NE(std::find(names.begin(), names.end(), family), names.end()) << family;
    EXPECT_EQ(list.GetTrueTypeFamilies(), list.Count());
    EXPECT_EQ(list.GetFamiliesSeen(), list.Count());

    TTextStyle* sans = list.FindOrAddFontByText("DejaVu Sans");
    ASSERT_NE(sans, nullptr);
    EXPECT_TRUE(sans->HasVariant(3));
    EXPECT_EQ(sans->GetAvailableVariants(), 0xF);
    sans->SetStyleFlags(3);
    EXPECT_EQ(sans->GetStyleFlags(), 3);

    // The current font is the first candidate of the program's list that is installed.
    std::string expected;
    for (int32_t i = 1; expected.empty(); ++i) {
        RString255 candidate;
        ReadResourceString(candidate, 1512, i);
        ASSERT_GT(candidate.GetByteLength(), 0) << "no candidate is installed";
        if (std::find(names.begin(), names.end(), candidate.GetBuffer()) != names.end())
            expected = candidate.GetBuffer();
    }
    EXPECT_EQ(NameOf(list.GetCurrentFont()), expected);
}

// The Type Manager's Type 1 families join the list as device fonts, each with the
// variants it serves.
TEST_F(InstalledFonts, TypeOneFamiliesAreListed) {
    UseTypeManager(true);
    if (Type1Families().empty()) {
        if (std::getenv("CI") != nullptr) ADD_FAILURE() << "fonts-urw-base35 is not installed";
        GTEST_SKIP() << "no Type 1 faces";
    }
    const int16_t version = gWindowsVersion.version;
    gWindowsVersion.version = 400;
    FontList list;
    BuildFontList(list);
    gWindowsVersion.version = version;
    EXPECT_TRUE(IsTypeManagerUsable());
    TTextStyle* nimbus = list.FindOrAddFontByText("Nimbus Sans");
    ASSERT_NE(nimbus, nullptr);
    EXPECT_EQ(nimbus->GetTechnology(), TTextStyle::kTypeManager);
    EXPECT_EQ(nimbus->GetAvailableVariants(), 0xF);
    EXPECT_GT(list.GetTypeManagerFamilies(), 5);
    EXPECT_EQ(list.GetTrueTypeFamilies() + list.GetTypeManagerFamilies(), list.Count());
    EXPECT_EQ(ShutdownATM(), 0);
}

struct Lookup {
    const char* name;
    const char* found;  // null: the current font
};

TEST_F(InstalledFonts, PostScriptNamesComeToTheirFamily) {
    FontList list;
    BuildFontList(list);
    std::string current = NameOf(list.GetCurrentFont());
    const Lookup lookups[] = {
        {"DejaVu Serif-BoldItalic", "DejaVu Serif"},
        {"dejavu serif-Bold", "DejaVu Serif"},
        {"_DejaVu Sans Mono", "DejaVu Sans Mono"},
        {"DejaVuSerif-Bold", nullptr},
        {"-Bold", nullptr},
        {"Nothing Like It", nullptr},
    };
    for (const Lookup& lookup : lookups) {
        EXPECT_EQ(NameOf(list.FindOrAddFontByText(lookup.name)),
                  lookup.found ? lookup.found : current)
            << lookup.name;
    }
    EXPECT_EQ(NameOf(FindFamilyOfPostScriptName(list, RString63("DejaVu Serif-Italic"))),
              "DejaVu Serif");
    EXPECT_EQ(NameOf(FindFamilyOfPostScriptName(list, RString63("DejaVu Serif"))), current);

    // Without a current font the four-letter rule takes the first family whose first four
    // letters occur in the name.
    FontList bare;
    EnumerateFontFamilies(bare);
    ASSERT_EQ(bare.GetCurrentFont(), nullptr);
    EXPECT_EQ(NameOf(bare.FindOrAddFontByText("MyDejaVuSerif-Bold")), NameOf(bare.GetFont(1)));
    EXPECT_EQ(NameOf(bare.FindOrAddFontByText("Nothing Like It")), "(none)");
}

}  // namespace
