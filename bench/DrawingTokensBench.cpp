/*
 * Measures drawing tokens and gradient expansion with separate inputs. The token benchmarks all
 * start from the drawing that ManyPaths builds: one writes it out, two go through text made from
 * it before the clock starts, and one replays its calls into an empty drawing. Reading can thus be
 * set against skipping the same text and against building the same shapes. The gradient benchmarks
 * send rectangles through the same port class, either with a style that names a ramp defined
 * beforehand or with a plain fill.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "drawing2d/drawings/TDrawing.h"
#include "drawing2d/ports/TPaintExpandingPort.h"
#include "drawing2d/text/FontList.h"
#include "drawing2d/tokens/DrawingTokenReader.h"
#include "drawing2d/tokens/TDrawingWriter.h"
#include "foundation/failure/Failure.h"
#include "foundation/streams/RMemoryStream.h"

// The drawing tokens of 10,000 paths written and read, beside skipping the same text as
// one unknown value and beside building the same shapes from their calls; a linear gradient
// expanded into bands, beside sending the same band paths as plain paths.

namespace {

constexpr int32_t kOne = 0x10000;

std::unique_ptr<TDrawing> ManyPaths() {
    auto drawing = std::make_unique<TDrawing>();
    // The calls must nest: the drawing encloses the group, the group encloses the paths, and each
    // is ended in reverse order.
    drawing->BeginDrawing(TDrawingHeader());
    drawing->BeginGroup(TShapeAttributes());
    for (int32_t i = 0; i < 10000; ++i) {
        // A grid of 100 by 100 paths one unit apart: path 250 starts at x = 50, y = 2.
        const int32_t x = (i % 100) * kOne, y = (i / 100) * kOne;
        drawing->BeginPath({x, y}, TPaintStyle());
        drawing->LineTo({x + kOne / 2, y});
        drawing->CubicTo({x + kOne / 2, y + kOne / 4}, {x + kOne / 4, y + kOne / 2},
                         {x, y + kOne / 2});
        // Returns to the start point, so the outline is closed by its own last line.
        drawing->LineTo({x, y});
        drawing->EndPath();
    }
    drawing->EndGroup();
    drawing->EndDrawing();
    return drawing;
}

std::string Tokens(const TDrawing& drawing) {
    // These settings belong to no single stream, so they are reset before each write to keep an
    // earlier one from affecting the text.
    TaggedText::ResetSettings(false);
    RMemoryStream stream;
    WriteDrawingTokens(stream, &drawing);
    // After writing, the offset is the length of the text. It must be taken before the stream is
    // moved back to the start for reading.
    std::string text(static_cast<size_t>(stream.GetOffset()), '\0');
    stream.SetPosition(0, RStream::kFromStart);
    stream.Read(text.data(), static_cast<int32_t>(text.size()));
    // What an owner hands to the reader: the block after its tag.
    return text.substr(text.find('{'));
}

void BM_WriteDrawingTokens(benchmark::State& state) {
    const std::unique_ptr<TDrawing> drawing = ManyPaths();
    for (auto _ : state) {
        TaggedText::ResetSettings(false);
        // A new stream for each pass, so every write starts empty and the growth of the stream is
        // timed too.
        RMemoryStream stream;
        WriteDrawingTokens(stream, drawing.get());
        benchmark::DoNotOptimize(stream.GetOffset());
    }
}
BENCHMARK(BM_WriteDrawingTokens)->Unit(benchmark::kMillisecond);

void BM_ReadDrawingTokens(benchmark::State& state) {
    std::string text = Tokens(*ManyPaths());
    FontList fonts;
    CatchFrame frame;
    for (auto _ : state) {
        // Opened anew for each pass, since reading moves the stream's position.
        RMemoryStream stream(text.data(), static_cast<int32_t>(text.size()), RStream::kReadable);
        // The drawing is destroyed at the end of each pass, so the time includes freeing its
        // shapes.
        std::unique_ptr<TDrawing> read(ReadDrawingTokens(stream, fonts, nullptr));
        benchmark::DoNotOptimize(read.get());
    }
}
BENCHMARK(BM_ReadDrawingTokens)->Unit(benchmark::kMillisecond);

// The shapes alone: the same drawing built by its calls, without any text.
void BM_BuildDrawingDirectly(benchmark::State& state) {
    const std::unique_ptr<TDrawing> drawing = ManyPaths();
    for (auto _ : state) {
        // Starts empty and is destroyed within the pass, as the drawing is in the reading
        // benchmark, so both include that cost.
        TDrawing copy;
        drawing->DrawInto(copy);
        benchmark::DoNotOptimize(copy.GetRoot());
    }
}
BENCHMARK(BM_BuildDrawingDirectly)->Unit(benchmark::kMillisecond);

void BM_SkipDrawingTokens(benchmark::State& state) {
    std::string text = Tokens(*ManyPaths());
    CatchFrame frame;
    for (auto _ : state) {
        RMemoryStream stream(text.data(), static_cast<int32_t>(text.size()), RStream::kReadable);
        TaggedText::SkipValue(stream);
        benchmark::DoNotOptimize(stream.GetOffset());
    }
}
BENCHMARK(BM_SkipDrawingTokens)->Unit(benchmark::kMillisecond);

// Counts the points of what it is asked to paint.
class CountingPort : public TPaintExpandingPort {
public:
    void BeginPath(const FixedVector2& start, const TPaintStyle& style) override {
        TPaintExpandingPort::BeginPath(start, style);
        // Adds the lowest bit of the coordinate, not one per point, so the total depends on the
        // values sent. A whole number of units such as 100 * kOne adds 0.
        points += start.x & 1;
    }
    void LineTo(const FixedVector2& end) override {
        TPaintExpandingPort::LineTo(end);
        points += end.y & 1;
    }
    int64_t points = 0;
};

void Rectangle(TDrawingPort& port, FixedVector2 low, FixedVector2 high, const TPaintStyle& style) {
    port.BeginPath(low, style);
    port.LineTo({high.x, low.y});
    port.LineTo(high);
    port.LineTo({low.x, high.y});
    // The fourth side is drawn explicitly, back to the starting corner.
    port.LineTo(low);
    port.EndPath();
}

TPaintStyle GradientReference() {
    TPaintStyle style;
    // Name and type repeat those in DefineRamp; the style carries no stops of its own.
    style.gradient.name.AssignNulTerminated("ramp");
    style.gradient.type = 1;
    // As long as the rectangle of the benchmark is wide, 100 units.
    style.gradient.length = 100 * kOne;
    return style;
}

void DefineRamp(TDrawingPort& port) {
    TGradient gradient;
    gradient.name.AssignNulTerminated("ramp");
    gradient.type = 1;
    port.BeginGradient(gradient);
    for (int32_t i = 0; i < 4; ++i) {
        TGradientStop stop;
        // Red rises by a quarter from stop to stop, 0, 0.25, 0.5 and 0.75, while green and blue
        // stay 0. Only the colour is set; the rest of the stop keeps its defaults.
        FixedNumber c = i * kOne / 4, zero = 0;
        stop.colour.SetRGB(&c, &zero, &zero);
        port.AddGradientStop(stop);
    }
    port.EndGradient();
}

// 64 bands and the two outer ones.
void BM_ExpandLinearGradient(benchmark::State& state) {
    CountingPort port;
    // Must come before the first rectangle, whose style refers to the ramp by name. Defining it
    // here keeps it out of the timing.
    DefineRamp(port);
    const TPaintStyle reference = GradientReference();
    for (auto _ : state) {
        Rectangle(port, {0, 0}, {100 * kOne, 10 * kOne}, reference);
        benchmark::DoNotOptimize(port.points);
    }
}
BENCHMARK(BM_ExpandLinearGradient);

// The same rectangles, plain: the outline and the 66 bands.
void BM_SendBandRectangles(benchmark::State& state) {
    CountingPort port;
    TPaintStyle plain;
    plain.hasFill = 1;
    std::vector<std::pair<FixedVector2, FixedVector2>> bands;
    bands.push_back({{0, 0}, {100 * kOne, 10 * kOne}});
    // Bands are 1.5 units wide and each starts where the last one ended: band 1 runs from 1.5 to
    // 3, band 65 from 97.5 to 99. They reach one unit beyond the rectangle above and below.
    for (int32_t i = 0; i < 66; ++i)
        bands.push_back({{i * kOne * 3 / 2, -kOne}, {(i + 1) * kOne * 3 / 2, 11 * kOne}});
    for (auto _ : state) {
        port.BeginGroup(TShapeAttributes());
        for (const auto& band : bands) Rectangle(port, band.first, band.second, plain);
        port.EndGroup();
        benchmark::DoNotOptimize(port.points);
    }
}
BENCHMARK(BM_SendBandRectangles);

}  // namespace
