/*
 * Checks how tagged text is split into tokens and how values are read from it, from single tokens
 * up to nested blocks, hex lines and packed bytes. Inputs are wrapped in a TextSource, and many
 * tests then compare Rest or the next tag, which shows that a reader consumed exactly its own
 * value. The round trips write with the Put functions and feed the result to the matching Get
 * functions. Failures are compared by the code that RaisedCode returns. The plain setting and the
 * character table are global: SetUp resets the setting, and tests that load a table free it
 * themselves.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/strings/CharTranslation.h"
#include "tests/support/foundation/StringTestSupport.h"
#include "tests/support/foundation/TaggedTextTestSupport.h"

using TaggedText::TokenKind;
using test_support::RaisedCode;
using test_support::Tag;
using test_support::TextSource;

namespace {

class TaggedTextRead : public ::testing::Test {
protected:
    // ResetSettings(true) selects plain strings, which bypass the character table even while one
    // is loaded.
    void SetUp() override { TaggedText::ResetSettings(true); }
};

struct Token {
    TokenKind kind;
    std::string text;
};

// Reads one token and copies it out of the fixed buffer. The copy ends at the first NUL, so bytes
// behind an embedded NUL don't show in the text. With keep set, quotes and escapes stay in it and
// a comment is returned as a token.
Token ReadOne(RStream& stream, bool keep = false) {
    char buffer[TaggedText::kTokenBufferSize];
    TokenKind kind = TaggedText::ReadTypedToken(stream, buffer, keep);
    return {kind, buffer};
}

// From the file a becomes b, to the file b becomes a.
void LoadTranslationOfAAndB() {
    uint8_t table[512];
    for (int direction = 0; direction < 2; ++direction)
        for (int c = 0; c < 256; ++c)
            table[256 * direction + 16 * (c % 16) + c / 16] = static_cast<uint8_t>(c);
    // 'a', 0x61, sits at 16 * 1 + 6 = 22, and 'b', 0x62, at 256 + 16 * 2 + 6 = 294 in the second
    // map. A 'b' that is read stays 'b' and an 'a' that is written stays 'a', so the result tells
    // which direction ran.
    table[16 * ('a' % 16) + 'a' / 16] = 'b';
    table[256 + 16 * ('b' % 16) + 'b' / 16] = 'a';
    LoadCharTranslation(table, sizeof table);
}

}  // namespace

TEST_F(TaggedTextRead, Tokens) {
    struct Case {
        std::string input;
        bool keep;
        TokenKind kind;
        std::string token;
        std::string rest;
    };
    // A word leaves the byte that ended it in the stream, while a string or binary value takes its
    // closing mark along. A binary value gives an empty token, and braces or quotes in its payload
    // have no meaning. When the data ends inside a word or string, the kind is kEndOfData but the
    // text gathered so far is still returned.
    const Case cases[] = {
        {" \t\r\n{x", false, TokenKind::kBegin, "{", "x"},
        {"}}", false, TokenKind::kEnd, "}", "}"},
        {"abc{", false, TokenKind::kWord, "abc", "{"},
        {"1,2,3 ", false, TokenKind::kWord, "1,2,3", " "},
        {"ab\"c\"", false, TokenKind::kWord, "ab", "\"c\""},
        {"a#b\n", false, TokenKind::kWord, "a", "#b\n"},
        {"\"a\\\"b\" x", false, TokenKind::kString, "a\"b", " x"},
        {"\"a\\\"b\" x", true, TokenKind::kString, "\"a\\\"b\"", " x"},
        {"\"\x01\"\\\\\"", false, TokenKind::kString, "\"\\", ""},
        {"\"{\"", false, TokenKind::kString, "{", ""},
        {"# note\r\n  # more\nword ", false, TokenKind::kWord, "word", " "},
        {"# note\r\nword ", true, TokenKind::kComment, "# note\r", "\nword "},
        {"$00000000\r$ next", false, TokenKind::kBinary, "", " next"},
        {"$00000003\r{}\"$ next", false, TokenKind::kBinary, "", " next"},
        {"$12$ next", false, TokenKind::kBinary, "", " next"},
        {"$0000x0002a\rxy$z", false, TokenKind::kBinary, "", "z"},
        {"", false, TokenKind::kEndOfData, "", ""},
        {" \r\n ", false, TokenKind::kEndOfData, "", ""},
        {"word", false, TokenKind::kEndOfData, "word", ""},
        {"\"open", false, TokenKind::kEndOfData, "open", ""},
        {"# only a comment", false, TokenKind::kEndOfData, "", ""},
    };
    for (const Case& c : cases) {
        TextSource source(c.input);
        Token token = ReadOne(source.stream(), c.keep);
        EXPECT_EQ(token.kind, c.kind) << c.input;
        EXPECT_EQ(token.text, c.token) << c.input;
        EXPECT_EQ(source.Rest(), c.rest) << c.input;
    }
    char buffer[TaggedText::kTokenBufferSize];
    TextSource empty("  ");
    EXPECT_EQ(TaggedText::ReadToken(empty.stream(), buffer, false), -1);
    TextSource one("x ");
    EXPECT_EQ(TaggedText::ReadToken(one.stream(), buffer, false), 0);
}

TEST_F(TaggedTextRead, LongTokensKeep255Bytes) {
    std::string long300(300, 'q');
    TextSource source("\"" + long300 + "\" next " + long300 + " last\n");
    RStream& stream = source.stream();
    // What goes past 255 bytes is read and dropped, not left for the next token, so the following
    // tag is found after both the quoted and the bare form.
    EXPECT_EQ(std::string(TaggedText::GetString(stream).GetBuffer()), long300.substr(0, 255));
    EXPECT_EQ(TaggedText::GetToken(stream), Tag("next"));
    EXPECT_EQ(ReadOne(stream).text, long300.substr(0, 255));
    EXPECT_EQ(TaggedText::GetToken(stream), Tag("last"));

    // A kept string that is cut still ends with its quote; a cut escape pair is dropped.
    TextSource kept("\"" + std::string(253, 'k') + "\\\"x\"");
    // The quote and 253 letters make 254 bytes. The escape pair would need two more and leave no
    // room for the closing quote, so it is dropped as a whole and the quote becomes byte 255.
    EXPECT_EQ(ReadOne(kept.stream(), true).text, "\"" + std::string(253, 'k') + "\"");
}

TEST_F(TaggedTextRead, TagTokensReadAsTokensDo) {
    using namespace std::string_literals;
    // The s suffix keeps embedded NULs that a plain literal would lose on conversion; those inputs
    // check that ReadTagToken also ends the tag at a NUL.
    const std::string inputs[] = {
        " lng -5",
        "vec2 1,2",
        "ab",
        "abcdefgh x",
        "a'b'",
        "\"str\" 1",
        "\"\" 1",
        "a\0bc x"s,
        "\0\0ab"s,
        "{ x",
        "} x",
        "# note\r\n  tag 1",
        "$00000001\r}$ x",
        std::string(300, 'w') + " x",
        "",
        "  ",
        "wor",
        "\"ope",
        "# only",
    };
    // Two sources over the same bytes keep the readers independent. ReadTagToken has to match the
    // long way, through a buffer and TokenToTag, in kind, tag and bytes consumed, also when the
    // token is overlong or the data ends.
    for (const std::string& input : inputs) {
        TextSource asToken(input);
        TextSource asTag(input);
        Token token = ReadOne(asToken.stream());
        uint32_t tag = 0;
        EXPECT_EQ(TaggedText::ReadTagToken(asTag.stream(), tag), token.kind) << input;
        EXPECT_EQ(tag, TaggedText::TokenToTag(token.text.c_str())) << input;
        EXPECT_EQ(asTag.Rest(), asToken.Rest()) << input;
    }
}

TEST_F(TaggedTextRead, TokensToTags) {
    struct Case {
        const char* token;
        uint32_t tag;
    };
    // A tag packs four bytes with the first one highest. Short tokens are filled with spaces,
    // longer ones are cut, and a single quote stands for NUL, so ab'c gives 61 62 00 63.
    const Case cases[] = {
        {"ab'c", 0x61620063}, {"x", Tag("x   ")},       {"abcdef", Tag("abcd")},
        {"", Tag("    ")},    {"\xFF\x80", 0xFF802020}, {"''''", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(TaggedText::TokenToTag(c.token), c.tag) << c.token;
    EXPECT_TRUE(TaggedText::IsBeginToken("{"));
    EXPECT_FALSE(TaggedText::IsBeginToken("{{"));
    EXPECT_TRUE(TaggedText::IsEndToken("}"));
}

TEST_F(TaggedTextRead, FieldsWithCommentsBetween) {
    TextSource source(
        "vers 4\r\n# a comment line\r\nname # before the value\r\n \"a\\\\\\\"b\"\r\n"
        "flag 7 list 1,-2, 3\r\nshrt 40000,-1\r\n");
    RStream& s = source.stream();
    EXPECT_EQ(TaggedText::GetToken(s), Tag("vers"));
    EXPECT_EQ(TaggedText::GetLong(s), 4);
    EXPECT_EQ(TaggedText::GetToken(s), Tag("name"));
    EXPECT_EQ(std::string(TaggedText::GetString(s).GetBuffer()), "a\\\"b");
    EXPECT_EQ(TaggedText::GetToken(s), Tag("flag"));
    // A 7 reads as true, so the value isn't limited to 0 and 1.
    EXPECT_TRUE(TaggedText::GetBoolean(s));
    EXPECT_EQ(TaggedText::GetToken(s), Tag("list"));
    int32_t longs[3] = {};
    TaggedText::GetLongList(s, 3, longs);
    EXPECT_EQ(longs[0], 1);
    EXPECT_EQ(longs[1], -2);
    EXPECT_EQ(longs[2], 3);
    EXPECT_EQ(TaggedText::GetToken(s), Tag("shrt"));
    int16_t shorts[2] = {};
    TaggedText::GetShortList(s, 2, shorts);
    // 40000 doesn't fit in 16 signed bits and wraps to -25536 instead of failing.
    EXPECT_EQ(shorts[0], static_cast<int16_t>(40000 - 65536));
    EXPECT_EQ(shorts[1], -1);
}

TEST_F(TaggedTextRead, StringsAreTranslatedUnlessPlain) {
    LoadTranslationOfAAndB();
    TaggedText::ResetSettings(false);
    TextSource source("\"cab\" cab \"cab\"");
    // Reading uses the first map, a to b; the bare word read next is translated like the quoted
    // form.
    EXPECT_EQ(std::string(TaggedText::GetString(source.stream()).GetBuffer()), "cbb");
    RString255 into;
    TaggedText::GetStringInto(source.stream(), into);
    EXPECT_EQ(std::string(into.GetBuffer()), "cbb");
    RMemoryStream written;
    TaggedText::PutStringValue(written, RString255("cbb"));
    // Writing uses the second map, b to a, so cbb turns into caa and not back into cab.
    EXPECT_EQ(test_support::Written(written), "\"caa\"");
    TaggedText::ResetSettings(true);
    EXPECT_EQ(std::string(TaggedText::GetString(source.stream()).GetBuffer()), "cab");
    // This fixture has no TearDown, so the table would otherwise stay loaded for the tests that
    // follow.
    FreeCharTranslation();
}

TEST_F(TaggedTextRead, TextsReadAsStringsDo) {
    using namespace std::string_literals;
    const std::string inputs[] = {
        "\"cab\" x",
        "cab x",
        "\"\" x",
        "\"a\0b\" x"s,
        "\"\\\0ab\" x"s,
        "{ x",
        "\"" + std::string(300, 'a') + "\" x",
        "",
        "\"ca",
    };
    // The untranslated round comes first because the table, once loaded, stays until the end of
    // the test.
    for (bool translated : {false, true}) {
        if (translated) LoadTranslationOfAAndB();
        for (bool plain : {false, true}) {
            TaggedText::ResetSettings(plain);
            for (const std::string& input : inputs) {
                TextSource asString(input);
                TextSource asText(input);
                RString255 string;
                int16_t stringCode =
                    RaisedCode([&] { string = TaggedText::GetString(asString.stream()); });
                char text[TaggedText::kTokenBufferSize];
                // The filler makes a missing NUL visible, since the comparison below takes in the
                // byte after the text.
                std::memset(text, 'x', sizeof text);
                int32_t length = -1;
                EXPECT_EQ(RaisedCode([&] { length = TaggedText::GetText(asText.stream(), text); }),
                          stringCode)
                    << input;
                EXPECT_EQ(asText.Rest(), asString.Rest()) << input;
                // After a failure there is no text to compare, just the code and the bytes
                // consumed.
                if (stringCode != 0) continue;
                EXPECT_EQ(std::string(text, static_cast<size_t>(length) + 1),
                          std::string(string.GetBuffer(),
                                      static_cast<size_t>(string.GetByteLength()) + 1))
                    << input << (translated ? " translated" : "") << (plain ? " plain" : "");
            }
        }
    }
    FreeCharTranslation();
}

TEST_F(TaggedTextRead, SkipValueSkipsWholeBlocks) {
    TextSource source(
        "12,3 \"str\" $00000002\r{}$ {\r\n a 1\r\n b { c { d \"}\" } e \"{\" }\r\n f $00000001\r}$"
        " g { }\r\n }\r\nnext ");
    // The four values are the list 12,3, the string, the binary value and the block. The block has
    // braces inside strings and binary data, which must not change the nesting count.
    for (int i = 0; i < 4; ++i) TaggedText::SkipValue(source.stream());
    EXPECT_EQ(TaggedText::GetToken(source.stream()), Tag("next"));
}

TEST_F(TaggedTextRead, DeepNestingIsSkippedWithoutRecursion) {
    constexpr int kDepth = 200000;
    std::string text = "{";
    for (int i = 0; i < kDepth; ++i) text += " a {";
    // This loop runs once more than the one above to close the first brace too, which makes 200001
    // braces each way. A recursive reader would need a stack frame per level.
    for (int i = 0; i <= kDepth; ++i) text += " }";
    TextSource source(text + " next ");
    TaggedText::SkipValue(source.stream());
    EXPECT_EQ(TaggedText::GetToken(source.stream()), Tag("next"));
}

TEST_F(TaggedTextRead, HexLinesRoundTrip) {
    uint8_t bytes[130], back[131];
    for (int i = 0; i < 130; ++i) bytes[i] = static_cast<uint8_t>(255 - i);
    RMemoryStream written;
    TaggedText::PutTokenHexBytes(written, Tag("bits"), 130, bytes);
    TaggedText::PutTokenLong(written, Tag("next"), 5);
    TextSource source(test_support::Written(written));
    // The 131st byte is a guard: 130 bytes come as lines of 64, 64 and 2, and the last one must
    // not store behind them.
    back[130] = 0xAA;
    EXPECT_EQ(TaggedText::GetToken(source.stream()), Tag("bits"));
    TaggedText::GetHexBytes(source.stream(), 130, back);
    EXPECT_EQ(std::string(bytes, bytes + 130), std::string(back, back + 130));
    EXPECT_EQ(back[130], 0xAA);
    EXPECT_EQ(TaggedText::GetToken(source.stream()), Tag("next"));
}

TEST_F(TaggedTextRead, BinaryBlockRoundTrip) {
    // The payload holds the closing mark, a NUL and a brace, so a reader that searched for the end
    // instead of counting 5 bytes would stop too early.
    const uint8_t data[] = {'$', 0, '}', 0xFF, '\n'};
    RMemoryStream written;
    for (bool raw : {true, false}) {
        TaggedText::PutBinaryHeader(written, Tag("data"), 5);
        TaggedText::PutBlockBytes(written, data, 5, raw);
        TaggedText::PutBinaryEnd(written);
    }
    TaggedText::PutTokenLong(written, Tag("next"), 1);
    std::string text = test_support::Written(written);
    for (bool raw : {true, false}) {
        TextSource source(text);
        RStream& s = source.stream();
        // The raw block was written first and the hex one second, so the hex round skips a block
        // before its own and the raw round one after it.
        if (!raw) {
            TaggedText::GetToken(s);
            TaggedText::SkipValue(s);
        }
        EXPECT_EQ(TaggedText::GetToken(s), Tag("data"));
        int32_t length = 0;
        TaggedText::GetBinaryHeader(s, length);
        ASSERT_EQ(length, 5);
        uint8_t back[5] = {};
        TaggedText::GetBlockBytes(s, back, 5, raw);
        EXPECT_EQ(std::string(data, data + 5), std::string(back, back + 5));
        TaggedText::SkipToBlockEnd(s);
        if (raw) {
            TaggedText::GetToken(s);
            TaggedText::SkipValue(s);
        }
        EXPECT_EQ(TaggedText::GetToken(s), Tag("next"));
    }
    TextSource allOnes("x $FFFFFFFF\r$");
    int32_t length = 0;
    TaggedText::GetBinaryHeader(allOnes.stream(), length);
    // Eight F digits fill all 32 bits, so the header delivers a negative length.
    EXPECT_EQ(length, -1);
}

TEST_F(TaggedTextRead, PackedBytesRoundTrip) {
    std::string patterns[] = {std::string(200, 'z'),
                              "a",
                              "ab",
                              "aab",
                              "abbbc",
                              std::string(300, '\0') + "xyz" + std::string(129, 'q')};
    std::string mixed;
    // The square modulo 7 is below 3 for i = 6, 7 and 8 but 4 for i = 9, so short runs of 'r' are
    // broken up by single bytes that vary with i.
    for (int i = 0; i < 1000; ++i) mixed += static_cast<char>((i * i) % 7 < 3 ? 'r' : i);
    patterns[1] = mixed;
    for (const std::string& input : patterns) {
        for (bool raw : {true, false}) {
            const int32_t count = static_cast<int32_t>(input.size());
            const int32_t step = 3;
            // With a step of 3 the values sit at 0, 3, 6 and so on. The dots between them aren't
            // packed, so comparing whole buffers also shows that the reader leaves the gaps alone.
            std::string spread(static_cast<size_t>(count) * step, '.');
            for (int32_t i = 0; i < count; ++i) spread[static_cast<size_t>(i) * step] = input[i];
            RMemoryStream written;
            TaggedText::PutPackedBytes(reinterpret_cast<const uint8_t*>(spread.data()), written,
                                       count, step, raw);
            // The extra $ shows that the reader stops after count bytes and takes nothing beyond
            // the last group.
            TextSource source(test_support::Written(written) + "$");
            std::string back(spread.size(), '.');
            TaggedText::GetPackedBytes(reinterpret_cast<uint8_t*>(back.data()), source.stream(),
                                       count, step, raw);
            EXPECT_EQ(back, spread) << raw;
            EXPECT_EQ(source.Rest(), "$");
        }
    }
}

TEST_F(TaggedTextRead, BlockAsTextIsKeptAndWrittenBack) {
    TextSource source(
        "{\r\n name \"a\\\"b\" # why\r\n sub { v 1,2 }\r\n data $00000002\r{}$\r\n }\r\nnext ");
    RMemoryStream text;
    int32_t length = 0;
    // Copies the inside of the block without its outer braces. Space between tokens shrinks, but a
    // comment keeps its CR because it would otherwise swallow the text behind it. Strings and
    // binary values are copied in their written form.
    TaggedText::GetBlockAsText(source.stream(), text, length);
    const std::string copied = "name \"a\\\"b\" # why\r sub { v 1,2 } data  $00000002\r{}$ ";
    EXPECT_EQ(test_support::Written(text), copied);
    EXPECT_EQ(length, static_cast<int32_t>(copied.size()));
    EXPECT_EQ(TaggedText::GetToken(source.stream()), Tag("next"));

    RMemoryStream out;
    TaggedText::PutTokenBlockText(out, Tag("cmpt"), text);
    std::string written = test_support::Written(out);
    EXPECT_EQ(written, "cmpt {\r\n" + copied + " }\r\n");

    // What was kept reads as the block it came from.
    TextSource again(written);
    EXPECT_EQ(TaggedText::GetToken(again.stream()), Tag("cmpt"));
    TaggedText::GetBegin(again.stream());
    EXPECT_EQ(TaggedText::GetToken(again.stream()), Tag("name"));
    EXPECT_EQ(std::string(TaggedText::GetString(again.stream()).GetBuffer()), "a\"b");
    // The kept comment is skipped on the way to the tag sub, whose block is then passed over
    // whole.
    TaggedText::GetToken(again.stream());
    TaggedText::SkipValue(again.stream());
    EXPECT_EQ(TaggedText::GetToken(again.stream()), Tag("data"));
    TaggedText::SkipValue(again.stream());
    TaggedText::GetEnd(again.stream());
}

TEST_F(TaggedTextRead, MalformedInputFailsWithItsCode) {
    using Reader = void (*)(RStream&);
    struct Case {
        const char* input;
        Reader reader;
        int16_t code;
    };
    // Static, because the readers convert to function pointers and so must be lambdas without
    // captures, which can still use a static.
    static uint8_t bytes[8];
    // A token cut by the data end gives kFailGeneral and a complete but wrong one kFailIO, which
    // is why "x" and "x " differ for GetBegin. Data ending within binary or hex bytes gives
    // kFailEndOfFile. Hex lines are strict: lowercase digits, an odd digit, digits beyond the
    // count and a continuation word other than MORE give kFailIO.
    const Case cases[] = {
        {"x ", [](RStream& s) { TaggedText::GetBegin(s); }, kFailIO},
        {"x", [](RStream& s) { TaggedText::GetBegin(s); }, kFailGeneral},
        {"\"{\"", [](RStream& s) { TaggedText::GetBegin(s); }, kFailIO},
        {"", [](RStream& s) { TaggedText::GetBegin(s); }, kFailGeneral},
        {"{", [](RStream& s) { TaggedText::GetEnd(s); }, kFailIO},
        {"  ", [](RStream& s) { TaggedText::GetToken(s); }, kFailGeneral},
        {"x", [](RStream& s) { TaggedText::GetLong(s); }, kFailStreamNoNumber},
        {"1;2",
         [](RStream& s) {
             int32_t v[2];
             TaggedText::GetLongList(s, 2, v);
         },
         kFailIO},
        {"1",
         [](RStream& s) {
             int16_t v[2];
             TaggedText::GetShortList(s, 2, v);
         },
         kFailIO},
        {"{ a 1 ", [](RStream& s) { TaggedText::SkipValue(s); }, kFailGeneral},
        {"{ a { b", [](RStream& s) { TaggedText::SkipValue(s); }, kFailGeneral},
        {"$0000", [](RStream& s) { TaggedText::SkipValue(s); }, kFailEndOfFile},
        {"$00000001", [](RStream& s) { TaggedText::SkipValue(s); }, kFailEndOfFile},
        {"$00000009\rabc$", [](RStream& s) { TaggedText::SkipValue(s); }, kFailEndOfFile},
        {"$00000000\r", [](RStream& s) { TaggedText::SkipValue(s); }, kFailEndOfFile},
        {"x", [](RStream& s) { TaggedText::SkipToBlockEnd(s); }, kFailEndOfFile},
        {"x",
         [](RStream& s) {
             int32_t n;
             TaggedText::GetBinaryHeader(s, n);
         },
         kFailEndOfFile},
        {"$0000",
         [](RStream& s) {
             int32_t n;
             TaggedText::GetBinaryHeader(s, n);
         },
         kFailEndOfFile},
        {"A", [](RStream& s) { TaggedText::GetBlockBytes(s, bytes, 1, false); }, kFailEndOfFile},
        {"Ag", [](RStream& s) { TaggedText::GetBlockBytes(s, bytes, 1, false); }, kFailIO},
        {"ab", [](RStream& s) { TaggedText::GetBlockBytes(s, bytes, 3, true); }, kFailEndOfFile},
        {"0A0b ", [](RStream& s) { TaggedText::GetHexBytes(s, 2, bytes); }, kFailIO},
        {"0A0 ", [](RStream& s) { TaggedText::GetHexBytes(s, 2, bytes); }, kFailIO},
        {"0A0B0C ", [](RStream& s) { TaggedText::GetHexBytes(s, 2, bytes); }, kFailIO},
        {"0A LESS 0B ", [](RStream& s) { TaggedText::GetHexBytes(s, 2, bytes); }, kFailIO},
        {"0A MORE", [](RStream& s) { TaggedText::GetHexBytes(s, 2, bytes); }, kFailEndOfFile},
        {"", [](RStream& s) { TaggedText::GetHexBytes(s, 2, bytes); }, kFailEndOfFile},
        {"x ",
         [](RStream& s) {
             RMemoryStream t;
             int32_t n;
             TaggedText::GetBlockAsText(s, t, n);
         },
         kFailIO},
        {"\"sixteen bytes!!!\"",
         [](RStream& s) {
             // RString15 has room for 15 bytes and this text has 16, so it fails rather than being
             // cut.
             RString15 t;
             TaggedText::GetStringInto(s, t);
         },
         kFailStringTooLong},
    };
    for (const Case& c : cases) {
        TextSource source(c.input);
        EXPECT_EQ(RaisedCode([&] { c.reader(source.stream()); }), c.code) << c.input;
    }
}

TEST_F(TaggedTextRead, PackedBytesNeverStorePastCount) {
    struct Case {
        std::string groups;
        int32_t count;
    };
    // A low control byte announces its value plus one literal bytes, and a high one repeats the
    // next byte 257 minus its value times, so 0xFE means 3. In the last case ab fills 2 of the 4
    // places and three more would reach 5.
    const Case cases[] = {
        {"\x81z", 10},  // a 128-byte repeat for 10 bytes
        {std::string("\x05"
                     "abcdef",
                     7),
         4},  // a 6-byte literal for 4
        {std::string("\x01"
                     "ab\xFE"
                     "c",
                     5),
         4},
    };
    for (const Case& c : cases) {
        std::string buffer(200, '.');
        TextSource source(c.groups);
        EXPECT_EQ(RaisedCode([&] {
                      TaggedText::GetPackedBytes(reinterpret_cast<uint8_t*>(buffer.data()),
                                                 source.stream(), c.count, 1, true);
                  }),
                  kFailIO);
        // Bytes from count on must still be dots after the failure, whatever was stored before it.
        EXPECT_EQ(buffer.substr(static_cast<size_t>(c.count)), std::string(200 - c.count, '.'));
    }
    std::string buffer(4, '.');
    // The control byte 3 promises four literal bytes, but just two follow.
    TextSource truncated(
        std::string("\x03"
                    "ab",
                    3));
    EXPECT_EQ(RaisedCode([&] {
                  TaggedText::GetPackedBytes(reinterpret_cast<uint8_t*>(buffer.data()),
                                             truncated.stream(), 4, 1, true);
              }),
              kFailEndOfFile);
}
