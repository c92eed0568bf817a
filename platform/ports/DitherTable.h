#pragma once
#include <cstdint>

#include "foundation/objects/RObject.h"
#include "foundation/utilities/RGB16.h"

// Approximates any colour by an ordered pattern of two colours of the standard 6 x 6 x 6
// colour cube: (8 - k)/8 of colour A and k/8 of colour B, k from 0 to 4. The table holds,
// for 9 x 9 x 9 points inside one cube cell, which corners of the cell to mix and how:
// entry bits 0-7 are the corner of A, bits 8-15 the corner of B (bit 0 red, 1 green,
// 2 blue: one cube step up along that axis), bits 16-23 the ratio.
class DitherTable : public RObject {
public:
    static constexpr int32_t kSteps = 9;
    static constexpr int32_t kEntryCount = kSteps * kSteps * kSteps;

    DitherTable();
    ~DitherTable() override;

    // Answers k. Without a table (no memory) A and B are the colour itself and k is 0.
    int32_t Lookup(const RGB16& color, RGB16* colorA, RGB16* colorB) const;
    const uint32_t* GetEntries() const { return entries_; }

private:
    uint32_t* entries_ = nullptr;
};

// Components level x 0x3333, one step more for each step bit (bit 0 red, 1 green, 2 blue).
void MakeCubeColor(RGB16* out, int32_t redLevel, int32_t greenLevel, int32_t blueLevel,
                   uint32_t stepBits);
uint16_t MixComponent(uint16_t a, uint16_t b, int32_t ratio);
// The largest difference of the three components.
int32_t ColorDistance(const RGB16& a, const RGB16& b);
// At equal distance: a plain colour beats any pattern, a half pattern beats a quarter one,
// and the one- and three-eighths patterns never replace an earlier candidate.
bool IsPreferredMixRatio(int32_t candidate, int32_t best);
