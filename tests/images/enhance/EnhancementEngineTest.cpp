/*
 * Checks resampling, colour reduction and enhancement, partly by calling the engine directly and
 * partly through a document's settings command. The direct tests hold the pixels against something
 * worked out apart from the engine, such as a weighted sum of source pixels or the nearest entry
 * of the colour table. The document tests start the settings, run the queue and then look at the
 * image the document holds. Direct calls return new images that the test owns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "images/documents/ImageSelection.h"
#include "images/enhance/EnhanceSettings.h"
#include "images/enhance/EnhancementEngine.h"
#include "images/enhance/RgbRaster.h"
#include "tests/images/documents/ImageDocumentTestSupport.h"
#include "tests/support/foundation/FailureTestHelpers.h"

namespace {

using image_document_test::ImageDocumentTest;

// Adds filling an image from a function and reading one back whole. The images draw on the
// application's tile cache, so tests keep them in local owners that are gone before TearDown runs.
class EnhancementEngineTest : public ImageDocumentTest {
protected:
    // A 32-bit image whose pixel (x, y) is colour(x, y).
    template <typename Colour>
    std::unique_ptr<TImage> Image32(int32_t width, int32_t height, Colour colour) {
        auto image = std::make_unique<TImage>();
        image->Setup(application_->GetTileCache(), width, height, RGB16{}, 32, 1);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                // The cursor is set for each pixel, so the result does not depend on where a write
                // leaves it.
                image->MoveCursor(x, y);
                image->WritePixel32(colour(x, y));
            }
        return image;
    }
    // Returns the pixels row by row, so (x, y) is at y * width + x. The rectangle is given as top,
    // left, bottom, right in 16-bit values, which limits the sizes this can read.
    static std::vector<uint32_t> Colours(TImage& image) {
        return ReadRGB(image, {0, 0, static_cast<int16_t>(image.GetHeight()),
                               static_cast<int16_t>(image.GetWidth())});
    }
};

// Settings that resample to the size at 150 dpi and change nothing else.
EnhanceSettings Sized(int16_t width, int16_t height) {
    EnhanceSettings settings;
    settings.newWidth = width;
    settings.newHeight = height;
    // The resolution is fixed point with 16 fraction bits.
    settings.targetResolution = 150 << 16;
    // Dithering would scatter pixels around the computed colour and spoil a pixel by pixel
    // comparison.
    settings.dither = 0;
    return settings;
}

// Channel 0 is red, 1 green and 2 blue: channel 1 of 0x102030 is 0x20. The result is signed so
// that differences of two channels may be negative.
int32_t Channel(uint32_t colour, int c) {
    return static_cast<int32_t>((colour >> (16 - 8 * c)) & 0xFF);
}

// Linear in x and y, without masks. In a 6 x 4 image the channels reach 200, 180 and 110 and stay
// apart; in a larger one they run into their neighbours, so a test of that size must compare with
// colours read back from the image.
uint32_t Ramp(int32_t x, int32_t y) {
    return static_cast<uint32_t>(x * 40) << 16 | static_cast<uint32_t>(y * 60) << 8 |
           static_cast<uint32_t>(x * 10 + y * 20);
}

// The plain reference: the one-dimensional weights of a new sample over the old ones.
double Weight(int32_t from, int32_t to, int32_t newIndex, int32_t oldIndex) {
    const double scale = static_cast<double>(from) / to;
    // Shrinking, or the same size: the new sample covers a stretch of old ones and weighs each by
    // its share. From 6 to 4 the scale is 1.5, so new sample 1 covers 1.5 to 3.0 and takes 1/3 of
    // old sample 1 and 2/3 of old sample 2. The weights of a new sample add up to 1.
    if (to <= from) {
        const double start = newIndex * scale;
        const double end = start + scale;
        return std::max(0.0, std::min(end, oldIndex + 1.0) - std::max(start, double(oldIndex))) /
               scale;
    }
    // Enlarging: the centre of the new sample is mapped back and shared between its two old
    // neighbours. From 6 to 12, new sample 1 lies at 0.25 and takes 0.75 of old sample 0 and 0.25
    // of old sample 1. New sample 0 would lie at -0.25, and the clamp makes it the edge sample
    // alone.
    const double centre = std::clamp((newIndex + 0.5) * scale - 0.5, 0.0, from - 1.0);
    const double distance = std::abs(centre - oldIndex);
    return distance < 1 ? 1 - distance : 0;
}

TEST_F(EnhancementEngineTest, ResamplingAveragesDownAndInterpolatesUp) {
    std::unique_ptr<TImage> source = Image32(6, 4, Ramp);
    // Whole and fractional ratios both ways. 9 x 2 enlarges one direction while it shrinks the
    // other, and 1 x 1 averages the whole image.
    const struct { int16_t width, height; } sizes[] = {{3, 2}, {4, 3}, {12, 8}, {9, 2}, {1, 1}};
    for (const auto& size : sizes) {
        std::unique_ptr<TImage> result(
            EnhanceImage(*source, {0, 0, 4, 6}, nullptr, Sized(size.width, size.height), 32));
        // The size is asserted because the indexing below relies on it.
        ASSERT_EQ(result->GetWidth(), size.width);
        ASSERT_EQ(result->GetHeight(), size.height);
        EXPECT_EQ(result->GetDepth(), 32);
        int32_t h = 0, v = 0;
        result->GetResolution(&h, &v);
        EXPECT_EQ(h, 150 << 16);
        const std::vector<uint32_t> got = Colours(*result);
        for (int32_t y = 0; y < size.height; ++y)
            for (int32_t x = 0; x < size.width; ++x)
                for (int c = 0; c < 3; ++c) {
                    // The two directions are independent, so the weight of a source pixel is the
                    // product of its column and row weights. For 1 x 1 this gives the plain mean:
                    // red 100, green 90, blue 55.
                    double expected = 0;
                    for (int32_t sy = 0; sy < 4; ++sy)
                        for (int32_t sx = 0; sx < 6; ++sx)
                            expected += Weight(6, size.width, x, sx) *
                                        Weight(4, size.height, y, sy) * Channel(Ramp(sx, sy), c);
                    // Rounding to a whole channel value is off by up to 0.5; the rest allows for
                    // floating-point error.
                    EXPECT_NEAR(Channel(got[y * size.width + x], c), expected, 0.51)
                        << size.width << "x" << size.height << " at " << x << "," << y;
                }
    }
}

// Every target depth with both palettes, dithered or not: undithered pixels are the
// nearest colour the depth can show, and dithering keeps a flat area's mean colour.
TEST_F(EnhancementEngineTest, ReducingColoursAtEveryDepth) {
    std::unique_ptr<TImage> ramp = Image32(16, 8, Ramp);
    std::unique_ptr<TImage> grey = Image32(32, 32, [](int32_t, int32_t) { return 0x808080u; });
    for (int16_t depth : {1, 2, 4, 8, 16, 32})
        for (bool system : {true, false}) {
            std::unique_ptr<TImage> plain(ReduceColors(*ramp, system, false, depth, false));
            ASSERT_EQ(plain->GetDepth(), depth);
            const std::vector<uint32_t> source = Colours(*ramp);
            const std::vector<uint32_t> got = Colours(*plain);
            // What the result can show: its table, or every colour at 16 and 32 bits.
            std::vector<uint32_t> shown;
            // The depth is part of the loop condition, so the table is collected only up to 8
            // bits. Its entries have 16 bits a channel, of which the high byte is kept.
            for (int32_t i = 0; depth <= 8 && i < plain->GetColorCount(); ++i) {
                RGB16 entry;
                plain->GetColorEntryRGB(i, &entry);
                shown.push_back(uint32_t(entry.red >> 8) << 16 | uint32_t(entry.green >> 8) << 8 |
                                uint32_t(entry.blue >> 8));
            }
            for (size_t i = 0; i < source.size(); ++i) {
                if (depth == 32) {
                    EXPECT_EQ(got[i], source[i]);
                    continue;
                }
                // Only the top five bits of a channel are compared: a source value of 100 may come
                // back as anything from 96 to 103.
                if (depth == 16) {
                    for (int c = 0; c < 3; ++c)
                        EXPECT_EQ(Channel(got[i], c) >> 3, Channel(source[i], c) >> 3);
                    continue;
                }
                auto distance = [&](uint32_t colour) {
                    int64_t sum = 0;
                    for (int c = 0; c < 3; ++c) {
                        const int64_t d = Channel(colour, c) - Channel(source[i], c);
                        sum += d * d;
                    }
                    return sum;
                };
                int64_t best = INT64_MAX;
                for (uint32_t colour : shown) best = std::min(best, distance(colour));
                // Distances are compared instead of colours, since two table entries may be
                // equally near and either is right.
                EXPECT_EQ(distance(got[i]), best) << depth << (system ? " system" : " adaptive");
            }
            // With just black and white, a mean of 128 needs about 514 of the 1024 pixels white.
            // The channels of a grey are equal, so green stands for all three.
            std::unique_ptr<TImage> dithered(ReduceColors(*grey, system, true, depth, false));
            double sum = 0;
            for (uint32_t colour : Colours(*dithered)) sum += Channel(colour, 1);
            EXPECT_NEAR(sum / (32 * 32), 128, 6) << depth << (system ? " system" : " adaptive");
        }
}

// An adaptive palette keeps an image's colours when there are few enough of them.
TEST_F(EnhancementEngineTest, AnAdaptivePaletteKeepsFewColours) {
    // Four colours fill a 2-bit table exactly. Dithering is on below, yet must change nothing,
    // because a colour found in the table leaves no error to spread.
    const uint32_t colours[] = {0x102030, 0xF0E0D0, 0x00FF00, 0x7F7F01};
    std::unique_ptr<TImage> source =
        Image32(8, 8, [&](int32_t x, int32_t y) { return colours[(x / 2 + y) % 4]; });
    std::unique_ptr<TImage> reduced(ReduceColors(*source, false, true, 2, false));
    EXPECT_EQ(Colours(*reduced), Colours(*source));
}

TEST_F(EnhancementEngineTest, SizesAndDepthsOutsideTheRangeFail) {
    std::unique_ptr<TImage> source = Image32(4, 4, Ramp);
    // Depth 3, a width of 0 and a rectangle wholly outside the 4 x 4 image must each raise -1. The
    // delete frees the image should a call return one after all.
    EXPECT_EQ(RaisedCode([&] { delete ReduceColors(*source, true, false, 3, false); }), -1);
    EXPECT_EQ(RaisedCode([&] {
                  delete EnhanceImage(*source, {0, 0, 4, 4}, nullptr, Sized(0, 4), 32);
              }),
              -1);
    EXPECT_EQ(RaisedCode([&] {
                  delete EnhanceImage(*source, {8, 8, 9, 9}, nullptr, Sized(4, 4), 32);
              }),
              -1);
}

// An enhancement of a selection changes only the selected pixels: the others keep their
// bytes at the same size, and their source pixel at a new one.
TEST_F(EnhancementEngineTest, EnhancingASelectionChangesOnlyItsPixels) {
    for (int16_t scale : {1, 2}) {
        TImageDocument& document = MakeDocument("picture.bmp");
        TImage& image = GiveImage(document, 32, 20, 10);
        for (int32_t y = 0; y < 10; ++y)
            for (int32_t x = 0; x < 20; ++x) {
                image.MoveCursor(x, y);
                // Greys from 0 to 250 with sharp steps between neighbours, such as 128 at (1, 1)
                // and 165 at (2, 1), so that an enhancement has something to alter.
                image.WritePixel32(((x * 37 + y * 91) % 251) * 0x010101u);
            }
        ImageSelection& selection = document.GetSelection();
        selection.SetMode(false, false);
        selection.BeginPaint(application_->GetTileCache());
        selection.PaintPolygon({{4, 2}, {16, 2}, {4, 9}});
        selection.EndPaint();
        // The bounds enclose the triangle just painted, as top, left, bottom, right.
        selection.UpdateBounds({2, 4, 9, 16});
        ASSERT_TRUE(document.HasSelection());
        // The mask is copied before the command runs, so the check does not depend on what becomes
        // of the selection.
        const std::vector<uint8_t> selected = ReadMask(*selection.GetMask(), {0, 0, 10, 20});
        auto* settings = new EnhanceSettings;
        settings->newWidth = static_cast<int16_t>(20 * scale);
        settings->newHeight = static_cast<int16_t>(10 * scale);
        settings->resample = scale != 1;
        settings->rmlp = 1;
        settings->threshold = 255;
        document.StartImageSettings(settings);
        // The change is only queued until now; the document's image is replaced here.
        RunQueued();
        TImage& result = *document.GetImage();
        ASSERT_NE(&result, &image);
        ASSERT_EQ(result.GetWidth(), 20 * scale);
        int changed = 0;
        for (int32_t y = 0; y < 10 * scale; ++y)
            for (int32_t x = 0; x < 20 * scale; ++x) {
                // Maps a result pixel to its source pixel: at scale 2, (9, 5) comes from (4, 2),
                // which is entry 44 of the 20-wide mask.
                const bool inside = selected[static_cast<size_t>(y / scale) * 20 + x / scale];
                result.MoveCursorForRead(x, y);
                const uint32_t got = result.ReadPixel32();
                // The replaced image is still readable here, as the undoable change keeps it.
                image.MoveCursorForRead(x / scale, y / scale);
                const uint32_t was = image.ReadPixel32();
                if (!inside) {
                    EXPECT_EQ(got, was) << x << "," << y << " at scale " << scale;
                }
                changed += inside && got != was;
            }
        // Without this, an enhancement that did nothing would pass the comparisons above.
        EXPECT_GT(changed, 10) << scale;
    }
}

// A resampling at the image's depth of 8 bits or fewer keeps its palette; a deeper
// working depth takes the adaptive palette of the new colours, or the system one when
// asked.
TEST_F(EnhancementEngineTest, ResamplingKeepsOrChoosesThePalette) {
    auto grey = std::make_unique<TImage>();
    grey->Setup(application_->GetTileCache(), 16, 16, RGB16{}, 8, 1);
    std::vector<uint32_t> greys;
    for (uint32_t i = 0; i < 256; ++i) greys.push_back(i * 0x010101u);
    grey->SetColorTable(greys.data(), 256);
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x) {
            grey->MoveCursor(x, y);
            // Each of the 256 table entries is used exactly once, the last at (15, 15).
            grey->WritePixel8(static_cast<uint8_t>(y * 16 + x));
        }
    std::unique_ptr<TImage> larger(EnhanceImage(*grey, {0, 0, 16, 16}, nullptr, Sized(40, 40), 8));
    EXPECT_EQ(ColourTable(*larger), greys);
    std::vector<uint32_t> shown = Colours(*larger);
    // Sorting comes first because unique removes only neighbouring duplicates.
    std::sort(shown.begin(), shown.end());
    shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
    EXPECT_GT(shown.size(), 200u);

    // Black and white stripes at 1 bit, resampled into 8 bits: the greys between appear.
    std::unique_ptr<TImage> stripes =
        Image32(8, 8, [](int32_t x, int32_t) { return x % 2 != 0 ? 0xFFFFFFu : 0u; });
    std::unique_ptr<TImage> bits(ReduceColors(*stripes, true, false, 1, false));
    EnhanceSettings adaptive = Sized(5, 5);
    // From 8 columns to 5, each new column covers 1.6 stripes. By the weights above the white
    // shares are 0.375, 0.5 and 0.625, which makes three greys near 96, 128 and 159.
    std::unique_ptr<TImage> blended(EnhanceImage(*bits, {0, 0, 8, 8}, nullptr, adaptive, 8));
    std::vector<uint32_t> blends = Colours(*blended);
    std::sort(blends.begin(), blends.end());
    blends.erase(std::unique(blends.begin(), blends.end()), blends.end());
    EXPECT_GT(blends.size(), 2u);
    // The adaptive table must hold exactly the colours that occur, in ascending order.
    EXPECT_EQ(ColourTable(*blended), blends);
    EnhanceSettings system = adaptive;
    system.systemPalette = 1;
    std::unique_ptr<TImage> mapped(EnhanceImage(*bits, {0, 0, 8, 8}, nullptr, system, 8));
    // A fresh 8-bit image supplies the system table to compare with.
    std::unique_ptr<TImage> plain(NewImageLike(*bits, 1, 1, 8));
    EXPECT_EQ(ColourTable(*mapped), ColourTable(*plain));
}

// New image settings change the image through an undoable change; settings the engine
// refuses leave the image and its undo as they were.
TEST_F(EnhancementEngineTest, ImageSettingsChangeTheDocumentUndoably) {
    TImageDocument& document = MakeDocument("picture.bmp");
    GiveImage(document, 32, 20, 10);
    TImage* original = document.GetImage();
    auto* settings = new EnhanceSettings;
    settings->newWidth = 10;
    settings->newHeight = 5;
    settings->resample = 1;
    settings->targetDepth = 8;
    document.StartImageSettings(settings);
    RunQueued();
    ASSERT_NE(document.GetImage(), original);
    EXPECT_EQ(document.GetImageWidth(), 10);
    EXPECT_EQ(document.GetImageDepth(), 8);
    document.UndoCommand(document.GetLastCommand());
    // Undo must bring back the same image object, not an equal one computed anew.
    EXPECT_EQ(document.GetImage(), original);

    auto* refused = new EnhanceSettings;
    // A depth of 3 is one the engine refuses, so the command fails while it runs.
    refused->targetDepth = 3;
    refused->addColors = 0;
    document.StartImageSettings(refused);
    RunQueued();
    EXPECT_EQ(document.GetImage(), original);
    EXPECT_FALSE(document.IsBusy());
    // The earlier, undone command must still be there after the failure.
    EXPECT_NE(document.GetLastCommand(), nullptr);
}

}  // namespace
