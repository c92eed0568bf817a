/*
 * Tests the functions that read, replace and append the number in the file names of an image
 * sequence. Tables of paths and expected results cover the ordinary names, and separate tests
 * cover numbers and names that are too large. Only digits at the end of the name, before its
 * extension, count as the number.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/failure/Failure.h"
#include "foundation/strings/FixedStrings.h"
#include "images/movies/SequenceNames.h"

namespace {

struct NumberCase {
    const char* path;
    int32_t number;
    bool unnumbered;
};

TEST(SequenceNamesTest, TheNumberIsTheNamesLastDigitRun) {
    // Leading zeros do not count towards the size: the long run ending in 42 is accepted, and so
    // is 32767, the largest number allowed.
    const NumberCase cases[] = {
        {"C:\\clips\\clip007.bmp", 7, false},
        {"C:\\clips2\\title.bmp", 0, true},        // digits of the folder do not count
        {"C:\\clips\\take3b.bmp", 0, true},        // nor digits before other characters
        {"C:\\clips\\a12.b34", 12, false},         // nor those of the extension
        {"C:\\clips\\frame", 0, true},
        {"C:\\clips\\f32767.bmp", 32767, false},
        {"C:\\clips\\f000000000000000000042.bmp", 42, false},
        {"C:\\clips\\v1.2.bmp", 2, false},
    };
    for (const NumberCase& c : cases) {
        // Starts as the opposite of the expected value, so the check fails if the function leaves
        // the flag unset.
        bool unnumbered = !c.unnumbered;
        EXPECT_EQ(ReadSequenceNumber(RString255(c.path), unnumbered), c.number) << c.path;
        EXPECT_EQ(unnumbered, c.unnumbered) << c.path;
    }
}

TEST(SequenceNamesTest, NumbersAboveSixteenBitsAreRefused) {
    // The first number is one above the limit. The second does not fit in 32 bits either, so it
    // must be refused rather than wrap round to a small value.
    for (const char* path : {"C:\\f32768.bmp", "C:\\f99999999999999999999.bmp"}) {
        bool unnumbered = false;
        std::optional<CaughtFailure> failure =
            CatchFailure([&] { ReadSequenceNumber(RString255(path), unnumbered); });
        ASSERT_TRUE(failure) << path;
        EXPECT_EQ(failure->code, kFailGeneral);
    }
}

struct ReplaceCase {
    int32_t number;
    const char* path;
    const char* expected;
};

TEST(SequenceNamesTest, FrameNamesKeepTheRunsWidth) {
    // A shorter number is filled with zeros to the old width, so 12 over 007 gives 012. Digits in
    // the folder stay as they are.
    const ReplaceCase cases[] = {
        {12, "C:\\clips\\clip007.bmp", "C:\\clips\\clip012.bmp"},
        {1234, "C:\\clips\\a001.bmp", "C:\\clips\\a1234.bmp"},  // wider than the run
        {7, "C:\\out\\copy.bmp", "C:\\out\\copy7.bmp"},         // no run: appended
        {0, "C:\\clips\\x9", "C:\\clips\\x0"},
        {32767, "C:\\7\\7.png", "C:\\7\\32767.png"},
    };
    for (const ReplaceCase& c : cases) {
        RString255 name;
        ReplaceSequenceNumber(c.number, RString255(c.path), name);
        EXPECT_STREQ(name.GetBuffer(), c.expected) << c.path;
    }
}

struct WriterCase {
    int32_t number;
    int32_t last;
    // The most characters for the name without folder and extension. The name gives way to the
    // number: with 8, "longname" and 12 become "longna12", but 123456789 keeps all nine digits.
    int32_t longest;
    std::string path;
    std::string expected;
};

TEST(SequenceNamesTest, WriterNamesArePaddedToTheLastNumberAndCutToFit) {
    const std::string long248(248, 'n');
    // The width comes from the last number, so 1 of 9999 becomes 0001. Digits already in the name
    // stay and the number follows them, as in n7 and 99999999.
    const WriterCase cases[] = {
        {1, 9999, 250, "C:\\out\\name.bmp", "C:\\out\\name0001.bmp"},
        {1019, 1019, 250, "C:\\out\\name.bmp", "C:\\out\\name1019.bmp"},
        {40000, 40009, 250, "C:\\out\\name.bmp", "C:\\out\\name40000.bmp"},
        {99999999, 99999999, 250, "C:\\o\\n7.bmp", "C:\\o\\n799999999.bmp"},
        {12, 20, 8, "C:\\out\\longname.bmp", "C:\\out\\longna12.bmp"},
        {123456789, 123456789, 8, "C:\\o\\n.bmp", "C:\\o\\123456789.bmp"},
        {1, 9999, 250, "C:\\" + long248, "C:\\" + std::string(246, 'n') + "0001"},
    };
    for (const WriterCase& c : cases) {
        RString255 name;
        AppendWriterNumber(c.number, c.last, c.longest, RString255(c.path.c_str()), name);
        EXPECT_EQ(std::string(name.GetBuffer()), c.expected) << c.path;
    }
}

TEST(SequenceNamesTest, ANameTooLongForItsStringFails) {
    // The path has 3 + 195 + 1 + 50 + 1 + 4 = 254 characters and still fits. Putting 12345 in
    // place of 1 makes it 258, too long for an RString255.
    const std::string path = "C:\\" + std::string(195, 'f') + "\\" + std::string(50, 'n') + "1.bmp";
    RString255 name;
    std::optional<CaughtFailure> failure =
        CatchFailure([&] { ReplaceSequenceNumber(12345, RString255(path.c_str()), name); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, kFailStringTooLong);
}

}  // namespace
