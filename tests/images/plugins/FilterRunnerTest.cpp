/*
 * Runs an inverting filter and a selector-logging one through RunFilterPlugIn and compares the
 * destination with values computed from pixel coordinates. The fixture fills a 50 by 40 source
 * image by formula, so a test can recompute the expected value of a pixel instead of keeping a
 * copy. Destination, mask and parameter handle are fixture members that carry over from one run to
 * the next; tests that need a fresh state reset them. Scripts for the logging filter travel
 * through environment variables, which must be set before the run they steer.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/utilities/ValueRecords.h"
#include "images/Image.h"
#include "images/ImageMemoryManager.h"
#include "images/plugins/FilterRunner.h"
#include "images/plugins/PlugInHandles.h"
#include "tests/images/plugins/PlugInTestSupport.h"

namespace {

// A 32-bit image of 50 by 40 pixels needs 8000 bytes, more than one tile of 4096, so the runs have
// to cross tile borders.
constexpr int32_t kTileBytes = 0x1000;

// The invert filter run through the host on images of small tiles.
class FilterRunnerTest : public test_support::PlugInScanTest {
protected:
    void SetUp() override {
        PlugInScanTest::SetUp();
        Install("InvertFilter.so", "InvertFilter.so");
        Install("RecordingFormat.so", "RecordingFormat.so");
        Scan(FourCharCode("8BFM"));
        ASSERT_EQ(Names(), (test_support::Texts{"Invert", "RecFilter"}));
        ::setenv("VELMORA_RECORDING_LOG", Path("selectors.log").c_str(), 1);
        cache_ = new TileCache(&manager_, scratchFolder_, 4, 0x7FFF, kTileBytes);
        source_.Setup(cache_, 50, 40, RGB16{}, 32, 1);
        for (int32_t y = 0; y < 40; ++y)
            for (int32_t x = 0; x < 50; ++x) {
                source_.MoveCursor(x, y);
                source_.WritePixel32(Source(x, y));
            }
    }
    void TearDown() override {
        ::unsetenv("VELMORA_RECORDING_LOG");
        ::unsetenv("VELMORA_RECORDING_SCRIPT");
        DisposePlugInHandle(parameters_);
        // The images were set up on cache_, so they are released before it is deleted. From the
        // reset of owned_ on, source_ refers to a destroyed image.
        destination_.reset();
        mask_.reset();
        owned_.reset();
        delete cache_;
        PlugInScanTest::TearDown();
    }
    // The top byte is a fixed 0x5A, so a filter that touches it is noticed; the other three differ
    // from each other. Source(1, 0) is 5 * 0x010203 with that byte added, 0x5A050A0F. The
    // remainder keeps larger products, such as 362 * 0x010203 in the far corner, out of the top
    // byte.
    static uint32_t Source(int32_t x, int32_t y) {
        return 0x5A000000u | static_cast<uint32_t>(x * 5 + y * 3) * 0x010203u % 0x1000000u;
    }
    static uint32_t Read(TImage& image, int32_t x, int32_t y) {
        image.MoveCursorForRead(x, y);
        return image.ReadPixel32();
    }
    // Passes the fixture's own destination_ and parameters_, so results are read from those
    // members afterwards and a handle left by one call is given to the next.
    void Run(const FilterRequest& request, const char* name = "Invert",
             const ShortRect& rect = kRect) {
        RunFilterPlugIn(*Named(name), source_, destination_, mask_.get(), rect, cache_, options_,
                        parameters_, request);
    }

    static constexpr ShortRect kRect = {5, 7, 37, 44};  // top, left, bottom, right
    ImageMemoryManager manager_{"Velmora"};
    TileCache* cache_ = nullptr;
    std::unique_ptr<TImage> owned_ = std::make_unique<TImage>();
    TImage& source_ = *owned_;
    std::unique_ptr<TImage> destination_;
    std::unique_ptr<TImage> mask_;
    PlugInHandle parameters_ = nullptr;
    FormatCallOptions options_;
};

// Repeats the bounds of kRect as plain numbers, with bottom and right exclusive; the two must be
// changed together.
bool Inside(int32_t x, int32_t y) {
    return y >= 5 && y < 37 && x >= 7 && x < 44;
}

// Inside the rectangle (and where the mask is set) red, green and blue are inverted;
// the fourth byte, and everything outside, is the source's.
TEST_F(FilterRunnerTest, InvertsInsideTheRectangleAndMask) {
    // The unmasked pass has to come first, while mask_ is still null.
    for (bool masked : {false, true}) {
        SCOPED_TRACE(masked ? "masked" : "whole rectangle");
        if (masked) {
            mask_ = std::make_unique<TImage>();
            mask_->Setup(cache_, 50, 40, RGB16{}, 8, 1);
            for (int32_t y = 0; y < 40; ++y)
                for (int32_t x = 0; x < 50; ++x) {
                    mask_->MoveCursor(x, y);
                    // With this mask the inverted part shrinks to columns 7 to 19 of the
                    // rectangle.
                    mask_->WritePixel8(x < 20 ? 255 : 0);
                }
        }
        Run({});
        ASSERT_NE(destination_, nullptr);
        for (int32_t y = 0; y < 40; ++y)
            for (int32_t x = 0; x < 50; ++x) {
                const bool inverted = Inside(x, y) && (!masked || x < 20);
                // Exclusive or with 0xFFFFFF turns each of the three low bytes v into 255 - v and
                // leaves the top one: 0x5A050A0F becomes 0x5AFAF5F0.
                const uint32_t expected = Source(x, y) ^ (inverted ? 0xFFFFFFu : 0);
                ASSERT_EQ(Read(*destination_, x, y), expected) << x << "," << y;
            }
        // This pixel lies inside both the rectangle and the mask, so a filter writing into the
        // source itself would show here.
        EXPECT_EQ(Read(source_, 10, 10), Source(10, 10));
    }
}

// Tiles that no band reaches are the source's too: a rectangle inside one tile of four.
TEST_F(FilterRunnerTest, TilesNoBandReachesAreCopied) {
    constexpr ShortRect kInside = {2, 3, 9, 30};
    Run({}, "Invert", kInside);
    ASSERT_NE(destination_, nullptr);
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 50; ++x) {
            const bool inside = y >= 2 && y < 9 && x >= 3 && x < 30;
            ASSERT_EQ(Read(*destination_, x, y), Source(x, y) ^ (inside ? 0xFFFFFFu : 0))
                << x << "," << y;
        }
}

// The parameters selector's handle is kept in the caller's storage and handed back.
TEST_F(FilterRunnerTest, StoredParametersComeBack) {
    // This request fills parameters_ and produces no destination, which leaves the caller a chance
    // to edit the handle before filtering.
    Run({true, false, 0});
    ASSERT_NE(parameters_, nullptr);
    EXPECT_EQ(destination_, nullptr);
    int16_t band = 4;
    // The band height is the first two bytes of the handle's data. With 4, the 32 rows of kRect
    // take eight bands.
    std::memcpy(parameters_->data, &band, sizeof band);
    const PlugInHandle stored = parameters_;
    Run({true, true, 0});
    EXPECT_EQ(parameters_, stored);
    ASSERT_NE(destination_, nullptr);
    // Row 36 is the last one of the rectangle, so this pixel is right only if the final band was
    // delivered too.
    EXPECT_EQ(Read(*destination_, 8, 36), Source(8, 36) ^ 0xFFFFFFu);
}

TEST_F(FilterRunnerTest, AbortBeforeTheRunFails) {
    // Answers true at the first question, so the run has to fail before a destination is handed
    // out.
    options_.abort = [] { return true; };
    std::optional<CaughtFailure> failure = CatchFailure([&] { Run({}); });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code, -1);
    EXPECT_EQ(failure->message, -59235);
    EXPECT_EQ(destination_, nullptr);
}

// The recording filter asks for the same band three rounds running: the in buffer is
// read once and kept ("k"); a failing continue gets exactly one finish.
TEST_F(FilterRunnerTest, SelectorOrderAndKeptInBuffer) {
    struct Case {
        const char* script;
        const char* selectors;
        int16_t code;
    };
    // A script "fail=4:1" makes selector 4 answer 1. Failing at 4 still leads to the finish, 5;
    // failing at 3 comes before the first continue and ends the log there.
    const Case cases[] = {
        {"", "2 3 4 4 k 4 k 5", 0}, {"fail=4:1", "2 3 4 5", 1}, {"fail=3:-36", "2 3", -36}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.script);
        ::setenv("VELMORA_RECORDING_SCRIPT", test.script, 1);
        // The log is emptied for each case, so that the selectors compared below belong to this
        // run alone.
        Store("selectors.log", "");
        std::optional<CaughtFailure> failure = CatchFailure([&] { Run({}, "RecFilter"); });
        std::istringstream log(Load("selectors.log"));
        std::string selectors, word;
        while (log >> word) selectors += (selectors.empty() ? "" : " ") + word;
        EXPECT_EQ(selectors, test.selectors);
        EXPECT_EQ(failure ? failure->code : 0, test.code);
        EXPECT_EQ(failure ? failure->message : 0, test.code != 0 ? -59235 : 0);
    }
}

// A filter that comes back to rows it wrote gets the destination's pixels there, not the
// source's.
TEST_F(FilterRunnerTest, RevisitedBandHoldsWhatWasWritten) {
    ::setenv("VELMORA_RECORDING_SCRIPT", "filter=revisit", 1);
    Run({}, "RecFilter");
    ASSERT_NE(destination_, nullptr);
    auto addOne = [](uint32_t pixel) {
        uint32_t result = pixel & 0xFF000000u;
        // Adds to each colour byte separately and drops the carry: 0xFF becomes 0x00 without
        // raising the byte above it.
        for (int shift = 0; shift < 24; shift += 8)
            result |= (((pixel >> shift) + 1) & 0xFFu) << shift;
        return result;
    };
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 50; ++x) {
            const uint32_t inverted = Source(x, y) ^ 0x00FFFFFFu;
            // The first 16 rows of the rectangle, 5 to 20, are visited twice. A source byte of
            // 0x05 becomes 0xFA and then 0xFB; had the second visit been given the source again,
            // it would end as 0x06.
            const uint32_t expected = !Inside(x, y) ? Source(x, y)
                                      : y < 5 + 16  ? addOne(inverted)
                                                    : inverted;
            ASSERT_EQ(Read(*destination_, x, y), expected) << x << ", " << y;
        }
}

// A run stopped after some bands were written leaves no destination and every pixel of
// the source as it was.
TEST_F(FilterRunnerTest, StoppedMidwayLeavesTheSource) {
    // This parameters request runs before the abort callback is installed, so it does not add to
    // the count of questions.
    Run({true, false, 0});
    ASSERT_NE(parameters_, nullptr);
    int16_t band = 4;
    std::memcpy(parameters_->data, &band, sizeof band);
    static int32_t asks;
    // A static keeps its value when the test is repeated in one process, so the count is set back
    // here.
    asks = 0;
    // Before the run, after prepare, then once per continue: the third continue stops.
    options_.abort = [] { return ++asks > 4; };
    std::optional<CaughtFailure> failure = CatchFailure([&] { Run({}); });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code, -1);
    EXPECT_EQ(failure->message, -59235);
    EXPECT_EQ(destination_, nullptr);
    // The fifth question is the one answered with true, and the host does not ask again after it.
    EXPECT_EQ(asks, 5);
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 50; ++x)
            ASSERT_EQ(Read(source_, x, y), Source(x, y)) << x << "," << y;
}

// The destination is the source everywhere but the filtered pixels: band heights that cut
// tiles at odd rows, rectangles and masks leaving parts of tiles and whole tiles alone,
// 32-bit images (the fourth byte kept) and 8-bit ones of one plane.
TEST_F(FilterRunnerTest, BandsWrittenOverTheSource) {
    struct Case {
        int16_t depth;
        int16_t band;
        bool masked;
        ShortRect rect;
    };
    // Heights that do not divide the rectangle end in a shorter band: 40 rows in bands of 7 leave
    // 5. A band of 40 exceeds the six rows of its rectangle, and the rectangle from column 31 to
    // 34 is three pixels wide.
    const Case cases[] = {
        {32, 0, false, {0, 0, 40, 50}},  {32, 7, false, {0, 0, 40, 50}},
        {32, 5, true, {3, 2, 38, 47}},   {32, 40, false, {33, 3, 39, 30}},
        {32, 13, true, {0, 31, 40, 34}}, {8, 7, false, {0, 0, 40, 50}},
        {8, 3, true, {4, 9, 35, 41}},    {8, 0, false, {30, 0, 33, 50}},
    };
    // The 8-bit cases compare stored bytes, not colours, so values above 3 may lie beyond these
    // four entries.
    const uint32_t grey[4] = {0, 0x404040, 0x808080, 0xFFFFFF};
    auto value = [](int16_t depth, int32_t x, int32_t y) {
        return depth == 32 ? Source(x, y) : static_cast<uint32_t>(x * 7 + y * 11) & 0xFFu;
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.depth << "-bit, band " << test.band
                                        << (test.masked ? ", masked" : ""));
        // Clearing both results first makes the null checks below speak for this case and not for
        // the one before.
        destination_.reset();
        DisposePlugInHandle(parameters_);
        parameters_ = nullptr;
        TImage source;
        source.Setup(cache_, 50, 40, RGB16{}, test.depth, 1);
        if (test.depth == 8) source.SetColorTable(grey, 4);
        for (int32_t y = 0; y < 40; ++y)
            for (int32_t x = 0; x < 50; ++x) {
                source.MoveCursor(x, y);
                if (test.depth == 32)
                    source.WritePixel32(value(32, x, y));
                else
                    source.WritePixel8(static_cast<uint8_t>(value(8, x, y)));
            }
        mask_.reset();
        if (test.masked) {
            mask_ = std::make_unique<TImage>();
            mask_->Setup(cache_, 50, 40, RGB16{}, 8, 1);
            for (int32_t y = 0; y < 40; ++y)
                for (int32_t x = 0; x < 50; ++x) {
                    mask_->MoveCursor(x, y);
                    // Selects two of every three pixels along a row, shifted by one from row to
                    // row, so that edges of the mask fall within bands and tiles.
                    mask_->WritePixel8((x + y) % 3 != 0 ? 255 : 0);
                }
        }
        // Two calls are needed: this one creates the parameter handle, the band height is then
        // stored in it, and the second call filters with it.
        RunFilterPlugIn(*Named("Invert"), source, destination_, mask_.get(), test.rect, cache_,
                        options_, parameters_, {true, false, 0});
        ASSERT_NE(parameters_, nullptr);
        std::memcpy(parameters_->data, &test.band, sizeof test.band);
        RunFilterPlugIn(*Named("Invert"), source, destination_, mask_.get(), test.rect, cache_,
                        options_, parameters_, {false, true, 0x400});
        ASSERT_NE(destination_, nullptr);
        const ShortRect& r = test.rect;
        // An 8-bit pixel is one plane, so its whole byte is inverted: 7 becomes 248.
        const uint32_t inverse = test.depth == 32 ? 0xFFFFFFu : 0xFFu;
        for (int32_t y = 0; y < 40; ++y)
            for (int32_t x = 0; x < 50; ++x) {
                const bool inverted = y >= r.top && y < r.bottom && x >= r.left && x < r.right &&
                                      (!test.masked || (x + y) % 3 != 0);
                destination_->MoveCursorForRead(x, y);
                const uint32_t got =
                    test.depth == 32 ? destination_->ReadPixel32() : destination_->ReadPixel8();
                ASSERT_EQ(got, value(test.depth, x, y) ^ (inverted ? inverse : 0)) << x << "," << y;
            }
    }
}

}  // namespace
