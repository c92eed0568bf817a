/*
 * Hands the drawing and hilite calls that a drawer receives back to the view passed in. The main,
 * dim, hilite and selection drawers each forward to one RView method, while the grow-box drawer
 * goes through the view's window to the native window. No drawer here stores a view, so one
 * instance can serve many. Each constructor stores in identifier_ the same code that its class
 * returns from GetIdentifier.
 */
#include "framework/drawers/StateDrawers.h"

#include "foundation/failure/Failure.h"
#include "framework/views/RView.h"
#include "framework/views/ViewCodes.h"
#include "framework/windows/RWindow.h"
#include "platform/ports/RGDPort.h"
#include "platform/windows/RNativeWindow.h"

RMainDrawer::RMainDrawer() {
    identifier_ = MakeCode("draw");
}

uint32_t RMainDrawer::GetIdentifier() {
    return MakeCode("draw");
}

void RMainDrawer::Draw(RView* view, const LongRect& rect) {
    view->Draw(rect);
}

RDimDrawer::RDimDrawer() {
    identifier_ = MakeCode("dima");
}

uint32_t RDimDrawer::GetIdentifier() {
    return MakeCode("dima");
}

void RDimDrawer::Draw(RView* view, const LongRect&) {
    view->DimExtent();
}

RHiliteDrawer::RHiliteDrawer() {
    identifier_ = MakeCode("hili");
}

uint32_t RHiliteDrawer::GetIdentifier() {
    return MakeCode("hili");
}

void RHiliteDrawer::Draw(RView* view, const LongRect&) {
    view->RedrawHilite();
}

RSelectionDrawer::RSelectionDrawer() {
    identifier_ = MakeCode("sele");
}

uint32_t RSelectionDrawer::GetIdentifier() {
    return MakeCode("sele");
}

void RSelectionDrawer::HiliteChanged(RView* view, const LongRect&, uint8_t from, uint8_t to) {
    view->HiliteSelection(from, to);
}

RGrowBoxDrawer::RGrowBoxDrawer() {
    identifier_ = MakeCode("resz");
}

uint32_t RGrowBoxDrawer::GetIdentifier() {
    return MakeCode("resz");
}

void RGrowBoxDrawer::HiliteChanged(RView* view, const LongRect&, uint8_t, uint8_t) {
    RWindow* window = FailIfNull(view->GetWindowView());
    // Focus is asked for last, so a window without a grow box leaves the focus as it was; when
    // focusing fails, nothing is drawn.
    if (window == nullptr || !window->HasGrowBox() || !window->Focus(true)) return;
    RNativeWindow* native = window->GetNativeWindow();
    if (native == nullptr) return;
    ShortRect box;
    window->GetGrowBoxRect(&box);
    native->DrawGrowBox(box);
}

uint32_t RRoundRectDrawer::GetIdentifier() {
    return MakeCode("rrct");
}
