#include <gtest/gtest.h>

#include "platform/shell/VersionNumbers.h"

namespace {

// Every pattern writes into the same fields and nothing is reset between attempts, so a
// pattern that stops part-way leaves its fields to the one that matches later.
TEST(VersionNumbers, PatternsInOrderKeepWhatEarlierAttemptsFilled) {
    struct Case {
        const char* text;
        int major;
        int16_t minor;  // minor x 10 + the revision's last digit
        char stage;
        int build;
    } cases[] = {
        {"2.1.3b4", 2, 13, 'b', 4},
        // The first pattern stops after "3.5", leaving minor 5 for the second's answer.
        {"3.5.a.7", 3, 55, 'a', 7},
        // The second pattern takes '3' as the stage before it stops.
        {"1.2.3", 1, 23, '3', 0},
        // The second pattern leaves revision 2 before "%d.%d%c" matches.
        {"4.2b", 4, 22, 'b', 0},
        // "%d.%d" matches last, but the second pattern already read 12 as the revision.
        {"6.12", 6, 122, 0, 0},
        {"7", 7, 0, 0, 0},
        {"release", 1, 0, 0, 0},
        {"", 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        VersionFields fields;
        MatchVersionPatterns(c.text, fields);
        EXPECT_EQ(fields.major, c.major) << c.text;
        EXPECT_EQ(CombinedMinorVersion(fields), c.minor) << c.text;
        EXPECT_EQ(fields.stage, c.stage) << c.text;
        EXPECT_EQ(fields.build, c.build) << c.text;
    }
}

}  // namespace
