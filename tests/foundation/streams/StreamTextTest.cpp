/*
 * Feeds short texts to memory streams and pins down both the value a text reader returns and the
 * byte at which it stops. The usual path is to read a value, then drain the stream with Rest and
 * compare what was left. The writers go the other way: they fill an owned stream, which Written
 * turns into a string. Limits matter as much as values here, so several texts are just as long as
 * a buffer, or longer.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/memory/Memory.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/strings/FixedStrings.h"
#include "tests/support/foundation/StringTestSupport.h"

using test_support::RaisedCode;

namespace {

std::string Rest(RStream& s) {
    std::string rest;
    char c;
    // The count can be tested only after a read, so the loop reads ahead once; a read that
    // delivers no byte ends it.
    for (s.Read(&c, 1); s.GetLastCount() == 1; s.Read(&c, 1)) rest += c;
    return rest;
}

// What was written to an owned memory stream; the stream is left detached.
std::string Written(RMemoryStream& s) {
    // The length is taken while the stream still has its buffer. After DetachBuffer the bytes
    // belong to this function, which copies them before freeing them.
    int32_t length = s.GetOffset();
    uint8_t* bytes = s.DetachBuffer();
    std::string text(reinterpret_cast<char*>(bytes), static_cast<size_t>(length));
    FreeMemory(bytes);
    return text;
}

}  // namespace

TEST(StreamText, ReadLong) {
    RMemoryStream s(" -12,");
    int32_t value = 0;
    s.ReadLong(value);
    EXPECT_EQ(value, -12);
    EXPECT_EQ(Rest(s), ",");

    // One blank after the number is consumed with it, whereas the comma above stays in the stream.
    RMemoryStream blank("12 x");
    blank.ReadLong(value);
    EXPECT_EQ(Rest(blank), "x");

    const char* bad[] = {"x", "", "  ", "-", "+x"};
    for (const char* text : bad) {
        RMemoryStream b(text);
        EXPECT_EQ(RaisedCode([&] { b.ReadLong(value); }), kFailStreamNoNumber) << text;
    }
    // 4294967297 is 2^32 + 1, so the value wraps to 1 instead of stopping at the largest int32_t.
    RMemoryStream wraps("4294967297");
    wraps.ReadLong(value);
    EXPECT_EQ(value, 1);
}

TEST(StreamText, ReadDouble) {
    struct Case {
        const char* text;
        double value;
    };
    // The exponents 2, -2 and 0 scale the number. With 7, -6 and 99999999999 the result is 0, yet
    // the whole text is consumed and nothing is raised.
    const Case cases[] = {{"1.5e2 ", 150.0}, {"2e7", 0.0}, {".25", 0.25}, {"-3", -3.0},
                          {"25E-2", 0.25},   {"7e0", 7.0}, {"1e-6", 0.0}, {"1e99999999999", 0.0}};
    for (const Case& c : cases) {
        RMemoryStream s(c.text);
        // No case expects -1, so a 0 found afterwards was stored by the reader.
        double value = -1;
        s.ReadDouble(value);
        EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        EXPECT_EQ(Rest(s), "") << c.text;
    }
    // An exponent mark needs digits behind it: "1e" fails even though the 1 alone would be a
    // number.
    const char* bad[] = {"e5", "1e", "1e+", "-", "x"};
    for (const char* text : bad) {
        RMemoryStream s(text);
        double value;
        EXPECT_EQ(RaisedCode([&] { s.ReadDouble(value); }), kFailStreamNoNumber) << text;
    }
    RMemoryStream next("4.5,6");
    double value;
    next.ReadDouble(value);
    EXPECT_EQ(Rest(next), ",6");
}

TEST(StreamText, WriteNumbers) {
    auto text = [](auto write, int32_t decimals = 8) {
        RMemoryStream s;
        // WriteDouble depends on this stream setting, so it has to be made before the write.
        s.SetDecimals(decimals);
        write(s);
        return Written(s);
    };
    EXPECT_EQ(text([](RStream& s) { s.WriteDouble(0.125); }), "0.125");
    // 0.125 lies exactly between 0.12 and 0.13 and comes out as 0.12; likewise 2.5 at no decimals
    // gives 2, not 3.
    EXPECT_EQ(text([](RStream& s) { s.WriteDouble(0.125); }, 2), "0.12");
    EXPECT_EQ(text([](RStream& s) { s.WriteDouble(-3); }), "-3");
    EXPECT_EQ(text([](RStream& s) { s.WriteDouble(2.5); }, 0), "2");
    EXPECT_EQ(text([](RStream& s) { s.WriteLong(-45); }), "-45");
    EXPECT_EQ(text([](RStream& s) { s.WriteUnsigned(0); }), "0");
    EXPECT_EQ(text([](RStream& s) { s.WriteUnsigned(4000000000u); }), "4000000000");
    EXPECT_EQ(text([](RStream& s) { StreamNewline(s); }), "\r\n");
    EXPECT_EQ(text([](RStream& s) { s.WriteQuotedString("a\"b\\c"); }), "\"a\\\"b\\\\c\"");
    // 0x01 is escaped as well: tagged text reads it as an escape of the byte after it.
    EXPECT_EQ(text([](RStream& s) { s.WriteQuotedString("p\x01"); }), "\"p\\\x01\"");
    // Unlike WriteQuotedString, this adds the outer quotes but leaves a quote inside the text
    // unescaped.
    EXPECT_EQ(text([](RStream& s) { StreamWriteString(s, RString15("a\"b")); }), "\"a\"b\"");
}

TEST(StreamText, QuotedStrings) {
    char buffer[RStream::kTextLimit + 1];
    RMemoryStream escaped("\"a\\\"b\"rest");
    EXPECT_EQ(escaped.ReadQuotedString(buffer), 3);
    EXPECT_STREQ(buffer, "a\"b");
    EXPECT_EQ(Rest(escaped), "rest");

    // Without an opening quote a blank or tab ends the text. The escaped blank stays in it, and
    // the ending tab is consumed.
    RMemoryStream word("  w\\ x\tnext");
    word.ReadQuotedString(buffer);
    EXPECT_STREQ(buffer, "w x");
    EXPECT_EQ(Rest(word), "next");

    // The end of the data closes a text that has no closing quote, without a failure.
    RMemoryStream unterminated("\"abc");
    EXPECT_EQ(unterminated.ReadQuotedString(buffer), 3);

    std::string longText = "\"" + std::string(300, 'q') + "\"";
    RMemoryStream tooLong(longText.c_str());
    EXPECT_EQ(tooLong.ReadQuotedString(buffer), 255);
    // Left over are 300 - 255 = 45 letters and the closing quote.
    EXPECT_EQ(Rest(tooLong).size(), 46u);  // reading stopped at 255

    // A text of exactly the limit, as the writer writes it, takes its closing quote along.
    std::string fullText = "\"" + std::string(255, 'f') + "\" next";
    RMemoryStream full(fullText.c_str());
    EXPECT_EQ(full.ReadQuotedString(buffer), 255);
    EXPECT_EQ(Rest(full), " next");

    // Escape pairs shifted over the edges of what the writer gathers at once.
    for (size_t lead = 250; lead <= 256; ++lead) {
        // Four bytes that need an escape follow the lead. With a lead of 250 their pairs fill
        // output bytes 251 to 258, counting the opening quote as byte 0, and each longer lead
        // moves them on by one.
        const std::string text = std::string(lead, 'q') + "\"\\\x01\"" + std::string(300, 'r');
        RMemoryStream written;
        written.WriteQuotedString(text.c_str());
        EXPECT_EQ(Written(written), test_support::QuotedForm(text)) << lead;
    }

    RString31 round("say \"hi\" \\o/");
    RMemoryStream out;
    round.WriteTo(out);
    std::string stored = Written(out);
    RMemoryStream in(stored.c_str());
    RString31 back;
    back.ReadFrom(in);
    EXPECT_STREQ(back.GetBuffer(), round.GetBuffer());
}

TEST(StreamText, ReadWordIsBoundedByTheBuffer) {
    char buffer[8];
    RMemoryStream s("  word next");
    // The size includes the terminating NUL, so 256 bytes hold 255 letters of the long word below
    // and leave 45. The blank that ends a word stays in the stream.
    s.ReadWord(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "word");
    EXPECT_EQ(Rest(s), " next");

    char withNul[] = "ab\0cd";
    // The count 5 takes in the NUL in the middle but not the one that ends the array.
    RMemoryStream nul(withNul, 5, RStream::kReadable);
    nul.ReadWord(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "ab");

    std::string longWord(300, 'w');
    RMemoryStream big(longWord.c_str());
    char small[256];
    big.ReadWord(small, sizeof small);
    EXPECT_EQ(std::string(small), std::string(255, 'w'));
    EXPECT_EQ(Rest(big).size(), 45u);

    RMemoryStream blanks("   ");
    blanks.ReadWord(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "");
}

TEST(StreamText, ReadUntilLineEnds) {
    char buffer[16];
    RMemoryStream crlf("ab\r\ncd");
    EXPECT_EQ(crlf.ReadUntil(buffer, 15, '\n'), '\n');
    EXPECT_STREQ(buffer, "ab");
    EXPECT_EQ(Rest(crlf), "cd");

    // CR LF counts as one line end, but of two CRs only the first is consumed.
    RMemoryStream crcr("ab\r\r");
    crcr.ReadUntil(buffer, 15, '\n');
    EXPECT_EQ(Rest(crcr), "\r");

    RMemoryStream upTo("key=value");
    EXPECT_EQ(upTo.ReadUpTo(buffer, 15, '='), '=');
    EXPECT_STREQ(buffer, "key");
    // The count is 4 because it includes the '=' that was looked at and is still in the stream.
    EXPECT_EQ(upTo.GetLastCount(), 4);
    EXPECT_EQ(Rest(upTo), "=value");

    RMemoryStream through("key=value");
    through.ReadThrough(buffer, 15, '=');
    EXPECT_EQ(Rest(through), "value");

    RMemoryStream counted("abcdef");
    // When the limit comes before the stop byte, the answer is the last byte read.
    EXPECT_EQ(counted.ReadUntil(buffer, 3, '\n'), 'c');
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(Rest(counted), "def");
}

TEST(StreamText, PreferenceStrings) {
    RString255 s;
    RMemoryStream quoted("  \"a b\"next");
    StreamReadString(quoted, s);
    EXPECT_STREQ(s.GetBuffer(), "a b");
    EXPECT_EQ(Rest(quoted), "next");

    // Only the tab ends this word; '=' is ordinary text.
    RMemoryStream word("key=1\tx");
    StreamReadString(word, s);
    EXPECT_STREQ(s.GetBuffer(), "key=1");
    EXPECT_EQ(Rest(word), "x");

    std::string longWord(300, 'k');
    RMemoryStream big(longWord.c_str());
    StreamReadString(big, s);
    EXPECT_EQ(s.GetByteLength(), 255);
}
