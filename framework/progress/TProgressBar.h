#pragma once
#include <cstdint>

#include "framework/views/RView.h"

// The bar of a progress display: a sunken bevel filled from the left, in one piece or,
// with the segmented style of the UI settings, in 20 segments of which only whole ones
// fill.
class TProgressBar : public RView {
public:
    static constexpr int32_t kSegments = 20;

    void Draw(const LongRect& rect) override;

    int16_t GetFilledWidth() const { return filledWidth_; }
    void SetFilledWidth(int16_t width) { filledWidth_ = width; }

private:
    int16_t filledWidth_ = 0;
};
