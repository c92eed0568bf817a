/*
 * Precomputes, for a grid of points inside one cell of the colour cube, which two cell corners to
 * mix and in what ratio, then answers lookups from that table. The constructor tries every corner
 * pair at every ratio against each grid point. Lookup splits a colour into its cell and its place
 * in the cell, and applies the stored corners to that cell. One cell's table serves the whole cube
 * because the levels are evenly spaced.
 */
#include "platform/ports/DitherTable.h"

#include <cstdlib>

#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"

namespace {

// Five steps make 0xFFFF, so levels 0 to 5 span the full component range.
constexpr uint16_t kCubeStep = 0x3333;
// Eight of these steps make 0x3330, just short of one cube step.
constexpr uint16_t kTargetStep = 0x666;
constexpr int32_t kCorners = 8;
constexpr int32_t kMaxRatio = 4;

struct Candidate {
    uint32_t first;
    uint32_t second;
    int32_t ratio;
    RGB16 mix;
};

Candidate MakeCandidate(uint32_t first, uint32_t second, int32_t ratio) {
    RGB16 a, b;
    MakeCubeColor(&a, 0, 0, 0, first);
    MakeCubeColor(&b, 0, 0, 0, second);
    const RGB16 mix{MixComponent(a.red, b.red, ratio), MixComponent(a.green, b.green, ratio),
                    MixComponent(a.blue, b.blue, ratio)};
    return {first, second, ratio, mix};
}

uint32_t BestEntry(const Candidate* candidates, int32_t count, const RGB16& target) {
    // Larger than any difference of two 16-bit components, so the first candidate is accepted.
    int32_t bestDistance = 0x10000;
    int32_t bestRatio = 1;
    uint32_t best = 0;
    for (int32_t i = 0; i < count; ++i) {
        const Candidate& candidate = candidates[i];
        const int32_t distance = ColorDistance(candidate.mix, target);
        const bool better =
            distance < bestDistance ||
            (distance == bestDistance && IsPreferredMixRatio(candidate.ratio, bestRatio));
        if (!better) continue;
        bestDistance = distance;
        bestRatio = candidate.ratio;
        best =
            candidate.first | candidate.second << 8 | static_cast<uint32_t>(candidate.ratio) << 16;
    }
    return best;
}

// The level of the cube cell below the component, and the table step inside that cell.
void SplitComponent(uint16_t component, int32_t* level, int32_t* step) {
    *level = static_cast<int32_t>((uint32_t{component} * 5) >> 16);
    // Rounds the rest to the nearest eighth of the cell. 0x4000 gives level 1, a rest of 3277 and
    // step 2; 0xFFFF gives level 4 and step 8, so adding a cube step cannot pass level 5.
    const uint32_t inside = component - static_cast<uint32_t>(*level) * kCubeStep;
    *step = static_cast<int32_t>((inside * 40 + 32760) >> 16);
}

}  // namespace

void MakeCubeColor(RGB16* out, int32_t redLevel, int32_t greenLevel, int32_t blueLevel,
                   uint32_t stepBits) {
    auto component = [](int32_t level, bool step) {
        return static_cast<uint16_t>((level + (step ? 1 : 0)) * kCubeStep);
    };
    out->red = component(redLevel, (stepBits & 1) != 0);
    out->green = component(greenLevel, (stepBits & 2) != 0);
    out->blue = component(blueLevel, (stepBits & 4) != 0);
}

// Mixing 0 and 0x3333 at ratio 2 gives 26214 >> 3 = 3276, which is two target steps.
uint16_t MixComponent(uint16_t a, uint16_t b, int32_t ratio) {
    return static_cast<uint16_t>(((8 - ratio) * a + ratio * b) >> 3);
}

int32_t ColorDistance(const RGB16& a, const RGB16& b) {
    const int32_t red = std::abs(a.red - b.red);
    const int32_t green = std::abs(a.green - b.green);
    const int32_t blue = std::abs(a.blue - b.blue);
    return red > green ? (red > blue ? red : blue) : (green > blue ? green : blue);
}

// A candidate of ratio 0 wins even against another of ratio 0. At ratio 0 the second corner has no
// weight, so the last of the tied pairs stays: the entry for black is 0x700, with corner 7 as an
// idle second colour.
bool IsPreferredMixRatio(int32_t candidate, int32_t best) {
    if (candidate == 0) return true;
    if (candidate == 4) return best != 0;
    if (candidate == 2) return best != 0 && best != 4;
    return false;
}

DitherTable::DitherTable() {
    constexpr int32_t kCandidateCount = (kMaxRatio + 1) * kCorners * kCorners;
    // Filled in order of rising ratio; since ties depend on which candidate came earlier, another
    // order could change the table.
    Candidate candidates[kCandidateCount];
    for (int32_t k = 0; k <= kMaxRatio; ++k) {
        for (uint32_t i = 0; i < kCorners; ++i) {
            for (uint32_t j = 0; j < kCorners; ++j)
                candidates[64 * k + 8 * i + j] = MakeCandidate(i, j, k);
        }
    }
    try {
        CatchFrame frame;
        entries_ = static_cast<uint32_t*>(AllocateMemory(kEntryCount * sizeof(uint32_t)));
    } catch (const FailureException&) {
        // Running out of memory is not passed on: the null table makes Lookup answer the colour
        // itself.
        entries_ = nullptr;
    }
    if (entries_ == nullptr) return;
    for (int32_t r = 0; r < kSteps; ++r) {
        for (int32_t g = 0; g < kSteps; ++g) {
            for (int32_t b = 0; b < kSteps; ++b) {
                const RGB16 target{static_cast<uint16_t>(r * kTargetStep),
                                   static_cast<uint16_t>(g * kTargetStep),
                                   static_cast<uint16_t>(b * kTargetStep)};
                entries_[r * 81 + g * 9 + b] = BestEntry(candidates, kCandidateCount, target);
            }
        }
    }
}

DitherTable::~DitherTable() {
    if (entries_ != nullptr) FreeMemory(entries_);
}

int32_t DitherTable::Lookup(const RGB16& color, RGB16* colorA, RGB16* colorB) const {
    if (entries_ == nullptr) {
        *colorA = *colorB = color;
        return 0;
    }
    int32_t red, green, blue, redStep, greenStep, blueStep;
    SplitComponent(color.red, &red, &redStep);
    SplitComponent(color.green, &green, &greenStep);
    SplitComponent(color.blue, &blue, &blueStep);
    // The index must match the constructor's. Grey 0x4000 has step 2 on each axis and finds entry
    // 182, 0x20700: corner 0, corner 7, ratio 2. That gives A = 0x3333 and B = 0x6666, which mix
    // to 0x3FFF.
    const uint32_t entry = entries_[redStep * 81 + greenStep * 9 + blueStep];
    MakeCubeColor(colorA, red, green, blue, entry & 0xFF);
    MakeCubeColor(colorB, red, green, blue, entry >> 8 & 0xFF);
    return static_cast<int32_t>(entry >> 16 & 0xFF);
}
