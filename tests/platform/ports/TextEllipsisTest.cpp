#include <gtest/gtest.h>

#include <string>

#include "foundation/strings/FixedStrings.h"
#include "platform/ports/TextEllipsis.h"
#include "tests/support/platform/PortTestSupport.h"

namespace {

// Letters are 10 pixels wide and dots 1, so "..." takes 3.
class FixedWidthPort : public RGDPort {
public:
    int16_t TextWidth(const RString& text) override {
        int32_t width = 0;
        for (int32_t index = 0; index < text.GetCharCount(); ++index)
            width += text.GetCharAt(index) == '.' ? 1 : 10;
        return static_cast<int16_t>(width);
    }
};

struct EllipsisCase {
    const char* text;
    int16_t width;
    int32_t justification;
    const char* expected;
};

TEST(TextEllipsisTest, ShortensFromTheMiddleOrTheEnd) {
    const EllipsisCase cases[] = {
        {"abcdefgh", 100, 4, "abcdefgh"},   // narrower: untouched
        {"abcdefgh", 80, 0, "abcdefgh"},    // no shortening asked
        {"abcdefgh", 80, 8, "abcdefg..."},  // exactly as wide: shortened
        {"abcdefgh", 80, 4, "abc...efgh"},
        {"abcdefg", 60, 4, "ab...efg"},
        {"abcdefgh", 80, 12, "abc...efgh"},  // both bits: the middle
        {"x", 5, 8, "x..."},                 // one character is kept
        {"xy", 5, 4, "...y"},
        {"", 0, 8, "..."},
    };
    FixedWidthPort port;
    for (const EllipsisCase& c : cases) {
        RString255 text(c.text);
        FitTextWithEllipsis(port, text, c.width, c.justification);
        EXPECT_STREQ(text.GetBuffer(), c.expected) << c.text << " in " << c.width;
    }
}

// A full string makes room for the ellipsis rather than failing.
TEST(TextEllipsisTest, StaysWithinTheStringsCapacity) {
    FixedWidthPort port;
    RString15 text("abcdefghijklmno");
    EXPECT_EQ(RaisedCode([&] { FitTextWithEllipsis(port, text, 150, 8); }), 0);
    EXPECT_STREQ(text.GetBuffer(), "abcdefghijkl...");
}

}  // namespace
