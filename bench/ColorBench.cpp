#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "drawing2d/values/ColorArrays.h"
#include "drawing2d/values/ColorValue.h"

// Colour blends and RGB to CMYK conversion over a large array, beside the same steps
// (model test, products, clamps) on a record that holds its components as doubles.

namespace {

constexpr int32_t kCount = 1 << 16;

struct DoubleColor {
    int32_t model;
    double c[4];

    static double Clamp(double v) { return v < 0 ? 0 : v > 1.0 ? 1.0 : v; }

    void ConvertToCMYK() {
        if (model == 1) return;
        double cyan = 1.0 - c[0], magenta = 1.0 - c[1], yellow = 1.0 - c[2];
        double black = std::min({cyan, magenta, yellow});
        model = 1;
        c[0] = Clamp(cyan - black);
        c[1] = Clamp(magenta - black);
        c[2] = Clamp(yellow - black);
        c[3] = Clamp(black);
    }

    static void Interpolate(DoubleColor* result, double t, const DoubleColor* a,
                            const DoubleColor* b) {
        if (a->model != b->model) {
            DoubleColor inkA = *a, inkB = *b;
            inkA.ConvertToCMYK();
            inkB.ConvertToCMYK();
            return Interpolate(result, t, &inkA, &inkB);
        }
        const double u = 1.0 - t;
        result->model = a->model;
        for (int32_t k = 0; k < 4; ++k) result->c[k] = a->c[k] * u + b->c[k] * t;
    }
};

std::vector<ColorValue> FixedColors() {
    std::vector<ColorValue> colours(kCount);
    uint32_t seed = 2024;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return FixedNumber(static_cast<int32_t>(seed % 0x10001u));
    };
    for (ColorValue& colour : colours) {
        FixedNumber r = next(), g = next(), b = next();
        colour.SetRGB(&r, &g, &b);
    }
    return colours;
}

std::vector<DoubleColor> DoubleColors() {
    std::vector<DoubleColor> colours;
    for (const ColorValue& c : FixedColors())
        colours.push_back({0, {c.c1 / 65536.0, c.c2 / 65536.0, c.c3 / 65536.0, 0}});
    return colours;
}

// The array blend through ColorValue::InterpolateArray (the path this processor allows), and
// on the portable path that other processors take (one colour at a time).
template <typename Blend>
void ColorInterpolate(benchmark::State& state, Blend blend) {
    std::vector<ColorValue> colours = FixedColors();
    std::vector<ColorValue> out(kCount);
    for (auto _ : state) {
        blend(out.data(), FixedNumber(0x5000), colours.data(), colours.data() + 1, kCount - 1);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (kCount - 1));
}

void BM_ColorInterpolate(benchmark::State& state) {
    ColorInterpolate(
        state, [](ColorValue* results, FixedNumber t, const ColorValue* a, const ColorValue* b,
                  size_t count) { ColorValue::InterpolateArray(results, &t, a, b, count); });
}
BENCHMARK(BM_ColorInterpolate);

void BM_ColorInterpolatePortable(benchmark::State& state) {
    ColorInterpolate(state, [](ColorValue* results, FixedNumber t, const ColorValue* a,
                               const ColorValue* b, size_t count) {
        InterpolateArrayOn(color_value_detail::ArrayPath::kPortable, results, t, a, b, count);
    });
}
BENCHMARK(BM_ColorInterpolatePortable);

void BM_ColorInterpolateDouble(benchmark::State& state) {
    std::vector<DoubleColor> colours = DoubleColors();
    std::vector<DoubleColor> out(kCount);
    const double t = 0x5000 / 65536.0;
    for (auto _ : state) {
        for (int32_t i = 0; i + 1 < kCount; ++i)
            DoubleColor::Interpolate(&out[i], t, &colours[i], &colours[i + 1]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (kCount - 1));
}
BENCHMARK(BM_ColorInterpolateDouble);

// The conversion through ColorValue::ConvertArrayToCMYK, and on the portable path.
template <typename Conversion>
void ColorRGBToCMYK(benchmark::State& state, Conversion convert) {
    std::vector<ColorValue> colours = FixedColors();
    std::vector<ColorValue> out(kCount);
    for (auto _ : state) {
        convert(out.data(), colours.data(), kCount);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_ColorRGBToCMYK(benchmark::State& state) {
    ColorRGBToCMYK(state, ColorValue::ConvertArrayToCMYK);
}
BENCHMARK(BM_ColorRGBToCMYK);

void BM_ColorRGBToCMYKPortable(benchmark::State& state) {
    ColorRGBToCMYK(state, [](ColorValue* results, const ColorValue* colours, size_t count) {
        ConvertArrayToCMYKOn(color_value_detail::ArrayPath::kPortable, results, colours, count);
    });
}
BENCHMARK(BM_ColorRGBToCMYKPortable);

void BM_ColorRGBToCMYKDouble(benchmark::State& state) {
    std::vector<DoubleColor> colours = DoubleColors();
    std::vector<DoubleColor> out(kCount);
    for (auto _ : state) {
        for (int32_t i = 0; i < kCount; ++i) {
            out[i] = colours[i];
            out[i].ConvertToCMYK();
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ColorRGBToCMYKDouble);

}  // namespace
