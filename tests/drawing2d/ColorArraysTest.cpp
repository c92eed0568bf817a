/*
 * Runs blending and CMYK conversion of colour arrays over each code path the processor offers and
 * compares the results with a reference worked out one colour at a time. Paths wraps the paths in
 * a common form, so each test is a loop over them with the same checks. Inputs supplies colours
 * that mix random values with extremes. Other tests let source and destination overlap, and for
 * those the expected values must be computed first, because the call overwrites its input.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "drawing2d/values/ColorArrays.h"
#include "tests/support/drawing2d/ColorTestSupport.h"

using color_value_detail::ArrayPath;
using test_support::Components;
using test_support::ExactInterpolate;
using test_support::Of;

namespace {

constexpr int32_t kOne = 0x10000;
// The order matters: the blend test takes the first eight as its fixed blend factors, while the
// later ones serve as component values.
constexpr int32_t kExtremes[] = {0,          1,          -1,         kOne,      -kOne,
                                 kOne - 1,   kOne + 1,   0x7FFFFFFF, INT32_MIN, INT32_MIN + 1,
                                 0x7FFF0000, 0x0000FFFF, 0x12345678, -0x3A5F1};

using ArrayBlend =
    std::function<void(ColorValue*, FixedNumber, const ColorValue*, const ColorValue*, size_t)>;
using ArrayConversion = std::function<void(ColorValue*, const ColorValue*, size_t)>;

// The name appears in failure messages, which would otherwise not tell the paths apart.
struct Path {
    std::string name;
    ArrayBlend blend;
    ArrayConversion convert;
};

// Every path this processor can run, and the choice that the array operations make.
std::vector<Path> Paths() {
    std::vector<Path> paths{
        {"chosen",
         [](ColorValue* results, FixedNumber t, const ColorValue* a, const ColorValue* b,
            size_t count) { ColorValue::InterpolateArray(results, &t, a, b, count); },
         ColorValue::ConvertArrayToCMYK}};
    for (ArrayPath path : {ArrayPath::kPortable, ArrayPath::kAvx2}) {
        // Without this check, an instruction set that the processor lacks would be executed. On a
        // machine without AVX2 the loop adds the portable path at most.
        if (!color_value_detail::CanUse(path)) continue;
        paths.push_back(
            {path == ArrayPath::kAvx2 ? "avx2" : "portable",
             [path](ColorValue* results, FixedNumber t, const ColorValue* a, const ColorValue* b,
                    size_t count) { InterpolateArrayOn(path, results, t, a, b, count); },
             [path](ColorValue* results, const ColorValue* colours, size_t count) {
                 ConvertArrayToCMYKOn(path, results, colours, count);
             }});
    }
    return paths;
}

Components Converted(ColorValue colour) {
    // The colour is a copy, so the caller's input stays as it was and can still be printed in a
    // failure message.
    colour.ConvertToCMYK();
    return Of(colour);
}

class Inputs {
public:
    int32_t Value() {
        // About a quarter of the values are extremes, which uniform random numbers would almost
        // never hit.
        if (random_() % 4 == 0) return kExtremes[random_() % std::size(kExtremes)];
        return static_cast<int32_t>(random_());
    }

    // Mostly runs of one model, so that whole blocks take the vector path, with now and then
    // a colour of the other model or of neither.
    ColorValue Colour(int32_t runModel) {
        ColorValue colour;
        const uint32_t pick = random_() % 32;
        // Of 32 picks, one gives the other model, one gives 7, which is neither, and 30 keep the
        // run's model. A block can therefore hold a stray colour at any position.
        colour.model = pick == 0 ? 1 - runModel : pick == 1 ? 7 : runModel;
        colour.c1 = Value(), colour.c2 = Value(), colour.c3 = Value(), colour.c4 = Value();
        return colour;
    }

    std::vector<ColorValue> Colours(size_t count) {
        std::vector<ColorValue> colours;
        // The model changes every 16 colours: 0 to 15 have model 0 and 16 to 31 model 1, so a run
        // spans two blocks of eight.
        for (size_t i = 0; i < count; ++i) colours.push_back(Colour((i / 16) % 2));
        return colours;
    }

private:
    // The fixed seed repeats the same sequence on every run, so a failure can be reproduced. The
    // generator moves on between paths, which means that they do not receive identical inputs.
    std::mt19937 random_{20260101};
};

// Lengths around the eight-colour blocks; the results hold one sentinel colour past the end.
TEST(ColorArrays, EveryPathGivesTheExactProducts) {
    Inputs inputs;
    for (const Path& path : Paths()) {
        // With 61 there are seven full blocks and five colours left over; with 0 only the sentinel
        // is checked.
        for (size_t count : {0, 1, 7, 8, 9, 16, 61, 200}) {
            const std::vector<ColorValue> a = inputs.Colours(count), b = inputs.Colours(count);
            for (int k = 0; k < 12; ++k) {
                // Eight rounds use the extremes up to 0x7FFFFFFF and the last four random factors.
                // The factors are not limited to 0 to 1, so results outside the range between the
                // two colours are tested too.
                const int32_t t = k < 8 ? kExtremes[k] : inputs.Value();
                std::vector<ColorValue> results(count + 1, ColorValue(5));
                path.blend(results.data(), t, a.data(), b.data(), count);
                for (size_t i = 0; i < count; ++i) {
                    ASSERT_EQ(Of(results[i]), ExactInterpolate(a[i], b[i], t))
                        << path.name << ": colour " << i << " of " << count << " at " << t
                        << " from " << Of(a[i]) << " and " << Of(b[i]);
                }
                // A changed sentinel means that the path wrote beyond the count it was given.
                ASSERT_EQ(Of(results[count]), Of(ColorValue(5))) << path.name << ", " << count;
            }
        }
    }
}

// In place: a ramp blended over itself (b one colour ahead of a), and results over b.
TEST(ColorArrays, ResultsMayOverlapInputsFromTheirStart) {
    Inputs inputs;
    // The factor is 0x5000 / 0x10000 = 0.3125, so the two inputs have unequal weight and
    // exchanging them would show.
    const FixedNumber t = 0x5000;
    for (const Path& path : Paths()) {
        std::vector<ColorValue> ramp = inputs.Colours(50);
        std::vector<Components> expected;
        // This reads the ramp before the blend replaces it. Fifty colours form 49 neighbouring
        // pairs, hence 49 results.
        for (size_t i = 0; i + 1 < ramp.size(); ++i)
            expected.push_back(ExactInterpolate(ramp[i], ramp[i + 1], t.raw));
        // Result i replaces colour i, which the pair before it has already used as its second
        // input. A path must therefore read a block in full before storing it.
        path.blend(ramp.data(), t, ramp.data(), ramp.data() + 1, ramp.size() - 1);
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(Of(ramp[i]), expected[i]) << path.name << ": ramp colour " << i;

        const std::vector<ColorValue> a = inputs.Colours(40);
        std::vector<ColorValue> b = inputs.Colours(40);
        expected.clear();
        for (size_t i = 0; i < b.size(); ++i)
            expected.push_back(ExactInterpolate(a[i], b[i], t.raw));
        // Here the results land on the second input at the same positions, the other overlap that
        // has to work.
        path.blend(b.data(), t, a.data(), b.data(), b.size());
        for (size_t i = 0; i < b.size(); ++i)
            ASSERT_EQ(Of(b[i]), expected[i]) << path.name << ": colour " << i;
    }
}

// Each extreme in each component among ordinary values, for every model, then random colours
// at lengths around the pairs; the results hold one sentinel colour past the end.
TEST(ColorArrays, EveryPathConvertsAsOneColourAtATime) {
    std::vector<ColorValue> extremes;
    for (int32_t model : {0, 1, 7}) {
        for (int32_t value : kExtremes) {
            for (int32_t other : {0, kOne / 2, kOne, -1, INT32_MIN}) {
                for (int position = 0; position < 4; ++position) {
                    // One component takes the extreme while the other three share an ordinary or
                    // awkward value. In all this makes 3 models x 14 values x 5 others x 4
                    // positions = 840 colours.
                    FixedNumber c[4] = {other, other, other, other};
                    c[position] = value;
                    ColorValue colour;
                    colour.model = model;
                    colour.c1 = c[0], colour.c2 = c[1], colour.c3 = c[2], colour.c4 = c[3];
                    extremes.push_back(colour);
                }
            }
        }
    }
    Inputs inputs;
    for (const Path& path : Paths()) {
        // The reference is the conversion of a single colour, so the check demands that an array
        // gives the same as a loop would.
        const auto check = [&](const std::vector<ColorValue>& colours) {
            std::vector<ColorValue> results(colours.size() + 1, ColorValue(5));
            path.convert(results.data(), colours.data(), colours.size());
            for (size_t i = 0; i < colours.size(); ++i) {
                ASSERT_EQ(Of(results[i]), Converted(colours[i]))
                    << path.name << ": colour " << i << " of " << colours.size() << " from "
                    << Of(colours[i]);
            }
            ASSERT_EQ(Of(results.back()), Of(ColorValue(5))) << path.name << ", " << colours.size();
        };
        check(extremes);
        // Odd counts leave one colour without a partner, and 0 must write nothing.
        for (size_t count : {0, 1, 2, 3, 101}) check(inputs.Colours(count));
    }
}

// In place, and into the same array one colour earlier.
TEST(ColorArrays, ConversionsMayOverlapTheirColoursFromTheirStart) {
    Inputs inputs;
    for (const Path& path : Paths()) {
        for (size_t shift : {0, 1}) {
            std::vector<ColorValue> colours = inputs.Colours(31);
            std::vector<Components> expected;
            // The expected values are taken before the call, from the shifted start, so entry 0
            // belongs to the first colour that is converted.
            for (size_t i = shift; i < colours.size(); ++i)
                expected.push_back(Converted(colours[i]));
            // With a shift of 1, colours 1 to 30 are written to places 0 to 29, so a path that
            // stored before it had read the next colours would convert some of them twice.
            path.convert(colours.data(), colours.data() + shift, colours.size() - shift);
            for (size_t i = 0; i < expected.size(); ++i)
                ASSERT_EQ(Of(colours[i]), expected[i]) << path.name << ", " << shift << ": " << i;
        }
    }
}

}  // namespace
