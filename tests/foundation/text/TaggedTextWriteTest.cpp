/*
 * Pins the exact bytes that the Put functions produce for field lines, strings, nested blocks, hex
 * lines, binary blocks and packed groups. Write runs a writer on a fresh memory stream and returns
 * what it wrote, which the tests compare with text spelled out or built by hand. The indentation
 * level lives in the global settings, not in the stream, so it carries over from one Write to the
 * next within a test, and SetUp resets it. PutTokenAndBegin raises it and PutEnd lowers it, so the
 * two belong in pairs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/geometry/FixedStreams.h"
#include "foundation/strings/FixedStrings.h"
#include "tests/support/foundation/StringTestSupport.h"
#include "tests/support/foundation/TaggedTextTestSupport.h"

using test_support::QuotedForm;
using test_support::Tag;
using test_support::Written;

namespace {

class TaggedTextWrite : public ::testing::Test {
protected:
    void SetUp() override { TaggedText::ResetSettings(true); }
    std::string Write(const std::function<void(RStream&)>& writer) {
        RMemoryStream stream;
        writer(stream);
        return Written(stream);
    }
};

}  // namespace

TEST_F(TaggedTextWrite, FieldLines) {
    const int16_t shorts[] = {-1, 2, 300};
    const int32_t longs[] = {70000, -5};
    const uint32_t nulTag = 0x61620063;  // a, b, NUL, c
    struct Case {
        std::function<void(RStream&)> writer;
        const char* bytes;
    };
    // Field lines end in CR LF. A tag loses its trailing spaces, so "x   " is written as x, and a
    // NUL in it becomes a single quote. Zero hex bytes write nothing at all, not even the tag, so
    // no data pointer is needed.
    const Case cases[] = {
        {[](RStream& s) { TaggedText::PutTokenLong(s, Tag("vers"), 4); }, "vers 4\r\n"},
        {[](RStream& s) { TaggedText::PutTokenLong(s, Tag("posn"), -12); }, "posn -12\r\n"},
        {[](RStream& s) { TaggedText::PutTokenBoolean(s, Tag("show"), true); }, "show 1\r\n"},
        {[](RStream& s) { TaggedText::PutTokenBoolean(s, Tag("show"), false); }, "show 0\r\n"},
        {[&](RStream& s) { TaggedText::PutTokenShortList(s, Tag("shrt"), 3, shorts); },
         "shrt -1,2,300\r\n"},
        {[&](RStream& s) { TaggedText::PutTokenLongList(s, Tag("long"), 2, longs); },
         "long 70000,-5\r\n"},
        {[&](RStream& s) { TaggedText::PutTokenLong(s, nulTag, 1); }, "ab'c 1\r\n"},
        {[](RStream& s) { TaggedText::PutTokenLong(s, Tag("x   "), 1); }, "x 1\r\n"},
        {[](RStream& s) { TaggedText::PutTokenLong(s, Tag("ob  "), 1); }, "ob 1\r\n"},
        {[](RStream& s) { TaggedText::PutTokenString(s, Tag("name"), RString255("a\\\"b")); },
         "name \"a\\\\\\\"b\"\r\n"},
        {[](RStream& s) { TaggedText::PutTokenStringLine(s, Tag("name"), RString255("")); },
         "name \"\"\r\n"},
        {[](RStream& s) { TaggedText::PutTokenName(s, Tag("file"), "C:\\a.bmp"); },
         "file \"C:\\\\a.bmp\"\r\n"},
        {[](RStream& s) { TaggedText::PutHex32(s, 0xBEEF01u); }, "00BEEF01"},
        {[](RStream& s) { TaggedText::PutTokenHexBytes(s, Tag("bits"), 0, nullptr); }, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Write(c.writer), c.bytes);
}

TEST_F(TaggedTextWrite, ListsWiderThanALineBufferStayWhole) {
    // Sixteen of the widest numbers run well past what one field line gathers at a time.
    constexpr int32_t kCount = 16;
    int32_t longs[kCount];
    FixedNumber fixes[kCount];
    std::string longText = "wide ";
    std::string fixedText = "wide ";
    for (int32_t i = 0; i < kCount; ++i) {
        longs[i] = INT32_MIN;
        // In 16.16 fixed point 0x7FFFFFFF is 32768 - 1/65536, which shows as 32767.99998 with five
        // decimals.
        fixes[i] = FixedNumber{-0x7FFFFFFF};
        longText += i > 0 ? ",-2147483648" : "-2147483648";
        fixedText += i > 0 ? ",-32767.99998" : "-32767.99998";
    }
    // Sixteen numbers of 11 characters and 15 commas make 191 characters, and the fixed ones make
    // 207; a comma lost or doubled between two portions would show here.
    EXPECT_EQ(
        Write([&](RStream& s) { TaggedText::PutTokenLongList(s, Tag("wide"), kCount, longs); }),
        longText + "\r\n");
    EXPECT_EQ(Write([&](RStream& s) { WriteTaggedFixedArray(s, Tag("wide"), kCount, fixes); }),
              fixedText + "\r\n");
}

TEST_F(TaggedTextWrite, StringsEndingInTheOtherEscapeByteReadBack) {
    // The reader takes 0x01 like a backslash: written bare at the end, it would take the
    // closing quote for text and run on through the next field.
    const std::string value = "a\x01";
    std::string text = Write([&](RStream& s) {
        TaggedText::PutTokenString(s, Tag("name"), RString255(value.c_str()));
        TaggedText::PutTokenLong(s, Tag("vers"), 4);
    });
    EXPECT_EQ(text, "name \"a\\\x01\"\r\nvers 4\r\n");
    test_support::TextSource source(text);
    EXPECT_EQ(TaggedText::GetToken(source.stream()), Tag("name"));
    EXPECT_STREQ(TaggedText::GetString(source.stream()).GetBuffer(), value.c_str());
    EXPECT_EQ(TaggedText::GetToken(source.stream()), Tag("vers"));
    EXPECT_EQ(TaggedText::GetLong(source.stream()), 4);
}

TEST_F(TaggedTextWrite, TextLinesWiderThanALineBufferStayWhole) {
    // Texts cut at their length or at a NUL before it, indentation wider than a line, and
    // runs of escape pairs shifted over the edges of what a line gathers at once.
    struct Case {
        int32_t indent;
        std::string text;
        int32_t length;
        std::string kept;
    };
    // A length of -1 counts as empty, and a NUL ends the text before the stated 5 bytes are
    // reached. The 255 quotes double to 510 bytes when escaped.
    std::vector<Case> cases = {
        {0, "", 0, ""},
        {0, "abc", -1, ""},
        {0, "abcdef", 3, "abc"},
        {0, std::string("ab\0cd", 5), 5, "ab"},
        {0, std::string(255, '"'), 255, std::string(255, '"')},
        {300, "x\\y", 3, "x\\y"},
    };
    // Six bytes that need escaping follow the lead and turn into 12. Each lead moves them on by
    // one, from offset 124 to 130 of the line, so both halves of a pair come to lie at the same
    // place in turn.
    for (size_t lead = 115; lead <= 121; ++lead) {
        std::string text =
            std::string(lead, 'a') + "\\\x01\"\\\x01\"" + std::string(120, 'b') + "\"";
        cases.push_back({3, text, static_cast<int32_t>(text.size()), text});
    }
    for (const Case& c : cases) {
        // Set anew for each case, because PutEnd below lowers the level without a matching begin.
        gTaggedTextSettings.indentLevel = c.indent;
        std::string text = Write([&](RStream& s) {
            TaggedText::PutTokenText(s, Tag("text"), c.text.data(), c.length);
            TaggedText::PutEnd(s);
        });
        const std::string indent(static_cast<size_t>(c.indent), ' ');
        EXPECT_EQ(text, indent + "text " + QuotedForm(c.kept) + "\r\n" + indent + "}\r\n")
            << c.text;
    }
}

TEST_F(TaggedTextWrite, BlocksIndentTheirFieldsAndClosingBrace) {
    std::string text = Write([](RStream& s) {
        TaggedText::PutTokenAndBegin(s, Tag("scen"), false);
        TaggedText::PutTokenLong(s, Tag("vers"), 4);
        TaggedText::PutTokenAndBegin(s, Tag("objs"), false);
        TaggedText::PutTokenString(s, Tag("name"), RString255("box"));
        TaggedText::PutEnd(s);
        TaggedText::PutEnd(s);
    });
    // A closing brace is indented like the fields of its block, two spaces for objs and one for
    // scen; the level drops after it.
    EXPECT_EQ(text, "scen {\r\n vers 4\r\n objs {\r\n  name \"box\"\r\n  }\r\n }\r\n");
    EXPECT_EQ(gTaggedTextSettings.indentLevel, 0);
}

TEST_F(TaggedTextWrite, HexLinesOfAtMost64Bytes) {
    uint8_t bytes[130];
    for (int i = 0; i < 130; ++i) bytes[i] = static_cast<uint8_t>(i * 7);
    gTaggedTextSettings.indentLevel = 1;
    std::string text =
        Write([&](RStream& s) { TaggedText::PutTokenHexBytes(s, Tag("bits"), 130, bytes); });
    std::string expected;
    // Builds the digits independently of the writer, high half first and in capitals; the end
    // index is exclusive.
    auto hex = [&](int from, int to) {
        std::string digits;
        for (int i = from; i < to; ++i) {
            digits += "0123456789ABCDEF"[bytes[i] >> 4];
            digits += "0123456789ABCDEF"[bytes[i] & 15];
        }
        return digits;
    };
    // 130 bytes split into 64, 64 and 2; lines after the first carry MORE in place of the tag, at
    // the same indentation.
    expected =
        " bits " + hex(0, 64) + "\r\n MORE " + hex(64, 128) + "\r\n MORE " + hex(128, 130) + "\r\n";
    EXPECT_EQ(text, expected);
}

TEST_F(TaggedTextWrite, BinaryBlock) {
    const uint8_t data[] = {'a', 0, 0xFF};
    // The length 21 is given because the data holds a NUL, at which a plain literal would end: 15
    // header bytes, 3 of data, then $ and CR LF.
    EXPECT_EQ(Write([&](RStream& s) {
                  TaggedText::PutBinaryHeader(s, Tag("data"), 3);
                  TaggedText::PutBlockBytes(s, data, 3, true);
                  TaggedText::PutBinaryEnd(s);
              }),
              std::string("data $00000003\ra\0\xFF$\r\n", 21));
    // Without raw, each byte becomes two hex digits, with no line break.
    EXPECT_EQ(Write([&](RStream& s) { TaggedText::PutBlockBytes(s, data, 3, false); }), "6100FF");
}

TEST_F(TaggedTextWrite, PackedGroups) {
    struct Case {
        std::string input;
        std::string groups;
    };
    const std::string equal200(200, 'z');
    // The literals are split after a control byte where needed, because \x01ab would be read as
    // one hex escape. Two equal bytes inside a literal stay there, since abbc as three groups
    // would take 6 bytes instead of 5; three equal bytes, as in abbbc, do break it.
    const Case cases[] = {
        {equal200, "\x81z\xB9z"},  // 128 and 72 repeats
        {"ab", std::string("\x01"
                           "ab",
                           3)},  // a literal pair
        {"aab", std::string("\xFF"
                            "a\x00"
                            "b",
                            4)},  // two equal bytes start a repeat
        {"abbc", std::string("\x03"
                             "abbc",
                             5)},  // two inside a literal stay literal
        {"abbbc", std::string("\x00"
                              "a\xFE"
                              "b\x00"
                              "c",
                              6)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Write([&](RStream& s) {
                      TaggedText::PutPackedBytes(reinterpret_cast<const uint8_t*>(c.input.data()),
                                                 s, static_cast<int32_t>(c.input.size()), 1, true);
                  }),
                  c.groups)
            << c.input;
    }
    // 130 different bytes leave nothing to repeat. The first group takes 128 packed bytes, its
    // control byte and 127 literals, so the second control byte is at 128.
    std::string distinct;
    for (int i = 0; i < 130; ++i) distinct += static_cast<char>(i);
    std::string packed = Write([&](RStream& s) {
        TaggedText::PutPackedBytes(reinterpret_cast<const uint8_t*>(distinct.data()), s, 130, 1,
                                   true);
    });
    ASSERT_EQ(packed.size(), 132u);  // a full literal of 127 bytes, then one of 3
    EXPECT_EQ(static_cast<uint8_t>(packed[0]), 126);
    EXPECT_EQ(static_cast<uint8_t>(packed[128]), 2);
}
