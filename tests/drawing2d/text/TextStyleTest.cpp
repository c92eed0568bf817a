/*
 * Checks single text styles: their defaults, the choice of the nearest variant, what copying
 * carries along, and how a glyph record gets its outline. Style flags 0 to 3 double as bit numbers
 * in the mask of available variants, which ties AddVariant, HasVariant and FindStyleVariant
 * together. Where font services matter, the moment the fake is constructed counts: the same kind
 * of call gives nothing before it and an answer after it.
 */
#include <gtest/gtest.h>

#include "tests/support/drawing2d/FontTestSupport.h"

namespace {

using test_support::FakeFontServices;

// Bit n stands for style flags n: 1 is bold, 2 is italic and 3 is both, so the faces 0 and 2 give
// the mask 0x5.
constexpr int32_t kRegular = 1 << 0, kBold = 1 << 1, kItalic = 1 << 2, kBoldItalic = 1 << 3;

// Counts its living instances through the caller's integer, which must outlive the font. The count
// shows when a style has destroyed the font it held.
class CountedFont : public TRealizedFont {
public:
    explicit CountedFont(int* alive) : alive_(alive) { ++*alive_; }
    ~CountedFont() override { --*alive_; }

private:
    int* alive_;
};

TEST(TextStyle, StartsWithItsDefaults) {
    TTextStyle style;
    EXPECT_EQ(style.GetFontName().GetByteLength(), 0);
    EXPECT_EQ(style.GetTechnology(), -1);
    // These are 16.16 fixed-point values: 0x480000 is 72, 0x13333 is about 1.2 and 0x10000 is 1.
    EXPECT_EQ(style.size.raw, 0x480000);
    EXPECT_EQ(style.leading.raw, 0x13333);
    EXPECT_EQ(style.layoutScale.raw, 0x10000);
    // The same bits as the 16-bit 0x8000 widened with its sign; both fields start at -32768, which
    // is no valid style.
    EXPECT_EQ(style.GetAvailableVariants(), static_cast<int32_t>(0xFFFF8000u));
    EXPECT_EQ(style.GetStyleFlags(), static_cast<int16_t>(0x8000));
    TTextBox box;
    EXPECT_EQ(box.scale.raw, 0x10000);
}

// One row: the mask of faces the family has, the style asked for, and the style FindStyleVariant
// must return.
struct VariantCase {
    int32_t faces;
    int16_t wanted;
    int16_t chosen;
};

// Italic goes before bold, and a wanted style with neither available falls back to
// regular, or stays as it was when there is no regular face either.
TEST(TextStyle, FindStyleVariantFallsBackInOrder) {
    // With regular and italic faces, a wanted 3 gives 2. With only bold, a wanted 2 finds neither
    // italic nor regular, so the style stays at 5; a bold italic face does not help there either.
    const VariantCase cases[] = {
        {kRegular | kItalic, 3, 2},
        {kRegular | kItalic, 1, 0},
        {kRegular | kBold, 3, 1},
        {kRegular, 3, 0},
        {kBold, 2, 5},
        {kBold | kBoldItalic, 2, 5},
        {kBoldItalic, 3, 3},
        {kBold, 3, 1},
        {kRegular, static_cast<int16_t>(0x8000), 0},
    };
    for (const VariantCase& c : cases) {
        TTextStyle style;
        for (int16_t v = 0; v < 4; ++v)
            if (c.faces & (1 << v)) style.AddVariant(v);
        // 5 is outside the styles 0 to 3, so a result of 5 can only mean that the old flags were
        // kept.
        style.SetStyleFlagsExact(5);
        EXPECT_EQ(style.FindStyleVariant(c.wanted), c.chosen)
            << "faces " << c.faces << " wanted " << c.wanted;
    }
}

// The faces of a TrueType family are asked for once, on first need; other technologies
// keep what they recorded, and without services nothing is known.
TEST(TextStyle, VariantsAreLearntOnceAndOnlyForTrueType) {
    // Asked before the fake services are constructed; moving this below them would no longer test
    // the case without services.
    TTextStyle orphan;
    orphan.SetTechnology(TTextStyle::kTrueType);
    EXPECT_FALSE(orphan.HasVariant(0));

    FakeFontServices services;
    services.families = {{"Alpha", TTextStyle::kTrueType, kRegular | kBold}};
    TTextStyle style;
    style.SetFontName(RString63("Alpha"));
    style.SetTechnology(TTextStyle::kTrueType);
    EXPECT_TRUE(style.HasVariant(1));
    EXPECT_FALSE(style.HasVariant(2));
    // Negative flags are no bit number, so they are refused instead of being used as a shift
    // count.
    EXPECT_FALSE(style.HasVariant(-1));
    EXPECT_FALSE(style.HasVariant(static_cast<int16_t>(0x8000)));
    EXPECT_EQ(style.GetAvailableVariants(), kRegular | kBold);
    EXPECT_EQ(services.variantEnumerations, 1);

    TTextStyle type1;
    type1.SetFontName(RString63("Alpha"));
    type1.SetTechnology(TTextStyle::kTypeManager);
    // The services do list Alpha with a regular face, but this style recorded none and does not
    // ask, so the count of enumerations stays at 1.
    EXPECT_FALSE(type1.HasVariant(0));
    EXPECT_EQ(services.variantEnumerations, 1);
}

TEST(TextStyle, CopiesLeaveTheRealisedFontBehind) {
    int alive = 0;
    TTextStyle source;
    source.SetFontName(RString63("Alpha"));
    source.SetFontNumber(4);
    source.SetTechnology(TTextStyle::kTypeManager);
    source.AddVariant(0);
    source.AddVariant(2);
    // Style 3 is set although only 0 and 2 are recorded. CopyFrom keeps the 3 as it is, while
    // CopyFontTo searches for the nearest variant and arrives at 2.
    source.SetStyleFlagsExact(3);
    source.size = 0x120000;
    source.kerning = 0x8000;
    source.SetRealizedFont(new CountedFont(&alive));

    TTextStyle copy;
    // Two fonts are alive now. CopyFrom destroys this one and does not share the source's, which
    // leaves one.
    copy.SetRealizedFont(new CountedFont(&alive));
    copy.CopyFrom(source);
    EXPECT_EQ(alive, 1);  // the copy's own font no longer matches and is gone
    EXPECT_EQ(copy.GetRealizedFont(), nullptr);
    EXPECT_STREQ(copy.GetFontName().GetBuffer(), "Alpha");
    EXPECT_EQ(copy.GetFontNumber(), 4);
    EXPECT_EQ(copy.GetStyleFlags(), 3);
    EXPECT_EQ(copy.size.raw, 0x120000);
    EXPECT_EQ(copy.kerning.raw, 0x8000);

    // The font moves with its nearest variant; size and spacings stay.
    TTextStyle target;
    target.size = 0x240000;
    source.CopyFontTo(target);
    EXPECT_STREQ(target.GetFontName().GetBuffer(), "Alpha");
    EXPECT_EQ(target.GetTechnology(), TTextStyle::kTypeManager);
    EXPECT_EQ(target.GetStyleFlags(), 2);
    EXPECT_EQ(target.size.raw, 0x240000);
    EXPECT_EQ(target.kerning.raw, 0);

    // A realised font belongs to the style it was made for, so changing the flags destroys it.
    source.SetStyleFlags(0);
    EXPECT_EQ(alive, 0);
}

TEST(TextStyle, NamesLongerThanTheirFieldRaise) {
    TTextStyle style;
    CatchFrame frame;
    try {
        // RString255 has room for the 64 characters; the failure comes from the narrower name
        // field of the style.
        style.SetFontName(RString255(std::string(64, 'x').c_str()));
        ADD_FAILURE() << "no failure";
    } catch (const FailureException& failure) {
        EXPECT_EQ(failure.code, kFailStringTooLong);
    }
}

// Keeps the raw x of each MoveTo and the number of closings, enough to tell whether an outline
// arrived and for which character.
class RecordingPath : public TPathCallbacks {
public:
    void MoveTo(const FixedVector2& point, int16_t) override { moves.push_back(point.x.raw); }
    void LineTo(const FixedVector2&) override {}
    void QuadraticTo(const FixedVector2&, const FixedVector2&) override {}
    void CubicTo(const FixedVector2&, const FixedVector2&, const FixedVector2&) override {}
    void ClosePath() override { ++closes; }
    std::vector<int32_t> moves;
    int closes = 0;
};

TEST(GlyphRecord, OutlinesComeFromTheServicesOrNowhere) {
    TGlyphRecord glyph;
    glyph.characterCode = 'A';
    TTextStyle style;
    RecordingPath path;
    EXPECT_EQ(glyph.GetOutline(style, path).x.raw, 0);
    EXPECT_TRUE(path.moves.empty());

    FakeFontServices services;
    EXPECT_EQ(glyph.GetOutline(style, path).x.raw, 0x10000);
    // The fake uses the character code as the x of its starting point, so finding 'A' here shows
    // that the record's code reached the services.
    EXPECT_EQ(path.moves, std::vector<int32_t>{'A'});
    EXPECT_EQ(path.closes, 1);
}

}  // namespace
