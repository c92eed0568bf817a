/*
 * Checks how texts come out of resource files: the platform variant is picked from a marked
 * string, list items and single strings are read by id, and an error code is turned into its text.
 * The cases for variant selection work on strings in memory, while the others read through the
 * current resource file, which comes from the shared fixture or is the program data file opened by
 * the test. Character translation and the alert hooks are state outside the tests, so a test that
 * changes them also puts them back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/failure/FailureAlert.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "foundation/resources/ResourceStrings.h"
#include "foundation/strings/CharTranslation.h"
#include "foundation/strings/FixedStrings.h"
#include "tests/support/foundation/ResourceTestSupport.h"
#include "tests/support/foundation/StringTestSupport.h"

using test_support::ResourceChainFixture;

namespace {

std::string ListItem(int16_t list, int32_t index) {
    RString255 text;
    ReadResourceString(text, list, index);
    return text.GetBuffer();
}

struct VariantCase {
    const char* stored;
    const char* shown;
};

// A leading '@' switches variant selection on. The letter after a mark names the variant, and the
// text of variant W runs to the next '@' or to the end of the string, so a closing '@' is
// optional. Marked text without a W variant becomes empty, but text that does not start with '@'
// stays whole even if "@W" occurs later in it.
const VariantCase kVariantCases[] = {
    {"@MMac@Wthis platform@", "this platform"},
    {"@MMac@Wthis platform", "this platform"},
    {"@Wfirst@Mlast", "first"},
    {"@Mno variant here", ""},
    {"@", ""},
    {"@W", ""},
    {"plain text @W kept whole", "plain text @W kept whole"},
    {"", ""},
};

// A translation from the file character set that turns 'a' into 'b'.
class TranslationAToB {
public:
    TranslationAToB() {
        std::vector<uint8_t> data(512);
        // The table is indexed with the low half of the character code first: 'a' is 0x61, so its
        // entry is 16 * 1 + 6 = 22. Filling in the identity first makes 'a' the only character
        // that changes.
        for (int c = 0; c < 256; ++c) data[16 * (c % 16) + c / 16] = static_cast<uint8_t>(c);
        data[16 * ('a' % 16) + 'a' / 16] = 'b';
        LoadCharTranslation(data.data(), static_cast<int32_t>(data.size()));
    }
    // The loaded translation belongs to no object, so it has to be freed here or later tests would
    // translate too.
    ~TranslationAToB() { FreeCharTranslation(); }
};

using ResourceStrings = ResourceChainFixture;

}  // namespace

TEST(SelectPlatformText, KeepsTheTextOfThisPlatform) {
    for (const VariantCase& c : kVariantCases) {
        RString255 text(c.stored);
        SelectPlatformText(text);
        EXPECT_STREQ(text.GetBuffer(), c.shown) << c.stored;
    }
}

TEST(SelectPlatformText, TranslatesFromTheFileCharacterSet) {
    TranslationAToB translation;
    RString255 text("@Mapple@Wbanana");
    SelectPlatformText(text);
    EXPECT_STREQ(text.GetBuffer(), "bbnbnb");
}

TEST(SelectPlatformText, MarkInsideADoubleByteCharacterIsNoMark) {
    test_support::JapaneseSystem japanese;
    // 0x81 0x40 is one character whose trail byte is '@'.
    RString255 text("@M\x81@W@Wshown");
    // The scan has to step over 0x81 0x40 as a pair. Taken byte by byte, the "@W" after 0x81 would
    // open an empty W variant that ends at the next '@'.
    SelectPlatformText(text);
    EXPECT_STREQ(text.GetBuffer(), "shown");
}

TEST_F(ResourceStrings, ItemsSelectTheirVariantAndMissingItemsAreEmpty) {
    SetCurrentResourceFile(data_);
    // Items count from 1. Item 4 is inside the list yet empty, and an index outside the list or an
    // unknown list id gives the same empty text, so callers cannot tell these cases apart.
    EXPECT_EQ(ListItem(128, 3), "data platform text");
    EXPECT_EQ(ListItem(128, 4), "");
    EXPECT_EQ(ListItem(128, 0), "");
    EXPECT_EQ(ListItem(128, -1), "");
    EXPECT_EQ(ListItem(128, 5), "");  // count + 1
    EXPECT_EQ(ListItem(999, 1), "");
}

TEST_F(ResourceStrings, SingleStringResources) {
    // Starts with old content to show that the second read below replaces the text with an empty
    // one instead of leaving it alone.
    RString255 text("old");
    ReadSingleStringResource(text, 128);
    EXPECT_STREQ(text.GetBuffer(), "single text");
    ReadSingleStringResource(text, 129);
    EXPECT_STREQ(text.GetBuffer(), "");
}

TEST_F(ResourceStrings, ErrorTextsTakeTheFirstEntryThatHoldsTheCode) {
    struct {
        int16_t code;
        bool found;
        const char* text;
    } cases[] = {
        {-45, true, "forties"},                    // overlapping entries: the first stored wins
        {-40, true, "forties"},                    // both ends belong to the range
        {-51, false, ""},         {7, false, ""},  // inverted range
        {-32768, true, "lowest"},
    };
    for (const auto& c : cases) {
        // The old content must be gone even when no entry matches, so a caller never shows a stale
        // text.
        std::string text("old");
        EXPECT_EQ(FindErrorTextInList(c.code, 300, &text), c.found) << c.code;
        EXPECT_EQ(text, c.text) << c.code;
    }
    std::string text;
    EXPECT_FALSE(FindErrorTextInList(-45, 301, &text));
}

TEST(ResourceErrorTexts, ProgramDataFileExplainsFileNotFound) {
    RResourceFile* file = OpenResourceFile(VELMORA_DATA_FILE);
    ASSERT_NE(file, nullptr);
    CurrentResourceFileScope scope(file);
    std::string text;
    EXPECT_TRUE(FindErrorTextInList(kFailFileNotFound, 128, &text));
    EXPECT_EQ(text, "The file could not be found.");
    // Codes above 32767 are found by their 16-bit form.
    EXPECT_TRUE(FindErrorTextInList(kFailClassIDNotRegistered, 128, &text));
    EXPECT_FALSE(text.empty());
    // The code alone is not enough: the same code has no entry in list 1128.
    EXPECT_FALSE(FindErrorTextInList(kFailFileNotFound, 1128, &text));
    CloseResourceFile(file);
}

namespace {

struct ShownAlert {
    int16_t id = 0;
    std::string explanation, recovery, message;
};
ShownAlert gShownAlert;

int16_t RecordAlert(int16_t id, std::string_view explanation, std::string_view recovery,
                    std::string_view message, bool) {
    // The views are copied into strings because the texts behind them need not outlive the call.
    gShownAlert = {id, std::string(explanation), std::string(recovery), std::string(message)};
    return 1;
}

}  // namespace

TEST(ResourceErrorTexts, FailureAlertExplainsACodeFromTheProgramDataFile) {
    RResourceFile* file = OpenResourceFile(VELMORA_DATA_FILE);
    ASSERT_NE(file, nullptr);
    CurrentResourceFileScope scope(file);
    // The whole set of alert hooks is saved and put back before the expectations run, so the
    // recorder stays installed for this one call only.
    AlertHooks saved = GetFoundationHooks().alerts;
    GetFoundationHooks().alerts.showAlertWithParams = RecordAlert;

    ShowFailureAlert(kFailFileNotFound, 0);

    GetFoundationHooks().alerts = saved;
    CloseResourceFile(file);
    EXPECT_EQ(gShownAlert.id, 184);  // explanation and recovery, no message
    EXPECT_EQ(gShownAlert.explanation, "The file could not be found.");
    EXPECT_FALSE(gShownAlert.recovery.empty());
    EXPECT_TRUE(gShownAlert.message.empty());
}
