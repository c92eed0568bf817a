/*
 * Draws the decoration around a scroll view: a two-pixel sunken frame that also takes in the bars,
 * or a single line above the view. Both drawers start from the view's extent in window coordinates
 * and paint through its port. The frame drawer first widens that rectangle for the bars, then adds
 * the outset, then paints two nested rings.
 */
#include "framework/scrollviews/ScrollViewDrawers.h"

#include "foundation/utilities/UISettings.h"
#include "framework/scrollviews/RScrollView.h"
#include "framework/scrollviews/RScrollViewScrollBar.h"
#include "platform/ports/RGDPort.h"

namespace {

constexpr int kFace = 0;
constexpr int kHighlight = 2;
constexpr int kShadow = 3;
constexpr int kDarkShadow = 4;

void FillLine(RGDPort* port, int16_t top, int16_t left, int16_t bottom, int16_t right,
              int colorIndex) {
    const RGB16& color = GetUISettings().colors[colorIndex];
    port->FillRectWithColor({top, left, bottom, right}, color.red, color.green, color.blue);
}

int16_t Grown(int16_t edge, int32_t by) {
    return static_cast<int16_t>(edge + by);
}

}  // namespace

void RScrollViewFrameDrawer::Draw(RView* view, const LongRect&) {
    ShortRect r;
    view->GetExtentInWindow(&r);
    // A view of another class gives null here and is framed as one without bars.
    auto* scroller = dynamic_cast<RScrollView*>(view);
    RScrollViewScrollBar* vertical =
        scroller != nullptr ? scroller->GetScrollBar(RScrollBar::kVertical) : nullptr;
    RScrollViewScrollBar* horizontal =
        scroller != nullptr ? scroller->GetScrollBar(RScrollBar::kHorizontal) : nullptr;
    const int32_t thickness = GetUISettings().scrollBarWidth;
    // The bars stand outside the view's extent, so the frame grows by a bar's thickness to enclose
    // them. A non-zero inset at the bar's leading end leaves that edge where it is.
    if (horizontal != nullptr && scroller->GetBarInsets().left == 0)
        r.bottom = Grown(r.bottom, thickness);
    if (vertical != nullptr && scroller->GetBarInsets().top == 0)
        r.right = Grown(r.right, thickness);
    AddOutset(&r);
    RGDPort* port = view->GetPort();
    // Outer ring, then the inner one a pixel inside it.
    for (int ring = 0; ring < 2; ++ring) {
        // With r at top 10, left 10, bottom 50, right 80, ring 0 uses those edges and ring 1 uses
        // 11, 11, 49, 79.
        const int16_t top = Grown(r.top, ring);
        const int16_t left = Grown(r.left, ring);
        const int16_t bottom = Grown(r.bottom, -ring);
        const int16_t right = Grown(r.right, -ring);
        const int darkEdge = ring == 0 ? kShadow : kDarkShadow;
        const int lightEdge = ring == 0 ? kHighlight : kFace;
        if (topEdge_) FillLine(port, top, left, Grown(top, 1), right, darkEdge);
        FillLine(port, top, left, bottom, Grown(left, 1), darkEdge);
        if (horizontal == nullptr)
            FillLine(port, Grown(bottom, -1), left, bottom, right, lightEdge);
        if (vertical == nullptr) FillLine(port, top, Grown(right, -1), bottom, right, lightEdge);
    }
}

void RScrollViewTopLineDrawer::Draw(RView* view, const LongRect&) {
    ShortRect r;
    view->GetExtentInWindow(&r);
    RGDPort* port = view->GetPort();
    port->ResetPen();
    const int16_t above = Grown(r.top, -1);
    port->DrawLine(r.left, above, r.right, above);
}
