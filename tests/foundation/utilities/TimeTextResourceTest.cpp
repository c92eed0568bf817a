/*
 * Opens the data file named by VELMORA_DATA_FILE, makes it the current resource file and checks
 * that duration texts and the clock format come out of it as expected.
 */
#include <gtest/gtest.h>

#include "foundation/hooks/FoundationHooks.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/utilities/TimeTexts.h"

namespace {

TEST(TimeTextResources, ProgramDataFileGivesTheDurationWordsAndTimeFormat) {
    RResourceFile* file = OpenResourceFile(VELMORA_DATA_FILE);
    ASSERT_NE(file, nullptr) << VELMORA_DATA_FILE;
    {
        // Lives in an inner block so that the file stops being current before CloseResourceFile
        // below.
        CurrentResourceFileScope scope(file);
        struct {
            int32_t seconds;
            const char* text;
        } cases[] = {
            {3661, "1 hour 1 minute"},
            {7322, "2 hours 2 minutes"},
            {59, "0 minutes 59 seconds"},
            {61, "1 minute 1 second"},
        };
        for (const auto& c : cases) {
            RString255 text;
            FormatDurationText(c.seconds, text);
            EXPECT_STREQ(text.GetBuffer(), c.text) << c.seconds;
        }
        // The same list and item that the clock text takes its format from.
        EXPECT_EQ(GetFoundationHooks().alerts.getIndexedString(131, 1), "%I:%M:%S %p");
    }
    CloseResourceFile(file);
}

}  // namespace
