/*
 * Shows how far a task has come as a solid or segmented bar. SetProgress brings the two counts
 * into a usable form and draws at once, while Draw turns them into pixels and can also be called
 * for an ordinary redraw. Draw divides by total_, so SetProgress never stores a zero there.
 */
#include "images/views/ProgressView.h"

#include "foundation/failure/Failure.h"
#include "foundation/utilities/UISettings.h"
#include "images/documents/CommonDocument.h"
#include "platform/ports/Bevels.h"
#include "platform/ports/RGDPort.h"

namespace {

constexpr int32_t kLargestCount = 0x7FFF;
constexpr int32_t kSelectionColor = 6;

}  // namespace

void TProgressView::SetProgress(int32_t done, int32_t total) {
    // Halving both counts keeps their ratio: 100000 of 200000 becomes 25000 of 50000.
    while (done > kLargestCount) {
        done /= 2;
        total /= 2;
    }
    // A total below the count done resets the bar to empty.
    if (total < done) {
        total = kLargestCount;
        done = 0;
    }
    if (total == 0) total = kLargestCount;
    // Unchanged counts cost no drawing, so callers may report often.
    if (done == done_ && total == total_) return;
    done_ = done;
    total_ = total;
    RView* previous = GetFocusedView();
    if (done_ != 0) {
        if (Focus(true)) Draw(GetVisibleExtent());
    } else {
        // Draw paints nothing at 0, so the old bar has to go through a normal redraw.
        Invalidate();
    }
    // Drawing here moved the focus, and the caller's view must get it back.
    if (previous != nullptr && previous != this) previous->Focus(true);
}

bool TProgressView::IsCancelled() {
    auto* document = dynamic_cast<TCommonDocument*>(GetDocument());
    // Without a document there is nobody to ask, and this raises instead of answering false.
    if (document == nullptr) RaiseFailure(kFailNullObject, 0);
    return document->TestAndClearCancel();
}

void TProgressView::Draw(const LongRect&) {
    if (done_ < 1) return;
    RGDPort* port = GetPort();
    if (port == nullptr) return;
    ShortRect extent;
    GetExtentInWindow(&extent);
    DrawThinSunkenFrame(port, extent);
    const int32_t width = extent.right - extent.left;
    // The product is taken in 64 bits; a width of 200 at 25000 of 50000 fills 100 pixels.
    int32_t end = extent.left + static_cast<int32_t>(int64_t{width} * done_ / total_);
    if (end > extent.right) end = extent.right;
    const RGB16& color = GetUISettings().colors[kSelectionColor];
    if (GetUISettings().segmentedProgressBars == 0) {
        const ShortRect filled{static_cast<int16_t>(extent.top + 1),
                               static_cast<int16_t>(extent.left + 1),
                               static_cast<int16_t>(extent.bottom - 1), static_cast<int16_t>(end)};
        // Early progress may not reach past the frame, which leaves nothing to fill.
        if (filled.right > filled.left && filled.bottom > filled.top)
            port->FillRectWithColor(filled, color.red, color.green, color.blue);
        return;
    }
    // Ten segments share the width less two pixels at each side. A width of 204 gives a pitch of
    // 20: 18 filled and a gap of 2. A pitch of 2 or less would leave no segment.
    const int32_t pitch = (width - 4) / 10;
    if (pitch <= 2) return;
    // A segment appears only when progress covers it whole: at that width, half done shows five.
    for (int32_t i = 0, left = extent.left + 2; i < 10 && left + pitch - 2 <= end;
         ++i, left += pitch) {
        const ShortRect segment{static_cast<int16_t>(extent.top + 2), static_cast<int16_t>(left),
                                static_cast<int16_t>(extent.bottom - 2),
                                static_cast<int16_t>(left + pitch - 2)};
        port->FillRectWithColor(segment, color.red, color.green, color.blue);
    }
}
