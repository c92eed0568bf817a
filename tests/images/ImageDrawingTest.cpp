/*
 * Draws tiled images onto ports in memory and checks what arrives there, pixel by pixel or tile by
 * tile. The scaling tests paint a known pattern, copy it at each power of two and compare the port
 * with a simple reference scaler. Others replace the port, to record the bitmaps handed to it or
 * to fail midway, or set drawing options such as masks, channels and changed tiles only. Ports
 * start out white, so a white pixel means that nothing was drawn there; patterns probed in this
 * way must avoid white. PNG files of some results are kept for looking at and are not compared
 * with anything.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "foundation/geometry/RectRegion.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/threads/CoThreads.h"
#include "images/ImageDrawing.h"
#include "tests/support/foundation/FailureTestHelpers.h"
#include "tests/support/images/PixelTestSupport.h"
#include "winsys/gdi/PngWriter.h"

namespace {

using ColorAt = std::function<uint32_t(int32_t x, int32_t y)>;

// Neighbouring blocks get different colours: block (1, 0) is 0x25000B and block (1, 1) is
// 0x253B16. As 37 and 59 are odd, red and green repeat only after 256 blocks, so no two blocks
// within 256 x 256 share a colour.
uint32_t BlockColor(int32_t bx, int32_t by) {
    return uint32_t(bx * 37 & 0xFF) << 16 | uint32_t(by * 59 & 0xFF) << 8 |
           uint32_t((bx + by) * 11 & 0xFF);
}

uint32_t PortColor(const TargetPort& port, int32_t x, int32_t y) {
    // A COLORREF keeps red in its lowest byte, so the channels are put back into 0xRRGGBB order
    // before they are compared with the patterns.
    const COLORREF c = port.Pixel(x, y);
    return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
}

// The plain scaler the drawings are held against: each destination pixel takes the
// source pixel its power-of-two scale lands on.
uint32_t ReferencePixel(const ColorAt& source, int32_t power, int32_t x, int32_t y) {
    // At power 3 destination column 17 takes source column 17 >> 3 = 2. At power -2 column 3 takes
    // column 12, the first one of its block of four.
    return power >= 0 ? source(x >> power, y >> power) : source(x << -power, y << -power);
}

class ImageDrawingTest : public ImageTest {
protected:
    // At 32 bits the default of 16384 bytes makes tiles of 64 x 64 pixels, a size several tests
    // below rely on.
    TImage* PaintedImage(int32_t width, int32_t height, const ColorAt& color,
                         int32_t tileBytes = 16384) {
        TImage* image = NewImage(width, height, 32, 1, tileBytes);
        for (int32_t y = 0; y < height; ++y) {
            // The cursor has stepped past the end of the row above, so each row sets it anew.
            image->MoveCursor(0, y);
            for (int32_t x = 0; x < width; ++x) {
                image->WritePixel32(color(x, y));
                image->StepCursorRight(true);
            }
        }
        return image;
    }

    // Keeps what the port shows, in a folder of this process's own.
    static void WritePng(const TargetPort& port, const std::string& name) {
        const std::string folder =
            ::testing::TempDir() + "/velmora-images-" + std::to_string(getpid());
        // The result is not looked at, since the folder is already there from the second picture
        // on. If it really cannot be made, writing the PNG reports it.
        mkdir(folder.c_str(), 0700);
        const std::string path = folder + "/" + name + ".png";
        EXPECT_TRUE(WriteDCPng(path.c_str(), port.dc)) << path;
    }
};

TEST(ScalePowerTest, PowersOfTwoFromTheRoundedRatio) {
    struct Case {
        int32_t sw, sh, dw, dh, power;
    };
    // The entries agree with rounding the ratio, going up to the next power of two and stopping at
    // 6. 200 to 60 is 3.3, rounded 3, which goes up to 4 and gives -2; 10 to 45 gives 5, then 8
    // and so 3. If the two directions differ, 64 x 64 to 17 x 63 follows the stronger reduction,
    // and a mix of enlarging and reducing stays at 0.
    const Case cases[] = {
        {200, 100, 100, 50, -1}, {200, 100, 120, 60, -1}, {200, 100, 60, 30, -2},
        {100, 100, 300, 50, 0},  {100, 100, 100, 100, 0}, {10, 10, 20, 20, 1},
        {10, 10, 35, 35, 2},     {10, 10, 45, 45, 3},     {256, 256, 4, 4, -6},
        {256, 256, 8, 8, -5},    {1, 1, 32, 32, 5},       {1, 1, 33, 33, 6},
        {1, 1, 1000, 1000, 6},   {1000, 1000, 1, 1, -6},  {64, 64, 17, 63, -2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScalePower(c.sw, c.sh, c.dw, c.dh), c.power)
            << c.sw << "x" << c.sh << " to " << c.dw << "x" << c.dh;
    }
}

TEST_F(ImageDrawingTest, EveryPowerMatchesTheReferenceScaler) {
    // Reductions of a 256 x 256 image whose blocks match the scale, and enlargements of
    // an 8 x 8 image of distinct pixels.
    for (int32_t power = -6; power <= 6; ++power) {
        const int32_t size = power < 0 ? 256 : 8;
        // All source pixels that fall on one destination pixel have the same colour, so the result
        // does not depend on which of them is taken. At power -6 the blocks are 64 wide and the
        // drawing is 4 x 4.
        const int32_t block = power < 0 ? 1 << -power : 1;
        const ColorAt source = [&](int32_t x, int32_t y) {
            return BlockColor(x / block, y / block);
        };
        TImage* image = PaintedImage(size, size, source);
        const int32_t drawn = power >= 0 ? size << power : size >> -power;
        // The drawing sits 2 pixels inside the port, which leaves a white margin where drawing too
        // far would show.
        TargetPort port(drawn + 4, drawn + 4);
        const ShortRect from = {0, 0, int16_t(size), int16_t(size)};
        CopyImageRect(*image, &port, from, {2, 2, int16_t(2 + drawn), int16_t(2 + drawn)}, 0,
                      false);
        WritePng(port, "power" + std::to_string(power));
        int32_t wrong = 0;
        for (int32_t y = 0; y < drawn; ++y) {
            for (int32_t x = 0; x < drawn; ++x) {
                // Mismatches are summed so that one expectation covers a power; at power 6 there
                // are 512 x 512 pixels to compare.
                wrong += PortColor(port, x + 2, y + 2) != ReferencePixel(source, power, x, y);
            }
        }
        EXPECT_EQ(wrong, 0) << "power " << power;
        // These two pixels touch the drawing at its upper left and lower right corners from
        // outside.
        EXPECT_EQ(PortColor(port, 1, 1), 0xFFFFFFu) << "power " << power;
        EXPECT_EQ(PortColor(port, drawn + 2, drawn + 2), 0xFFFFFFu) << "power " << power;
    }
}

// Pixel values of an image of the depth: the colour index, the 5-5-5 pixel in the upper
// half, or 0x00RRGGBB.
uint32_t DepthValue(int16_t depth, int32_t bx, int32_t by) {
    // For block (1, 0) this is 0x25000B ^ 5 = 0x25000E. Depth 4 keeps the index 14, depth 16 gives
    // 0x000E0000, and depth 32 keeps the whole value.
    const uint32_t mixed = BlockColor(bx, by) ^ uint32_t(bx * 5 + by * 3);
    if (depth <= 8) return mixed & ((1u << depth) - 1);
    if (depth == 16) return (mixed & 0x7FFF) << 16;
    return mixed;
}

void WriteValue(TImage& image, uint32_t value) {
    const int16_t depth = image.GetDepth();
    // Below 8 bits the index goes into the upper bits of the byte: at depth 4 the index 14 is
    // written as 0xE0.
    if (depth < 8) return image.WritePixel8(uint8_t(value << (8 - depth)));
    if (depth == 8) return image.WritePixel8(uint8_t(value));
    if (depth == 16) {
        // The 16-bit pixel is held in the upper half of the value and is written as two bytes in
        // the machine's own order.
        const uint16_t sample = uint16_t(value >> 16);
        uint8_t bytes[2];
        std::memcpy(bytes, &sample, 2);
        return image.WritePixel(bytes);
    }
    image.WritePixel32(value);
}

TEST_F(ImageDrawingTest, EveryDepthMatchesTheReferenceScalerThroughItsColours) {
    // The reference takes each pixel's colour from the image itself, so tables and the
    // 5-5-5 widening are held against the image's own reading of its pixels.
    for (int16_t depth : {1, 2, 4, 8, 16, 32}) {
        for (int32_t power : {-2, 0, 3, 5, 6}) {
            const int32_t size = power < 0 ? 64 : 8;
            const int32_t block = power < 0 ? 1 << -power : 1;
            // Tiles of at least 64 x 64, so that reductions meet no tile edge mid-block.
            TImage* image = NewImage(size, size, depth, 1, std::max(4096, 512 * depth));
            for (int32_t y = 0; y < size; ++y) {
                image->MoveCursor(0, y);
                for (int32_t x = 0; x < size; ++x) {
                    WriteValue(*image, DepthValue(depth, x / block, y / block));
                    image->StepCursorRight(true);
                }
            }
            const ColorAt source = [&](int32_t x, int32_t y) {
                // The image answers with 16 bits per channel and the port holds 8, so only the
                // upper byte of each channel counts.
                const RGB16 c = image->PixelToRGB(DepthValue(depth, x / block, y / block));
                return uint32_t(c.red >> 8) << 16 | uint32_t(c.green >> 8) << 8 | (c.blue >> 8);
            };
            const int32_t drawn = power >= 0 ? size << power : size >> -power;
            TargetPort port(drawn + 2, drawn + 2);
            // With a margin of 1 the drawing covers 1 to drawn, so (side, side) is the first pixel
            // past its lower right corner.
            const int16_t side = int16_t(1 + drawn);
            CopyImageRect(*image, &port, {0, 0, int16_t(size), int16_t(size)}, {1, 1, side, side},
                          0, false);
            if (power == 3) WritePng(port, "depth" + std::to_string(depth));
            int32_t wrong = 0;
            for (int32_t y = 0; y < drawn; ++y) {
                for (int32_t x = 0; x < drawn; ++x) {
                    wrong += PortColor(port, x + 1, y + 1) != ReferencePixel(source, power, x, y);
                }
            }
            EXPECT_EQ(wrong, 0) << "depth " << depth << " power " << power;
            EXPECT_EQ(PortColor(port, side, side), 0xFFFFFFu) << depth << " " << power;
        }
    }
}

// Records the bitmaps drawn into it, drawing nothing.
class RecordingPort : public TargetPort {
public:
    // The port can stay tiny although the destinations reach 6400 pixels, because the override
    // paints nothing.
    RecordingPort() : TargetPort(4, 4) {}
    void DrawBitmap(ROffscreenBitmap*, const ShortRect& source, const ShortRect& destination,
                    int32_t) override {
        drawn.emplace_back(source, destination);
    }
    std::vector<std::pair<ShortRect, ShortRect>> drawn;
};

TEST_F(ImageDrawingTest, TheLargestEnlargementsReachThePortScaled) {
    // 2 x 2 tiles of 64 x 64 at 32 and 64 times, each handed over at its own scale.
    TImage* image = PaintedImage(100, 100, [](int32_t, int32_t) { return 0u; });
    for (int32_t power : {5, 6}) {
        RecordingPort port;
        // 100 << 6 is 6400, which still fits the 16-bit coordinates.
        const int16_t side = int16_t(100 << power);
        CopyImageRect(*image, &port, {0, 0, 100, 100}, {0, 0, side, side}, 0, false);
        // The entries are indexed below, so a wrong count has to end the test here.
        ASSERT_EQ(port.drawn.size(), 4u) << power;
        EXPECT_EQ(port.drawn[0].first, (ShortRect{0, 0, 64, 64})) << power;
        EXPECT_EQ(port.drawn[0].second,
                  (ShortRect{0, 0, int16_t(64 << power), int16_t(64 << power)}));
        // The last tile holds only 100 - 64 = 36 pixels each way. The source counts from the
        // tile's own corner, whereas the destination counts from that of the whole drawing, 2048
        // at power 5.
        EXPECT_EQ(port.drawn[3].first, (ShortRect{0, 0, 36, 36})) << power;
        EXPECT_EQ(port.drawn[3].second,
                  (ShortRect{int16_t(64 << power), int16_t(64 << power), side, side}));
    }
}

// Paints a square in the middle of every rectangle it is asked to draw.
class SquareProvider : public TImageContentProvider {
public:
    void BeforeDraw(const ShortRect& rect, RGDPort*) override { before.push_back(rect); }
    void DrawContent(const ShortRect& rect, RGDPort* port) override {
        port->SetPen(RGDPort::kPenCopy, RGDPort::kPenSolid, 1, 0xFFFF, 0, 0);
        // Rectangles are given as top, left, bottom, right. For the tile at (64, 64) the square
        // covers 74 to 83 in both directions.
        port->PaintRect({int16_t(rect.top + 10), int16_t(rect.left + 10), int16_t(rect.top + 20),
                         int16_t(rect.left + 20)});
    }
    std::vector<ShortRect> before;
};

TEST_F(ImageDrawingTest, ContentProvidersDrawNewTilesThroughTheImagePort) {
    TImage* image = NewImage(128, 128, 32, 1, 16384);
    SquareProvider provider;
    image->SetContentProvider(&provider);
    TargetPort port(128, 128);
    CopyImageRect(*image, &port, {0, 0, 128, 128}, {0, 0, 128, 128}, 0, false);
    ASSERT_EQ(provider.before.size(), 1u);
    EXPECT_EQ(provider.before[0], (ShortRect{0, 0, 128, 128}));
    // The tiles never held data: the provider drew over white, nothing else was drawn.
    EXPECT_EQ(PortColor(port, 80, 80), 0xFFFFFFu);
    // A tile filled as new holds the provider's square, in its own part only.
    image->MoveCursorForRead(64 + 15, 64 + 15);
    EXPECT_EQ(image->ReadPixel32(), 0xFF0000u);
    image->MoveCursorForRead(64 + 5, 64 + 5);
    EXPECT_EQ(image->ReadPixel32(), image->GetFillValue());
    // The tile has data by now, so the same copy that left this place white before brings out the
    // red square.
    CopyImageRect(*image, &port, {0, 0, 128, 128}, {0, 0, 128, 128}, 0, false);
    EXPECT_EQ(PortColor(port, 64 + 15, 64 + 15), 0xFF0000u);
}

// A 128 x 128 image of four 64 x 64 tiles drawn at its own size.
class TileDrawingTest : public ImageDrawingTest {
protected:
    void SetUp() override {
        ImageDrawingTest::SetUp();
        image =
            PaintedImage(128, 128, [](int32_t x, int32_t y) { return BlockColor(x / 64, y / 64); });
    }
    void Draw(TargetPort& port, const ImageDrawOptions& options) {
        // Source and destination are the same rectangle, so the tiles appear unscaled at their own
        // places.
        CopyImageRectWithOptions(*image, &port, kAll, kAll, options);
    }
    // Wipes an earlier drawing, so that whatever shows afterwards comes from the next one.
    static void Whiten(TargetPort& port) {
        RECT all{0, 0, 128, 128};
        FillRect(port.dc, &all, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    // Which of the four tiles show on the port, as a string of 0 and 1, row by row.
    static std::string Shown(const TargetPort& port) {
        std::string shown;
        for (int32_t row = 0; row < 2; ++row) {
            for (int32_t column = 0; column < 2; ++column) {
                // One pixel stands for its tile, 10 in from the tile's corner. None of the four
                // block colours is white, so black tile (0, 0) counts as shown too.
                shown += PortColor(port, 64 * column + 10, 64 * row + 10) == 0xFFFFFFu ? '0' : '1';
            }
        }
        return shown;
    }

    static constexpr ShortRect kAll = {0, 0, 128, 128};
    TImage* image = nullptr;
};

TEST_F(TileDrawingTest, OnlyChangedTilesAreRedrawn) {
    TargetPort port(128, 128);
    // This drawing also clears the flags set by painting the image; otherwise the restricted one
    // below would redraw all four tiles.
    Draw(port, {});
    EXPECT_EQ(Shown(port), "1111");
    Whiten(port);
    // (100, 100) lies in the lower right tile, the last digit of the string.
    image->MoveCursor(100, 100);
    image->WritePixel32(0x123456);
    ImageDrawOptions options;
    options.onlyChanged = true;
    Draw(port, options);
    WritePng(port, "only-changed");
    EXPECT_EQ(Shown(port), "0001");
    EXPECT_EQ(PortColor(port, 100, 100), 0x123456u);
    // Drawing cleared the tile's flag: nothing is changed now.
    Whiten(port);
    Draw(port, options);
    EXPECT_EQ(Shown(port), "0000");
}

TEST_F(TileDrawingTest, MasksSkipDestinationsOutsideThem) {
    TargetPort port(128, 128);
    RectRegion mask;
    // Rows 70 to 80 and columns 10 to 20 touch only the lower left tile, and they contain (10,
    // 74), the pixel that Shown reads for it. A mask moved elsewhere has to keep covering such a
    // pixel.
    mask.SetRect({70, 10, 80, 20});
    ImageDrawOptions options;
    options.maskRegion = &mask;
    Draw(port, options);
    WritePng(port, "mask");
    EXPECT_EQ(Shown(port), "0010");
}

TEST_F(TileDrawingTest, TilesWithoutDataShowTheBackground) {
    // The tile is named by column first: (1, 0) is the upper right one, where (100, 10) lies.
    image->FindTile(1, 0)->Discard();
    image->SetBackgroundColor({0x2000, 0x4000, 0x8000});
    TargetPort port(128, 128);
    Draw(port, {});
    EXPECT_EQ(PortColor(port, 100, 10), 0x204080u);
    EXPECT_EQ(PortColor(port, 10, 10), BlockColor(0, 0));
}

// A port whose drawing of bitmaps fails from the given call on.
class FailingPort : public TargetPort {
public:
    FailingPort(int32_t width, int32_t height, int32_t failingCall)
        : TargetPort(width, height), failingCall_(failingCall) {}
    void DrawBitmap(ROffscreenBitmap* bitmap, const ShortRect& source, const ShortRect& destination,
                    int32_t mode) override {
        // Calls count from 1, so a failing call of 2 lets exactly one bitmap through before the
        // failure is raised.
        if (++calls_ >= failingCall_) RaiseFailure(kFailOutOfMemory);
        TargetPort::DrawBitmap(bitmap, source, destination, mode);
    }

private:
    int32_t failingCall_;
    int32_t calls_ = 0;
};

TEST_F(TileDrawingTest, AFailureEndsTheDrawingWithTheBoundsRestored) {
    const ShortRect bounds = image->GetBounds();
    FailingPort port(128, 128, 2);
    EXPECT_EQ(RaisedCode([&] { Draw(port, {}); }), kFailOutOfMemory);
    // Besides the failure reaching the caller, the image has to be usable again: its bounds are as
    // before and it is not marked busy, a mark that would keep later drawings waiting.
    EXPECT_EQ(image->GetBounds(), bounds);
    EXPECT_FALSE(image->IsDrawingBusy());
    EXPECT_EQ(Shown(port), "1000");
}

TEST_F(ImageDrawingTest, ChannelsAndPlanesDrawAsGray) {
    TImage* image = PaintedImage(40, 40, [](int32_t, int32_t) { return 0xC08040u; });
    // The red, green and blue bytes of 0xC08040, each repeated in all three channels, in the order
    // of channel numbers 1 to 3.
    const uint32_t grays[] = {0xC0C0C0, 0x808080, 0x404040};
    for (int16_t channel = 1; channel <= 3; ++channel) {
        TargetPort port(40, 40);
        ImageDrawOptions options;
        options.channel = channel;
        CopyImageRectWithOptions(*image, &port, {0, 0, 40, 40}, {0, 0, 40, 40}, options);
        EXPECT_EQ(PortColor(port, 39, 20), grays[channel - 1]) << channel;
    }
    auto* planar = new TImage;
    planar->SetupFrom(NewCache(4096), 40, 40, 16, 16, kWhiteRGB16, 32, 6);
    TestBuffer plane(8, 1, 40, 40, 1, 0x33);
    planar->WriteRect({0, 0, 40, 40}, plane.desc, {0, 5, 1}, false);
    TargetPort port(40, 40);
    ImageDrawOptions options;
    // The same number as in the WriteRect call above, so the drawing reads the plane that was
    // filled with 0x33.
    options.channel = 5;
    CopyImageRectWithOptions(*planar, &port, {0, 0, 40, 40}, {0, 0, 40, 40}, options);
    WritePng(port, "plane");
    // Opposite corners are read, so the plane must have been drawn over the whole area.
    EXPECT_EQ(PortColor(port, 0, 0), 0x333333u);
    EXPECT_EQ(PortColor(port, 39, 39), 0x333333u);
}

TEST_F(ImageDrawingTest, DrawingsOfOneImageFromCoThreadsTakeTurns) {
    // A clock that moves on at every reading, so that time slices end.
    GetFoundationHooks().clock.currentTick = [] {
        static uint32_t tick = 1000;
        return tick += 5;
    };
    InitCoThreads();
    TImage* image = PaintedImage(64, 64, [](int32_t, int32_t) { return 0x00FF00u; });
    TargetPort port(64, 64);
    // Shared with the co-thread by pointer. Like the port it lives on the test's stack, so the
    // thread has to be finished before the test returns.
    struct Job {
        TImage* image;
        TargetPort* port;
        bool done = false;
    } job{image, &port};
    image->SetDrawingBusy(true);  // another drawing is under way
    CreateCoThread(
        "drawer", nullptr, 0,
        [](int32_t, void* argument) {
            auto* j = static_cast<Job*>(argument);
            CopyImageRect(*j->image, j->port, {0, 0, 64, 64}, {0, 0, 64, 64}, 0, true);
            j->done = true;
        },
        &job, nullptr, 0);
    // The drawer gets several turns while the image is marked busy, and has to spend them waiting,
    // with the port still untouched.
    for (int i = 0; i < 5; ++i) YieldCurrentCoThread(0);
    EXPECT_FALSE(job.done);
    EXPECT_EQ(PortColor(port, 30, 30), 0xFFFFFFu);
    image->SetDrawingBusy(false);
    // Now the drawer can go on. The loop ends as soon as it reports, and after five turns in any
    // case, so a drawer that never wakes shows up as a failed expectation.
    for (int i = 0; i < 5 && !job.done; ++i) YieldCurrentCoThread(0);
    EXPECT_TRUE(job.done);
    EXPECT_EQ(PortColor(port, 30, 30), 0x00FF00u);
    ShutdownCoThreads();
}

}  // namespace
