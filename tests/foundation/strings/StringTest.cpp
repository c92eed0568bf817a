/*
 * Exercises the strings of fixed capacity and the heap string: assigning, editing, searching,
 * changing case and comparing. Text that does not fit is refused by Insert and by assignment to a
 * fixed string, which keep the old text, whereas Append and ConcatStrings cut it. Delete, Insert
 * and the Find methods count positions from 1, so that 0 can mean not found, but GetCharAt and
 * SetCharAt count from 0. Positions are in characters and not bytes, which differ once a
 * JapaneseSystem object is in place.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/strings/DoubleByte.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/strings/RHeapString.h"
#include "tests/support/foundation/StringTestSupport.h"

using test_support::JapaneseSystem;
using test_support::RaisedCode;

TEST(String, FixedCapacityRefusesLongerAssignmentAndKeepsOldText) {
    RString15 s("old");
    EXPECT_EQ(RaisedCode([&] { s.AssignNulTerminated("0123456789abcdef"); }), kFailStringTooLong);
    EXPECT_STREQ(s.GetBuffer(), "old");
    EXPECT_EQ(s.GetByteLength(), 3);

    s.AssignNulTerminated("0123456789abcde");  // exactly the capacity
    EXPECT_EQ(s.GetByteLength(), 15);
    EXPECT_EQ(RaisedCode([] { RString15 t("0123456789abcdef"); }), kFailStringTooLong);
    EXPECT_EQ(RaisedCode([] { RString31 t(std::string(32, 'x').c_str(), 32); }),
              kFailStringTooLong);
}

TEST(String, AppendIsCutAtCapacity) {
    RString15 s;
    RString31 sixteen("0123456789abcdef");
    EXPECT_EQ(s.Append(sixteen), 15);
    EXPECT_STREQ(s.GetBuffer(), "0123456789abcde");
    // Nothing more fits, yet the answer is 15 again: Append returns the resulting length, not the
    // number of bytes added.
    EXPECT_EQ(s.Append(sixteen), 15);

    RString15 self("abc");
    // The source grows while it is being copied, so its length has to be fixed before the copying
    // starts.
    self.Append(self);
    EXPECT_STREQ(self.GetBuffer(), "abcabc");
}

TEST(String, AssignmentStopsAtNulInsideTheBytes) {
    RString15 s;
    s.AssignBytes("ab\0cd", 5);
    EXPECT_EQ(s.GetByteLength(), 2);
    EXPECT_EQ(s.GetCharCount(), 2);
    // The first byte is the length, so the 'w' behind the three counted letters is not taken.
    const uint8_t counted[] = {3, 'x', 'y', 'z', 'w'};
    s.AssignCounted(counted);
    EXPECT_STREQ(s.GetBuffer(), "xyz");
}

TEST(String, HeapStringGrowsOnAssignmentButNotOnAppend) {
    RHeapString s("ab");
    EXPECT_EQ(s.GetCapacity(), 2);
    std::string longText(2000, 'q');
    s.AssignNulTerminated(longText.c_str());
    EXPECT_EQ(s.GetByteLength(), 2000);
    EXPECT_GE(s.GetCapacity(), 2000);

    RHeapString small("xy");
    // The capacity is still the 2 bytes of the first text, so nothing can be added.
    small.Append(RString15("more"));
    EXPECT_STREQ(small.GetBuffer(), "xy");

    // The copy has its own bytes: it keeps its 2000 when the source is assigned anew.
    RHeapString copy(s);
    s.AssignNulTerminated("z");
    EXPECT_EQ(copy.GetByteLength(), 2000);
}

TEST(String, DeleteAndInsertByPosition) {
    struct Case {
        const char* text;
        int32_t position, count;
        const char* expected;
    };
    // A count past the end is cut to what is there: 99 from position 5 removes "ef". Positions 0
    // and 7 lie outside the six characters and change nothing.
    const Case deletes[] = {
        {"abcdef", 2, 3, "aef"},    {"abcdef", 5, 99, "abcd"},  {"abcdef", 0, 1, "abcdef"},
        {"abcdef", 7, 1, "abcdef"}, {"abcdef", 1, 0, "abcdef"}, {"abcdef", 6, 1, "abcde"},
    };
    for (const Case& c : deletes) {
        RString15 s(c.text);
        s.Delete(c.position, c.count);
        EXPECT_STREQ(s.GetBuffer(), c.expected) << c.text << " " << c.position << "," << c.count;
    }

    RString15 s("ace");
    s.Insert(RString15("b"), 2);
    s.Insert(RString15("d"), 4);
    s.Insert(RString15("f"), 6);  // count + 1 appends
    s.Insert(RString15("x"), 8);  // beyond: nothing
    s.Insert(RString15("x"), 0);
    EXPECT_STREQ(s.GetBuffer(), "abcdef");

    RString15 full("0123456789abcde");
    EXPECT_EQ(RaisedCode([&] { full.Insert(RString15("x"), 1); }), kFailStringTooLong);
    EXPECT_STREQ(full.GetBuffer(), "0123456789abcde");
    // Insert makes a heap string grow, but only up to 1023 bytes: 1000 + 24 is refused and 1000 +
    // 23 fits. Assignment has no such limit, as the 2000 bytes above show.
    RHeapString heap(std::string(1000, 'a').c_str());
    EXPECT_EQ(RaisedCode([&] { heap.Insert(RString31(std::string(24, 'b').c_str()), 1); }),
              kFailStringTooLong);
    heap.Insert(RString31(std::string(23, 'b').c_str()), 1);  // 1023 bytes still fit
    EXPECT_EQ(heap.GetByteLength(), 1023);
}

TEST(String, FindAndCharacterAccess) {
    RString31 s("abcabc");
    EXPECT_EQ(s.Find(RString15("bc"), 1), 2);
    EXPECT_EQ(s.Find(RString15("bc"), 3), 5);
    EXPECT_EQ(s.Find(RString15("cd"), 1), 0);
    // An empty text is found at the start position itself, provided that lies within the string; 7
    // is past the six characters.
    EXPECT_EQ(s.Find(RString15(""), 4), 4);
    EXPECT_EQ(s.Find(RString15(""), 7), 0);
    EXPECT_EQ(s.Find(RString15("abcabcx"), 1), 0);
    EXPECT_EQ(s.FindChar('c', 4), 6);
    EXPECT_EQ(s.FindChar('c', 0), 0);
    EXPECT_EQ(s.FindCharBackward('a', 3), 1);
    EXPECT_EQ(s.FindCharBackward('a', 7), 0);
    EXPECT_EQ(s.GetCharAt(0), 'a');
    EXPECT_EQ(s.GetCharAt(6), 0);
    s.SetCharAt('Z', 5);
    // Index 6 is just past the last character: reading there gives 0 and writing does nothing.
    s.SetCharAt('Q', 6);
    EXPECT_STREQ(s.GetBuffer(), "abcabZ");
}

TEST(String, CopiesOut) {
    RString15 s("hello");
    char text[16];
    s.CopyToNulTerminated(text);
    EXPECT_STREQ(text, "hello");
    // One length byte and at most 255 characters, so the text of 300 below is cut to 255.
    uint8_t counted[256];
    s.CopyToCounted(counted);
    EXPECT_EQ(counted[0], 5);
    EXPECT_EQ(std::memcmp(counted + 1, "hello", 5), 0);
    RHeapString longText(std::string(300, 'x').c_str());
    longText.CopyToCounted(counted);
    EXPECT_EQ(counted[0], 255);
}

TEST(String, CaseAndComparisons) {
    RString31 s("hELLO wORLD \xE9");
    // Only the first letter of the whole text becomes a capital; the other words are put in lower
    // case.
    s.Capitalize();
    EXPECT_STREQ(s.GetBuffer(), "Hello world \xE9");
    s.ToUpper();
    EXPECT_STREQ(s.GetBuffer(), "HELLO WORLD \xC9");

    RString15 a("abc"), b("ABD"), upper("ABC"), high("\xE0");
    EXPECT_LT(CompareStringsIgnoringCase(a, b), 0);
    EXPECT_TRUE(LessIgnoringCase(a, b));
    EXPECT_TRUE(GreaterIgnoringCase(b, a));
    EXPECT_TRUE(NotLessIgnoringCase(a, upper));
    EXPECT_TRUE(EqualsIgnoringCase(a, upper));
    EXPECT_FALSE(StringsEqual(a, upper));
    EXPECT_EQ(CompareStrings(upper, a), -1);
    // As a signed char, 0xE0 would be negative and would sort before 'a'.
    EXPECT_EQ(CompareStrings(high, a), 1);  // unsigned byte order
    EXPECT_EQ(CompareStrings(a, a), 0);
}

TEST(String, ConcatenationIsCutAt1023Bytes) {
    RHeapString a(std::string(1000, 'a').c_str()), b(std::string(100, 'b').c_str());
    RString1023 joined = ConcatStrings(a, b);
    EXPECT_EQ(joined.GetByteLength(), 1023);
    // Index 1000 is the first byte of the second string, of which 1023 - 1000 = 23 bytes fit.
    EXPECT_EQ(joined.GetBuffer()[1000], 'b');
}

TEST(StringDoubleByte, DoubleByteCharacterCountsOnce) {
    JapaneseSystem japanese;
    // The literal is split because a hex escape takes in every hex digit that follows, and 'a' is
    // one. The first two bytes form one character, whose value is lead byte * 256 + second byte,
    // 0x82A0.
    RString15 s(
        "\x82\xA0"
        "a");
    EXPECT_EQ(s.GetCharCount(), 2);
    EXPECT_EQ(s.GetByteLength(), 3);
    EXPECT_EQ(s.GetCharAt(0), 0x82A0);
    EXPECT_EQ(s.GetCharAt(1), 'a');
    EXPECT_EQ(s.FindChar(0x82A0, 1), 1);
    EXPECT_EQ(s.FindChar('a', 1), 2);

    RString15 d(s);
    // One character is deleted, and with it both of its bytes.
    d.Delete(1, 1);
    EXPECT_STREQ(d.GetBuffer(), "a");

    s.SetCharAt('b', 0);  // the tail moves one byte left
    EXPECT_STREQ(s.GetBuffer(), "ba");
    s.SetCharAt(0x889F, 1);  // and one byte right
    EXPECT_STREQ(s.GetBuffer(), "b\x88\x9F");
    s.AppendChar(0x82A2);
    EXPECT_EQ(s.GetCharCount(), 3);
    EXPECT_EQ(s.GetByteLength(), 5);

    s.AssignBytes(
        "\x88\x9F"
        "c\x82\xA2",
        5);
    EXPECT_EQ(s.GetCharCount(), 3);
    EXPECT_EQ(s.GetByteLength(), 5);
}

TEST(StringDoubleByte, CuttingNeverSplitsACharacterNorPassesTheEnd) {
    JapaneseSystem japanese;
    RString15 s("01234567890123");  // 14 bytes: one left
    // The character needs two bytes and only one is free, so it is left out whole instead of being
    // cut to its lead byte.
    s.Append(RString15("\x82\xA0"));
    EXPECT_EQ(s.GetByteLength(), 14);
    s.AppendChar(0x82A0);
    EXPECT_EQ(s.GetByteLength(), 14);

    // With no second byte behind it, the lead byte counts as a character of its own.
    RString15 stray("ab\x82");  // a lead byte with nothing behind it
    EXPECT_EQ(stray.GetCharCount(), 3);
    EXPECT_EQ(stray.GetCharAt(2), 0x82);
    EXPECT_EQ(CountChars("\x82\xA0\x82"), 2);
    // The characters start at bytes 0, 2, 3 and 5, and the text ends at 6. Two characters on is
    // byte 3, and one back from byte 5 is byte 3 as well, not the second half at byte 4. Larger
    // counts stop at the end or the start.
    const char* text =
        "\x82\xA0"
        "b\x88\x9F"
        "c";
    EXPECT_EQ(SkipChars(text, 2), text + 3);
    EXPECT_EQ(SkipChars(text, 10), text + 6);
    EXPECT_EQ(BackChars(text, text + 5, 1), text + 3);
    EXPECT_EQ(BackChars(text, text + 5, 9), text);
}

TEST(StringDoubleByte, WesternSystemCountsBytes) {
    // The bytes that made two characters above make three here, as no JapaneseSystem object is in
    // place.
    RString15 s(
        "\x82\xA0"
        "a");
    EXPECT_FALSE(IsDoubleByteSystem());
    EXPECT_EQ(s.GetCharCount(), 3);
    EXPECT_EQ(CharByteCount(0x82), 1);
}
