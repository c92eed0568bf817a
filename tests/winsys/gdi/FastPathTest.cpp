/*
 * Carries out the same random operations twice and compares the stored bytes: FillSpan and
 * StretchPixels draw on one surface, FillSpanPixels and StretchEachPixel on its twin. The fixture
 * creates both in one format with equal pixels, and each round gives them equal clips. Pixels are
 * not reset between rounds, so a difference can make later rounds fail too; the first failing
 * round is the one to look at.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "winsys/gdi/Blit.h"
#include "winsys/gdi/SystemPalette.h"

// Solid fills and same-format copies write whole rows; they must leave exactly the pixels
// that the pixel-by-pixel path leaves, at every depth, under clip regions of many parts.

namespace {

// 45 pixels do not fill whole bytes at low depths: at 1 bit a row ends 5 bits into its sixth byte,
// at 4 bits in the middle of its 23rd.
constexpr int kWidth = 45;
constexpr int kHeight = 23;

struct Format {
    const char* name;
    int bitsPerPixel;  // 0: a bitmap compatible with the 8-bit palette screen
    bool topDown;
};

// Both row orders occur among the depths; topDown has no effect on the palette screen.
const Format kFormats[] = {{"1 bit", 1, false},         {"4 bits", 4, true},
                           {"8 bits", 8, false},        {"16 bits", 16, true},
                           {"24 bits", 24, false},      {"32 bits", 32, true},
                           {"palette screen", 0, false}};

void PrintTo(const Format& format, std::ostream* out) {
    *out << format.name;
}

// Owns a memory DC with a bitmap of one format selected into it, and gives the tests the bitmap's
// pixel map and raw storage.
class Surface {
public:
    Surface(const Format& format, const std::vector<RGBQUAD>& table) {
        dc_ = CreateCompatibleDC(nullptr);
        if (format.bitsPerPixel == 0) {
            bitmap_ = CreateCompatibleBitmap(dc_, kWidth, kHeight);
        } else {
            // The colour table follows the header directly, 4 bytes an entry. biClrUsed stays 0,
            // which stands for a full table, so at 1, 4 or 8 bits the caller has to pass 2, 16 or
            // 256 entries.
            std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 4 * table.size());
            BITMAPINFOHEADER header{};
            header.biSize = sizeof header;
            header.biWidth = kWidth;
            header.biHeight = format.topDown ? -kHeight : kHeight;
            header.biPlanes = 1;
            header.biBitCount = static_cast<WORD>(format.bitsPerPixel);
            std::memcpy(info.data(), &header, sizeof header);
            if (!table.empty())
                std::memcpy(info.data() + sizeof header, table.data(), 4 * table.size());
            void* bits = nullptr;
            bitmap_ = CreateDIBSection(dc_, reinterpret_cast<BITMAPINFO*>(info.data()),
                                       DIB_RGB_COLORS, &bits, nullptr, 0);
        }
        previous_ = SelectObject(dc_, bitmap_);
    }
    ~Surface() {
        // The bitmap leaves the DC first, since a bitmap should not be deleted while it is
        // selected.
        SelectObject(dc_, previous_);
        DeleteDC(dc_);
        DeleteObject(bitmap_);
    }
    HDC dc() const { return dc_; }
    const PixelMap& Map() const { return FindBitmap(bitmap_)->pixels.map; }
    const std::vector<uint8_t>& Bytes() const { return FindBitmap(bitmap_)->pixels.storage; }
    // Every pixel a random value the map can hold.
    void Randomize(std::mt19937& random) {
        const PixelMap& map = Map();
        std::uniform_int_distribution<uint32_t> value(0, map.ValueMask());
        for (int y = 0; y < kHeight; y++) {
            for (int x = 0; x < kWidth; x++) map.Write(x, y, value(random));
        }
    }

private:
    HDC dc_;
    HBITMAP bitmap_;
    HBITMAP previous_;
};

class FastPaths : public ::testing::TestWithParam<Format> {
protected:
    // The mode comes first, as the palette screen surface takes its format from it. Both surfaces
    // share one table, at 4 bits for example with 1 << 4 = 16 entries. The second gets its pixels
    // by copying, since another Randomize would draw other values.
    void SetUp() override {
        SetScreenMode(8);
        size_t entries = GetParam().bitsPerPixel == 0 || GetParam().bitsPerPixel > 8
                             ? 0
                             : size_t{1} << GetParam().bitsPerPixel;
        std::uniform_int_distribution<int> byte(0, 255);
        for (size_t i = 0; i < entries; i++)
            table_.push_back(
                RGBQUAD{BYTE(byte(random_)), BYTE(byte(random_)), BYTE(byte(random_)), 0});
        fast_ = std::make_unique<Surface>(GetParam(), table_);
        general_ = std::make_unique<Surface>(GetParam(), table_);
        fast_->Randomize(random_);
        CopySurface(*fast_, *general_);
    }
    void TearDown() override { SetScreenMode(32); }

    static void CopySurface(const Surface& from, const Surface& to) {
        for (int y = 0; y < kHeight; y++) {
            for (int x = 0; x < kWidth; x++) to.Map().Write(x, y, from.Map().Read(x, y));
        }
    }
    // Sides may lie up to margin pixels outside the surface, and two equal sides give an empty
    // rectangle, so these edge cases turn up too.
    RECT RandomRect(int margin) {
        std::uniform_int_distribution<int> x(-margin, kWidth + margin),
            y(-margin, kHeight + margin);
        RECT r{x(random_), y(random_), x(random_), y(random_)};
        if (r.left > r.right) std::swap(r.left, r.right);
        if (r.top > r.bottom) std::swap(r.top, r.bottom);
        return r;
    }
    // The same clip of several random parts on both surfaces.
    void ClipBoth() {
        HRGN clip = CreateRectRgn(0, 0, 0, 0);
        for (int i = 0; i < 5; i++) {
            RECT r = RandomRect(4);
            HRGN part = CreateRectRgn(r.left, r.top, r.right, r.bottom);
            // The fourth part is cut out of the first three, and the fifth is added after that.
            CombineRgn(clip, clip, part, i == 3 ? RGN_DIFF : RGN_OR);
            DeleteObject(part);
        }
        SelectClipRgn(fast_->dc(), clip);
        SelectClipRgn(general_->dc(), clip);
        DeleteObject(clip);
    }
    void ExpectSamePixels(const std::string& what) {
        // ASSERT_EQ leaves just this helper, so the test goes on with its next round.
        ASSERT_EQ(fast_->Bytes(), general_->Bytes()) << GetParam().name << ": " << what;
    }

    std::mt19937 random_{7};
    std::vector<RGBQUAD> table_;
    std::unique_ptr<Surface> fast_, general_;
};

TEST_P(FastPaths, SolidFillsMatchThePixelPath) {
    const uint8_t rops[] = {Rop3Index(PATCOPY), Rop3Index(BLACKNESS), Rop3Index(WHITENESS),
                            Rop3Index(0x000F0001)};
    for (int round = 0; round < 12; round++) {
        ClipBoth();
        // Made anew in each round, after ClipBoth has put the new clip into the DCs.
        DrawTarget fast(fast_->dc()), general(general_->dc());
        std::uniform_int_distribution<uint32_t> value(0, fast.Map().ValueMask());
        Paint paint = Paint::Solid(value(random_));
        uint8_t rop = rops[round % 4];
        RECT r = RandomRect(6);
        for (int32_t y = r.top; y < r.bottom; y++) {
            FillSpan(fast, y, r.left, r.right, paint, rop);
            FillSpanPixels(general, y, r.left, r.right, paint, rop);
        }
        ExpectSamePixels("fill round " + std::to_string(round));
    }
}

TEST_P(FastPaths, SourceCopiesMatchThePixelPath) {
    Surface source(GetParam(), table_);
    source.Randomize(random_);
    for (int round = 0; round < 16; round++) {
        ClipBoth();
        DrawTarget fast(fast_->dc()), general(general_->dc()), from(source.dc());
        // Odd rounds copy within the surface itself, overlapping in every direction.
        bool within = round % 2 == 1;
        // In odd rounds each surface reads its own map; the two are equal before the copy, so they
        // must be equal after it.
        BlitSource fastSource{within ? &fast.Map() : &from.Map(), {0, 0}, 0};
        BlitSource generalSource{within ? &general.Map() : &from.Map(), {0, 0}, 0};
        RECT to = RandomRect(6);
        std::uniform_int_distribution<int> offset(-8, 8);
        // The source lies at most 8 pixels from the target in each direction, so the areas often
        // overlap, and it may start outside the surface. Equal width and height on both sides keep
        // the copy unscaled.
        int32_t sx = to.left + offset(random_), sy = to.top + offset(random_);
        int32_t w = to.right - to.left, h = to.bottom - to.top;
        StretchPixels(fast, to.left, to.top, w, h, fastSource, sx, sy, w, h, SRCCOPY);
        StretchEachPixel(general, to.left, to.top, w, h, generalSource, sx, sy, w, h, SRCCOPY);
        ExpectSamePixels("copy round " + std::to_string(round));
    }
}

// Test names may not contain spaces, so "1 bit" becomes 1_bit.
INSTANTIATE_TEST_SUITE_P(Depths, FastPaths, ::testing::ValuesIn(kFormats), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name) c = c == ' ' ? '_' : c;
    return name;
});

}  // namespace
