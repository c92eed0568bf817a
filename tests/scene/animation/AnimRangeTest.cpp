/*
 * Tests a time range with a frame rate: how it turns times into frame numbers and back, which
 * limits its setters keep and how it reads and writes its text form. Times count 1800 to the
 * second, and frames are numbered from 1. Set and Read prepare ranges for the tables of cases. The
 * setters hold begin and end in order, while the reader takes the times as they stand.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/failure/Failure.h"
#include "foundation/streams/RMemoryStream.h"
#include "images/movies/DataBlock.h"
#include "scene/animation/AnimRange.h"
#include "tests/support/foundation/FailureTestHelpers.h"
#include "tests/support/images/StreamableText.h"

namespace {

using test_support::WrittenText;

struct Range {
    int32_t begin;
    int32_t end;
    int16_t rate;
};

// The end is set twice because each setter stops at the other bound. From the default 0..3600, a
// range 5000..6000 needs its end raised first, or begin would stop at 3600. For -300..-100 the
// first end stops at 0, and only the second, after begin has moved, reaches -100.
void Set(TAnimRange& range, const Range& values) {
    range.SetEndTime(values.end);
    range.SetBeginTime(values.begin);
    range.SetEndTime(values.end);
    range.SetFrameRate(values.rate);
}

// The range's fields after reading a block of them; code is the failure raised.
int16_t Read(TAnimRange& range, const std::string& fields) {
    std::string text = "R {\r\n" + fields + "\r\n}\r\n";
    RMemoryStream stream(text.data(), static_cast<int32_t>(text.size()), RStream::kReadable);
    return RaisedCode([&] { range.ReadAfterToken(stream); });
}

TEST(AnimRangeFrames, CountsAndTimesAtRatesThatDivide1800AndThatDoNot) {
    struct Case {
        Range range;
        int32_t count;
        int32_t frame;
        int32_t time;
    };
    // At rate 6 a frame lasts 1800 / 6 = 300, so frame 12 of a range from 0 starts at 11 * 300 =
    // 3300. At rate 7 it lasts 257, and 0..2700 counts 7 for the whole second plus 900 * 7 / 1800
    // = 3 for the rest, so 10.
    const Case cases[] = {
        {{0, 3600, 6}, 12, 1, 0},
        {{0, 3600, 6}, 12, 2, 300},
        {{0, 3600, 6}, 12, 12, 3300},
        {{900, 4500, 6}, 12, 1, 900},
        // 1800 div 7 is 257: frame 15 would fall before the end, yet the count goes by
        // whole seconds and the rest.
        {{0, 3600, 7}, 14, 14, 3341},
        {{0, 2700, 7}, 10, 10, 2313},
        {{0, 1800, 25}, 25, 25, 1728},
        {{0, 1800, 1000}, 1000, 1000, 999},
        {{0, 10, 1800}, 10, 10, 9},
        {{0, 3599, 1}, 1, 2, 1800},
        {{500, 500, 6}, 0, 1, 500},
        // Counts and times beyond 32 bits stop at the largest.
        {{INT_MIN, INT_MAX, 1800}, INT_MAX, 1, INT_MIN},
        {{0, 3600, 1}, 2, INT_MAX, INT_MAX},
    };
    for (const Case& c : cases) {
        TAnimRange range;
        Set(range, c.range);
        EXPECT_EQ(range.GetFrameCount(), c.count) << c.range.begin << ".." << c.range.end;
        EXPECT_EQ(range.GetFrameTime(c.frame), c.time) << c.range.rate << " frame " << c.frame;
    }
}

TEST(AnimRangeFrames, TimeToFrameOffsetsAndClamping) {
    struct Case {
        Range range;
        int32_t time;
        int32_t offset;
        bool clamp;
        int32_t frame;
    };
    const Range sixFps{0, 3600, 6};
    // Time 750 is 2.5 frames in, which is frame 3. From inside a frame an offset of -1 goes to the
    // start of that same frame, so it stays 3; from exactly on frame 4 it goes to 3. Clamping
    // holds the answer within 1 and the frame count, and gives 1 even for an empty range.
    const Case cases[] = {
        // Half-way between frames 3 and 4.
        {sixFps, 750, 0, false, 3},
        {sixFps, 750, -1, false, 3},
        {sixFps, 750, -2, false, 2},
        {sixFps, 750, 1, false, 4},
        // On frame 4.
        {sixFps, 900, 0, false, 4},
        {sixFps, 900, -1, false, 3},
        {sixFps, 900, 1, false, 5},
        {sixFps, 5000, 0, false, 17},
        {sixFps, -100, 0, true, 1},
        {sixFps, -5000, -3, true, 1},
        {sixFps, 5000, 0, true, 12},
        {sixFps, 3600, 0, true, 12},
        {sixFps, 3300, 1, true, 12},
        {{900, 4500, 6}, 900, 0, false, 1},
        {{0, 3600, 7}, 257, 0, false, 2},
        {{0, 3600, 7}, 256, 0, false, 1},
        {{500, 500, 6}, 500, 0, true, 1},
    };
    for (const Case& c : cases) {
        TAnimRange range;
        Set(range, c.range);
        EXPECT_EQ(range.TimeToFrame(c.time, c.offset, c.clamp), c.frame)
            << c.time << " " << c.offset << (c.clamp ? " clamped" : "");
    }
}

TEST(AnimRangeLimits, BeginAndEndKeepTheirOrderAndBadRatesAreRefused) {
    TAnimRange range;
    EXPECT_EQ(range.GetBeginTime(), 0);
    EXPECT_EQ(range.GetEndTime(), 3600);
    EXPECT_EQ(range.GetFrameRate(), 6);
    // Begin can't pass the end and stops at 3600; below, an end of 50 stops in turn at the begin
    // of 100.
    range.SetBeginTime(5000);
    EXPECT_EQ(range.GetBeginTime(), 3600);
    range.SetBeginTime(100);
    range.SetEndTime(50);
    EXPECT_EQ(range.GetEndTime(), 100);
    // Rates from 1 to 1800 are accepted. A refused one leaves the earlier rate in place.
    for (int16_t rate : {0, -1, 1801, INT16_MAX, INT16_MIN}) {
        EXPECT_EQ(RaisedCode([&] { range.SetFrameRate(rate); }), kFailGeneral) << rate;
        EXPECT_EQ(range.GetFrameRate(), 6) << rate;
    }
    for (int16_t rate : {1, 1800, 24}) {
        EXPECT_EQ(RaisedCode([&] { range.SetFrameRate(rate); }), 0) << rate;
        EXPECT_EQ(range.GetFrameRate(), rate);
    }
}

TEST(AnimRangeReading, TimesAreSecondFractionsAndBadValuesChangeNothing) {
    struct Case {
        const char* fields;
        int16_t code;
        int32_t begin;
        int16_t rate;
    };
    // A time is a numerator and a denominator in seconds: 1,7 gives 1800 / 7 = 257, cut off.
    // 1193046 seconds make 2147482800, which still fits 32 bits, and one second more doesn't.
    // 65542 would become 6 if cut to 16 bits, so the rate has to be checked before it is narrowed.
    const Case cases[] = {
        {"begT 3600,1800", 0, 3600, 6},
        {"begT 2,1", 0, 3600, 6},
        {"begT 1,2", 0, 900, 6},
        {"begT 1,7", 0, 257, 6},
        {"begT -3,2", 0, -2700, 6},
        {"begT 1193046,1", 0, 2147482800, 6},
        {"FSec 1800", 0, 0, 1800},
        {"FSec 1", 0, 0, 1},
        {"begT 1,0", kFailIO, 0, 6},
        {"begT 1193047,1", kFailIO, 0, 6},
        {"begT -1193047,1", kFailIO, 0, 6},
        {"FSec 0", kFailIO, 0, 6},
        {"FSec -6", kFailIO, 0, 6},
        {"FSec 1801", kFailIO, 0, 6},
        {"FSec 65542", kFailIO, 0, 6},
    };
    for (const Case& c : cases) {
        TAnimRange range;
        EXPECT_EQ(Read(range, c.fields), c.code) << c.fields;
        EXPECT_EQ(range.GetBeginTime(), c.begin) << c.fields;
        EXPECT_EQ(range.GetFrameRate(), c.rate) << c.fields;
    }
    // The end is read as it stands, whatever the begin was.
    TAnimRange range;
    // The begin of 9000 lies past the default end of 3600, where SetBeginTime would have held it
    // back.
    EXPECT_EQ(Read(range, "begT 5,1\r\nendT 10,1"), 0);
    EXPECT_EQ(range.GetBeginTime(), 9000);
    EXPECT_EQ(range.GetEndTime(), 18000);
}

TEST(AnimRangeWriting, FieldsInOrderAndNoOptionsWithoutAny) {
    TAnimRange range;
    Set(range, {300, 3900, 24});
    EXPECT_EQ(WrittenText(range),
              "@@@@ {\r\n begT 300,1800\r\n endT 3900,1800\r\n FSec 24\r\n MOVW 0\r\n }\r\n");
    // Without the range only the begin and end times drop out; the rate and the writer code are
    // still written.
    range.SetWritesRange(false);
    EXPECT_EQ(WrittenText(range), "@@@@ {\r\n FSec 24\r\n MOVW 0\r\n }\r\n");
}

TEST(AnimRangeWriting, ARangeReadsBackWithItsOptions) {
    TAnimRange range;
    Set(range, {-450, 7777, 7});
    // Reading fields changes only what they name, so the times and rate from Set remain beside the
    // options.
    EXPECT_EQ(Read(range, "MOVW 1414743362\r\nWOPT {\r\nSIZE 3\r\nDATA 0A0B0C\r\n}"), 0);
    const std::string text = WrittenText(range);
    TAnimRange back;
    // Cuts out what lies between the first and the last brace, because Read adds its own outer
    // pair. Searching from the end keeps the inner closing brace of the options block.
    ASSERT_EQ(Read(back, text.substr(text.find('{') + 1, text.rfind('}') - text.find('{') - 1)), 0)
        << text;
    EXPECT_EQ(back.GetBeginTime(), -450);
    EXPECT_EQ(back.GetEndTime(), 7777);
    EXPECT_EQ(back.GetFrameRate(), 7);
    EXPECT_EQ(back.GetMovieWriterCode(), 1414743362u);
    ASSERT_NE(back.GetWriterOptions(), nullptr);
    ASSERT_EQ(back.GetWriterOptions()->GetSize(), 3);
    EXPECT_EQ(std::memcmp(back.GetWriterOptions()->GetBytes(), "\x0A\x0B\x0C", 3), 0);
    // Writing the copy again must give the same text, which also covers fields that have no check
    // of their own above.
    EXPECT_EQ(WrittenText(back), text);
}

}  // namespace
