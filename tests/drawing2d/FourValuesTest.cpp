/*
 * A record of four 16.16 fixed-point values is checked in its text form, written to a memory
 * stream, rewound and read back or read from faulty text, and in the word-by-word comparison of
 * two records.
 */
#include <gtest/gtest.h>

#include "drawing2d/values/FourValues.h"
#include "tests/support/foundation/FailureTestHelpers.h"
#include "tests/support/foundation/TaggedTextTestSupport.h"

using test_support::TextSource;
using test_support::Written;

TEST(FourValues, TextRoundTrip) {
    const Fixed4 record{{0x10000, 0x8000, 0, -0x20000}};
    RMemoryStream stream;
    WriteFixed4Text(stream, &record);
    EXPECT_EQ(Written(stream), "1 0.5 0 -2 ");

    stream.SetPosition(0, RStream::kFromStart);
    // Sevens occur nowhere in the expected record, so a word the reader left untouched, the zero
    // included, would show.
    Fixed4 read{{7, 7, 7, 7}};
    EXPECT_EQ(&ReadFixed4Text(stream, &read), &stream);
    EXPECT_TRUE(Equal4Longs(&read, &record));
}

TEST(FourValues, TextReadingFailures) {
    struct Case {
        const char* text;
        int16_t code;
    };
    const Case cases[] = {
        {"1 2 3", kFailStreamNoNumber},
        {"1 2 40000 4", kFailFixedOverflow},
        {"", kFailStreamNoNumber},
    };
    for (const Case& c : cases) {
        TextSource source(c.text);
        Fixed4 read{};
        EXPECT_EQ(RaisedCode([&] { ReadFixed4Text(source.stream(), &read); }), c.code) << c.text;
    }
}

TEST(FourValues, EqualityOfEachWord) {
    const Fixed4 base{{1, -2, 3, 0x7FFFFFFF}};
    EXPECT_TRUE(Equal4Longs(&base, &base));
    EXPECT_FALSE(NotEqual4Longs(&base, &base));
    for (int32_t i = 0; i < 4; ++i) {
        Fixed4 other = base;
        // Flipping just the top bit turns 1 into 0x80000001, so a comparison that ignored the sign
        // of one word would fail here.
        other.values[i] = other.values[i] ^ 0x80000000;
        EXPECT_FALSE(Equal4Longs(&base, &other)) << i;
        EXPECT_TRUE(NotEqual4Longs(&base, &other)) << i;
    }
}
