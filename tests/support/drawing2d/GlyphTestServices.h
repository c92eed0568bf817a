#pragma once
#include "tests/support/drawing2d/FontTestSupport.h"

namespace test_support {

// Font services whose glyphs are squares of side 8 from the pen, advancing by 10; an 'O'
// has a second, inner square (two contours). The families are Alpha (all four variants)
// and Beta (regular and bold).
class SquareGlyphServices : public FakeFontServices {
public:
    static constexpr int32_t kOne = 0x10000;

    SquareGlyphServices() {
        families = {{"Alpha", TTextStyle::kTrueType, 0xF}, {"Beta", TTextStyle::kTrueType, 0x3}};
    }

    FixedVector2 TraceGlyphOutline(const TGlyphRecord& glyph, const TTextStyle&,
                                   TPathCallbacks& path) override {
        ++traced;
        Square(path, 0, 8);
        if (glyph.characterCode == 'O') Square(path, 2, 6);
        return FixedVector2{10 * kOne, 0};
    }

    int traced = 0;

private:
    static void Square(TPathCallbacks& path, int32_t low, int32_t high) {
        path.MoveTo(FixedVector2{low * kOne, low * kOne}, 0);
        path.LineTo(FixedVector2{high * kOne, low * kOne});
        path.LineTo(FixedVector2{high * kOne, high * kOne});
        path.LineTo(FixedVector2{low * kOne, high * kOne});
        path.LineTo(FixedVector2{low * kOne, low * kOne});
        path.ClosePath();
    }
};

}  // namespace test_support
