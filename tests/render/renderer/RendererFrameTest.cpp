/*
 * Checks how a frame is drawn through a renderer, mostly with a test renderer that records its
 * calls and arguments in a log. DrawRendererFrame sets the renderer up, asks what it can do and
 * calls back into the TFrameDrawing it was given, here TwoBands, which draws either bands or the
 * whole image. Other tests call DrawRendererBand and DrawRendererImage directly, to check the
 * buffer layout and the way a stop by the user travels out.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>

#include "foundation/failure/Failure.h"
#include "render/renderer/BandBuffers.h"
#include "render/renderer/RendererFrame.h"
#include "render/renderer/RendererProgress.h"
#include "tests/render/renderer/RendererTestSupport.h"

namespace renderer_test {
namespace {

using Renderer = std::unique_ptr<TRendererInstance>;
using Calls_ = std::vector<std::string>;

// Made-up addresses with no tree behind them: they may be stored and compared, but following one
// would crash.
TTree* const kUniverse = reinterpret_cast<TTree*>(0x1000);
TTree* const kCamera = reinterpret_cast<TTree*>(0x2000);
// 4 x 2 units, 8 x 4 pixels of half a unit.
const FixedNumber kBox[4] = {-0x20000, -0x10000, 0x20000, 0x10000};
constexpr FixedNumber kPixelSize = kFixedHalf;
constexpr int16_t kWidth = 8;
constexpr int16_t kHeight = 4;
constexpr uint32_t kColourOnly = 1u << KVChannelColor;

// Stops at the row given (0: never) with -128, as the render job does when the user stops.
class StoppingProgress final : public TBandProgress, public TDrawProgress {
public:
    explicit StoppingProgress(int32_t stopAt = 0) : stopAt_(stopAt) {}
    void RowsDone(int32_t rows) override { Report(rows); }
    void Progress(int32_t value, int32_t) override { Report(value); }
    int32_t reports = 0;

private:
    // The report is counted before the stop is raised, so the one that stops is part of the count.
    // The value must match exactly; a caller that steps over stopAt_ runs on.
    void Report(int32_t value) {
        ++reports;
        if (value == stopAt_) RaiseFailure(kFailUserCancelled, 0);
    }
    int32_t stopAt_;
};

// Two bands of two rows over the whole width, with the channels asked for; or the image
// by the z-buffer.
class TwoBands final : public TFrameDrawing {
public:
    explicit TwoBands(uint32_t channels) : channels_(channels) {}
    void DrawBands(TRendererInstance& renderer) override {
        // Rows 0 and 1 go into the first band, rows 2 and 3 into the second; the step must match
        // the band height of 2.
        for (int16_t top = 0; top < kHeight; top += 2) {
            TBandBuffers band(kWidth, 2, channels_, 0, nullptr);
            band.SetOrigin(0, top);
            DrawRendererBand(renderer, kBox, kPixelSize, band, &progress);
            const KVChannelDescriptor& colour = band.Channel(KVChannelColor);
            // The band lives for one pass of the loop, so its pixels are copied out here. A pixel
            // takes 4 bytes, which makes 8 * 2 * 4 = 64 bytes a band; the single copy relies on
            // the rows lying next to each other. The base is null when the colour channel was not
            // asked for.
            if (colour.base != nullptr)
                colours.insert(colours.end(), colour.base, colour.base + kWidth * 2 * 4);
        }
    }
    void DrawWholeImage(TRendererInstance& renderer) override {
        // The image is just an address to hand through; the z-buffer test looks for it again in
        // the PrepareDraw call.
        DrawRendererImage(renderer, &image, kWidth, kHeight, kBox, &progress);
    }

    StoppingProgress progress;
    int32_t image = 0;
    std::vector<uint8_t> colours;

private:
    uint32_t channels_;
};

RendererFrameSetup FrameSetup() {
    RendererFrameSetup setup;
    setup.universe = kUniverse;
    setup.camera = kCamera;
    std::memcpy(setup.box, kBox, sizeof kBox);
    return setup;
}

// These fill places 0 to 7 of the log, so what is specific to a path starts at index 8. Adding or
// removing a call here shifts the indexes used in the tests below.
const Calls_ kSetUpCalls = {"SetUniverseTree", "SetCamera",     "SetRenderBounds", "SetAtmosphere",
                            "SetBackdrop",     "SetBackground", "SetAmbientLight", "CanRayTrace"};

Calls_ Joined(Calls_ first, const Calls_& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

class RendererFrameTest : public RendererTest {};

TEST_F(RendererFrameTest, ARayTracingRendererGetsTheProbeRayThenEveryBand) {
    Start();
    TestRendererAnswers answers{};
    answers.canRayTrace = 1;
    // Both abilities are offered to show that ray tracing wins: CanZBuffer is missing from the
    // expected calls because it is not even asked.
    answers.canZBuffer = 1;
    Reset(&answers);
    Renderer renderer(New(kRecording));
    TwoBands drawing(kColourOnly);
    EXPECT_EQ(DrawRendererFrame(*renderer, FrameSetup(), drawing), RendererFramePath::kRayTraced);
    EXPECT_EQ(Calls(), Joined(kSetUpCalls, {"RayTrace", "GetPreprocessTime", "DrawRT", "DrawRT",
                                            "GetPreprocessTime", "Dehydrate"}));
    const TestRendererLog& log = Log();
    EXPECT_EQ(log.calls[0].pointer, kUniverse);
    EXPECT_EQ(log.calls[1].pointer, kCamera);
    EXPECT_EQ(log.calls[13].number, 0);  // Dehydrate(0)
    // The probe goes through the box's top-left corner with a record all zero.
    EXPECT_EQ(log.rayPoint[0], kBox[0]);
    EXPECT_EQ(log.rayPoint[1], kBox[3]);
    const KVRayTraceRecord zero;
    EXPECT_EQ(std::memcmp(&log.ray, &zero, sizeof zero), 0);
    // The comparison above only shows that the two records are equal. This loop shows that they
    // are zero in every byte, padding included.
    for (size_t i = 0; i < sizeof zero; ++i)
        EXPECT_EQ(reinterpret_cast<const uint8_t*>(&zero)[i], 0) << "byte " << i;
    // The last band: rows 2 and 3, from y = 1 - 2 * 0.5 down to 1 - 4 * 0.5.
    EXPECT_EQ(log.bandWidth, kWidth);
    EXPECT_EQ(log.bandHeight, 2);
    const FixedNumber area[4] = {-0x20000, -0x10000, 0x20000, 0};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(log.bandArea[i], area[i]) << i;
    EXPECT_EQ(log.buffers.bandTop, 2);
    // One report for each of the four rows, over both bands.
    EXPECT_EQ(drawing.progress.reports, 4);
}

TEST_F(RendererFrameTest, AZBufferOnlyRendererDrawsTheWholeImageAndNoBand) {
    Start();
    Renderer renderer(New(kZBufferOnly));
    TwoBands drawing(kColourOnly);
    EXPECT_EQ(DrawRendererFrame(*renderer, FrameSetup(), drawing), RendererFramePath::kZBuffered);
    EXPECT_EQ(Calls(), Joined(kSetUpCalls, {"CanZBuffer", "PrepareDraw", "DrawAll", "DrawAll"}));
    const TestRendererLog& log = Log();
    EXPECT_EQ(log.calls[9].pointer, &drawing.image);
    // The image is drawn in two DrawAll calls, which differ in this number: 6 first, then 7.
    EXPECT_EQ(log.calls[10].number, 6);
    EXPECT_EQ(log.calls[11].number, 7);
    // The box origin: 8 * 2 / 4 pixels across and 4 * 1 / 2 down; 2 pixels a unit.
    EXPECT_EQ(log.origin[0], 4 * kFixedOne);
    EXPECT_EQ(log.origin[1], 2 * kFixedOne);
    EXPECT_EQ(log.drawAllScale, 2 * kFixedOne);
    EXPECT_EQ(log.drawAllTarget.scale, 2 * kFixedOne);
    // The order is top, left, bottom, right, so the height comes before the width.
    const ShortRect image{0, 0, kHeight, kWidth};
    EXPECT_EQ(std::memcmp(&log.drawAllTarget.image, &image, sizeof image), 0);
    EXPECT_EQ(drawing.progress.reports, 1);
}

TEST_F(RendererFrameTest, ARendererThatCanDoNeitherDrawsNothing) {
    Start();
    Renderer renderer(New(kRecording));
    TwoBands drawing(kColourOnly);
    EXPECT_EQ(DrawRendererFrame(*renderer, FrameSetup(), drawing), RendererFramePath::kNothing);
    // CanRayTrace ends the set-up calls and CanZBuffer follows only after a no; after the second
    // no there is no further call.
    EXPECT_EQ(Calls(), Joined(kSetUpCalls, {"CanZBuffer"}));
}

TEST_F(RendererFrameTest, AColourOnlyBandCarriesAllSevenDescriptors) {
    Start();
    Renderer renderer(New(kRecording));
    void* extras[KVPostFilterBufferCount] = {};
    // Each entry gets its own address, so a buffer that ends up in the wrong place is noticed.
    for (int i = 0; i < KVPostFilterBufferCount; ++i) extras[i] = &extras[i];
    // Bits above 19 name no buffer: the record must not reach past the 20 it has.
    TBandBuffers band(5, 3, kColourOnly, 0xFFF00005u, extras);
    // The box holds only 8 x 4 pixels, so this band reaches beyond it. The area expected at the
    // end shows that it is computed from the origin alone and not cut to the box.
    band.SetOrigin(7, 9);
    StoppingProgress progress;
    DrawRendererBand(*renderer, kBox, kPixelSize, band, &progress);
    const KVBufferRecord& record = Log().buffers;
    struct Expected {
        int16_t components;
        int32_t componentStep, pixelStep, rowStep;
    };
    // The steps are in bits. Colour is interleaved: components 8 bits apart within a 32-bit pixel,
    // and 5 * 32 = 160 bits a row. The other channels with several components keep each one in a
    // plane of its own, 5 * 3 = 15 pixels or 120 bits after the one before. With a single
    // component that step is 0.
    const Expected expected[KVChannelCount] = {
        {3, 8, 32, 5 * 32}, {1, 0, 8, 5 * 8}, {3, 15 * 8, 8, 5 * 8}, {3, 15 * 8, 8, 5 * 8},
        {1, 0, 8, 5 * 8},   {1, 0, 8, 5 * 8}, {2, 15 * 8, 8, 5 * 8}};
    for (int i = 0; i < KVChannelCount; ++i) {
        SCOPED_TRACE(i);
        const KVChannelDescriptor& channel = record.channels[i];
        // Channels that were not asked for still describe their layout; only their base is null.
        EXPECT_EQ(channel.base != nullptr, i == KVChannelColor);
        EXPECT_EQ(channel.bitsPerComponent, 8);
        EXPECT_EQ(channel.components, expected[i].components);
        EXPECT_EQ(channel.componentStep, expected[i].componentStep);
        EXPECT_EQ(channel.pixelStep, expected[i].pixelStep);
        EXPECT_EQ(channel.rowStep, expected[i].rowStep);
        EXPECT_EQ(channel.padding, 0);
    }
    EXPECT_EQ(record.bandLeft, 7);
    EXPECT_EQ(record.bandTop, 9);
    for (int i = 0; i < KVPostFilterBufferCount; ++i)
        EXPECT_EQ(record.extraBuffers[i], i == 0 || i == 2 ? extras[i] : nullptr) << i;
    // The band at pixel (7, 9), 5 x 3 pixels: x from -2 + 3.5 to 1.5 + 2.5, y from
    // 1 - 4.5 down to -3.5 - 1.5.
    const FixedNumber area[4] = {0x18000, -0x50000, 0x40000, -0x38000};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Log().bandArea[i], area[i]) << i;
}

TEST_F(RendererFrameTest, AStopFromTheProgressReportEndsTheBandWithMinus128) {
    Start();
    Renderer renderer(New(kRecording));
    struct Case {
        uint8_t catchInBand;
        int16_t caught;  // by the renderer's own frame
        int16_t raised;  // out of the wrapper
    };
    // In the first case the renderer catches the stop inside its band call and nothing leaves the
    // wrapper. In the second it does not, and the same -128 comes out to the caller.
    const Case cases[] = {{1, -128, 0}, {0, 0, -128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.catchInBand);
        TestRendererAnswers answers{};
        answers.catchInBand = c.catchInBand;
        Reset(&answers);
        TBandBuffers band(4, 3, kColourOnly, 0, nullptr);
        StoppingProgress progress(2);
        std::optional<CaughtFailure> failure =
            CatchFailure([&] { DrawRendererBand(*renderer, kBox, kPixelSize, band, &progress); });
        EXPECT_EQ(failure.has_value() ? failure->code : 0, c.raised);
        EXPECT_EQ(Log().caughtCode, c.caught);
        // The stop comes out of the second report, so only the first row counts as reported
        // although the progress object was called twice.
        EXPECT_EQ(Log().rowsReported, 1);
        EXPECT_EQ(progress.reports, 2);
    }
    // The same stop from a whole image's progress.
    Renderer zBuffer(New(kZBufferOnly));
    int32_t image = 0;
    StoppingProgress progress(1);
    std::optional<CaughtFailure> failure = CatchFailure(
        [&] { DrawRendererImage(*zBuffer, &image, kWidth, kHeight, kBox, &progress); });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code, kFailUserCancelled);
    // With PrepareDraw as the last call, the stop came before a DrawAll could follow.
    EXPECT_EQ(Calls().back(), "PrepareDraw");
}

TEST_F(RendererFrameTest, TheStandInFillsEveryBandsColourWithTheAmbientColour) {
    Start(true);
    Renderer renderer(CreateDefaultRenderer());
    ASSERT_NE(renderer, nullptr);
    RendererFrameSetup setup = FrameSetup();
    const FixedNumber red = kFixedOne, green = kFixedHalf, blue = 0;
    // Full red is expected as 255, half green as 128 and no blue as 0; the fourth byte of a pixel
    // stays 0.
    setup.ambient.SetRGB(&red, &green, &blue);
    TwoBands drawing((1u << KVChannelColor) | (1u << KVChannelDepth));
    EXPECT_EQ(DrawRendererFrame(*renderer, setup, drawing), RendererFramePath::kRayTraced);
    // Without this check an empty result would pass, since the loop below would have no pixel to
    // look at. The size is 8 * 4 * 4 = 128 bytes.
    ASSERT_EQ(drawing.colours.size(), size_t{kWidth} * kHeight * 4);
    for (size_t pixel = 0; pixel < drawing.colours.size(); pixel += 4) {
        SCOPED_TRACE(pixel / 4);
        EXPECT_EQ(drawing.colours[pixel], 255);
        EXPECT_EQ(drawing.colours[pixel + 1], 128);
        EXPECT_EQ(drawing.colours[pixel + 2], 0);
        EXPECT_EQ(drawing.colours[pixel + 3], 0);
    }
    EXPECT_EQ(drawing.progress.reports, kHeight);
}

}  // namespace
}  // namespace renderer_test
