#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "drawing2d/text/TextStyle.h"
#include "foundation/failure/Failure.h"
#include "foundation/strings/FixedStrings.h"
#include "platform/fonts/GlyphOutlines.h"
#include "tests/support/foundation/FailureTestHelpers.h"
#include "tests/support/foundation/PoolExhaustion.h"
#include "tests/support/platform/OutlineTestSupport.h"
#include "winsys/api/WinGDI.h"

namespace {

using test_support::PathLog;

constexpr int32_t kPoints72 = 72 << 16;
// 72 points over DejaVu's em square of 2048 units.
constexpr int32_t kScale72 = 72 * 0x10000 / 2048;
// The outline font's cell is one em square: DejaVu Sans's ascent and descent (1901 + 483
// units) span 2048 pixels.
constexpr double kCellOfEm = 2048.0 / (1901 + 483);

TTextStyle* NewStyle(const char* name, int16_t technology, int32_t size, int16_t flags = 0) {
    auto* style = new TTextStyle;
    style->SetFontName(RString63(name));
    style->SetTechnology(technology);
    style->size = size;
    style->SetStyleFlagsExact(flags);
    return style;
}

struct Traced {
    PathLog path;
    FixedVector2 advance;
};

Traced TraceCharacter(uint16_t code, const TTextStyle& style) {
    Traced traced;
    TGlyphRecord glyph;
    glyph.characterCode = code;
    traced.advance = GetGlyphOutline(glyph, style, traced.path);
    return traced;
}

// The font's own advance, in pixels, at a cell height of one em square.
int32_t AdvanceInUnits(uint16_t code, const char* face, int weight) {
    HDC dc = GetDC(nullptr);
    HFONT font = CreateFontA(2048, 0, 0, 0, weight, 0, 0, 0, 0, OUT_TT_PRECIS, 0, 0, 0, face);
    HFONT old = SelectObject(dc, font);
    const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS metrics{};
    GetGlyphOutlineA(dc, code, GGO_NATIVE, &metrics, 0, nullptr, &identity);
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
    return metrics.gmCellIncX;
}

// DejaVu's "l" is one rectangle on the baseline, 1556 units tall; at 72 points its cell
// (ascent plus descent) is 72 points, as texts were laid out when they were stored.
TEST(GlyphOutline, TrueTypeOutlinesAreMadeAtTheCellHeight) {
    std::unique_ptr<TTextStyle> style(NewStyle("DejaVu Sans", TTextStyle::kTrueType, kPoints72));
    Traced l = TraceCharacter('l', *style);
    EXPECT_EQ(l.path.Count('M'), 1);
    EXPECT_EQ(l.path.Count('L'), 4);  // three from the font, the last back to the start
    EXPECT_EQ(l.path.calls.back(), "Z");
    EXPECT_EQ(l.path.calls.front().substr(l.path.calls.front().size() - 2), " 0");
    int32_t top = 0, bottom = INT32_MAX;
    for (const FixedVector2& p : l.path.points)
        top = std::max(top, p.y.raw), bottom = std::min(bottom, p.y.raw);
    EXPECT_NEAR(top / 65536.0, 72.0 * 1556 / (1901 + 483), 0.02);
    EXPECT_EQ(bottom, 0);
    EXPECT_EQ(l.advance.x.raw, AdvanceInUnits('l', "DejaVu Sans", FW_NORMAL) * kScale72);
    EXPECT_EQ(l.advance.y.raw, 0);

    style->size = 2 * kPoints72;
    Traced twice = TraceCharacter('l', *style);
    ASSERT_EQ(twice.path.points.size(), l.path.points.size());
    for (size_t i = 0; i < l.path.points.size(); ++i)
        EXPECT_EQ(twice.path.points[i].y.raw, 2 * l.path.points[i].y.raw);
}

// "o" has an outer and an inner contour of quadratic pieces, each closed by the font's
// own last point; a space has no outline but still advances.
TEST(GlyphOutline, CurvedGlyphsAndBlankOnes) {
    std::unique_ptr<TTextStyle> style(NewStyle("DejaVu Sans", TTextStyle::kTrueType, kPoints72));
    Traced o = TraceCharacter('o', *style);
    EXPECT_EQ(o.path.Count('M'), 2);
    EXPECT_EQ(o.path.Count('Z'), 2);
    EXPECT_GT(o.path.Count('Q'), 8);
    EXPECT_EQ(o.path.Count('C'), 0);

    Traced space = TraceCharacter(' ', *style);
    EXPECT_TRUE(space.path.calls.empty());
    EXPECT_EQ(space.advance.x.raw, AdvanceInUnits(' ', "DejaVu Sans", FW_NORMAL) * kScale72);
    EXPECT_EQ(AdvanceInUnits(' ', "DejaVu Sans", FW_NORMAL), std::lround(651 * kCellOfEm));

    // Code page bytes and code points above 255 name the same glyph.
    Traced euro = TraceCharacter(0x80, *style);
    Traced unicode = TraceCharacter(0x20AC, *style);
    EXPECT_EQ(euro.path.calls, unicode.path.calls);
    EXPECT_FALSE(euro.path.calls.empty());
}

TEST(GlyphOutline, TheBoldVariantHasItsOwnOutline) {
    std::unique_ptr<TTextStyle> regular(
        NewStyle("DejaVu Serif", TTextStyle::kTrueType, kPoints72, 0));
    std::unique_ptr<TTextStyle> bold(NewStyle("DejaVu Serif", TTextStyle::kTrueType, kPoints72, 1));
    Traced a = TraceCharacter('a', *regular);
    Traced b = TraceCharacter('a', *bold);
    EXPECT_NE(a.path.calls, b.path.calls);
    EXPECT_EQ(b.advance.x.raw, AdvanceInUnits('a', "DejaVu Serif", FW_BOLD) * kScale72);
    EXPECT_GT(b.advance.x.raw, a.advance.x.raw);
}

// Without a Type Manager a Type 1 style traces nothing; its advance is the character's
// width at the size in whole points.
TEST(GlyphOutline, OtherTechnologiesTraceNothing) {
    std::unique_ptr<TTextStyle> unset(
        NewStyle("DejaVu Sans", TTextStyle::kNoTechnology, kPoints72));
    Traced none = TraceCharacter('A', *unset);
    EXPECT_TRUE(none.path.calls.empty());
    EXPECT_EQ(none.advance.x.raw, 0);

    std::unique_ptr<TTextStyle> type1(NewStyle("DejaVu Sans", TTextStyle::kTypeManager, kPoints72));
    Traced traced = TraceCharacter('A', *type1);
    EXPECT_TRUE(traced.path.calls.empty());
    HDC dc = GetDC(nullptr);
    HFONT font = CreateFontA(-72, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans");
    HFONT old = SelectObject(dc, font);
    INT width = 0;
    GetCharWidthA(dc, 'A', 'A', &width);
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
    EXPECT_GT(width, 0);
    EXPECT_EQ(traced.advance.x.raw, width << 16);
}

// A failure of the path's own passes through the outline call.
class FailingPath : public PathLog {
public:
    void QuadraticTo(const FixedVector2&, const FixedVector2&) override {
        RaiseFailure(kFailOutOfMemory);
    }
};

TEST(GlyphOutline, FailuresOfThePathPassThrough) {
    std::unique_ptr<TTextStyle> style(NewStyle("DejaVu Sans", TTextStyle::kTrueType, kPoints72));
    TGlyphRecord glyph;
    glyph.characterCode = 'o';
    FailingPath path;
    CatchFrame frame;
    try {
        GetGlyphOutline(glyph, *style, path);
        ADD_FAILURE() << "no failure";
    } catch (const FailureException& failure) {
        EXPECT_EQ(failure.code, kFailOutOfMemory);
    }
    // The outline's font and context were given back: the next outline is whole.
    Traced again = TraceCharacter('o', *style);
    EXPECT_EQ(again.path.Count('M'), 2);
}

// A buffer the memory manager cannot give: under a frame the outline fails with -108 and
// gives back its font; without one it traces nothing and reads no null buffer.
TEST(GlyphOutline, AnOutlineWithoutMemoryFails) {
    std::unique_ptr<TTextStyle> style(NewStyle("DejaVu Sans", TTextStyle::kTrueType, kPoints72));
    TGlyphRecord glyph;
    glyph.characterCode = 'o';
    {
        std::vector<std::unique_ptr<ExhaustedPool>> pools;
        for (size_t size = 16; size <= 16320; size += 16)
            pools.push_back(std::make_unique<ExhaustedPool>(size));
        PathLog path;
        GetGlyphOutline(glyph, *style, path);
        EXPECT_TRUE(path.calls.empty());
        EXPECT_EQ(RaisedCode([&] { GetGlyphOutline(glyph, *style, path); }), kFailOutOfMemory);
        EXPECT_TRUE(path.calls.empty());
    }
    Traced again = TraceCharacter('o', *style);
    EXPECT_EQ(again.path.Count('M'), 2);
}

}  // namespace
