#pragma once
#include <cstdint>

#include "framework/views/RView.h"

// The progress bar of an image window: how much of the running operation is done, and
// the way from the operation to its document's cancel request.
class TProgressView : public RView {
public:
    static constexpr int32_t kDefaultTotal = 0xFFFF;

    // Scales large counts into 16 bits and redraws only when something changed: a
    // progress of 0 erases the bar.
    void SetProgress(int32_t done, int32_t total);
    // The document's cancel request, cleared by the question; -5 without a document.
    bool IsCancelled();
    void Draw(const LongRect& rect) override;

    int32_t GetDone() const { return done_; }
    int32_t GetTotal() const { return total_; }

private:
    int32_t done_ = 0;
    int32_t total_ = kDefaultTotal;
};
