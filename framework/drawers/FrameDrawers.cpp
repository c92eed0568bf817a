/*
 * Draws frames around views by working out one rectangle in window coordinates and handing it to a
 * bevel routine. Whether that rectangle lies outside the view depends on the drawer's inside flag,
 * which AddOutset tests.
 */
#include "framework/drawers/FrameDrawers.h"

#include "framework/views/RView.h"
#include "framework/views/ViewCodes.h"
#include "platform/ports/Bevels.h"

namespace {

// The view's extent in window coordinates, grown by the drawer's outset.
ShortRect FrameRect(RDrawer* drawer, RView* view) {
    ShortRect rect;
    view->GetExtentInWindow(&rect);
    // This does nothing for a drawer whose inside flag is still set, as in the clipped and shadow
    // frames, which therefore draw on the view's own edge.
    drawer->AddOutset(&rect);
    return rect;
}

}  // namespace

uint32_t RFrameDrawer::GetIdentifier() {
    return MakeCode("fram");
}

void RFrameDrawer::Draw(RView* view, const LongRect&) {
    const ShortRect rect = FrameRect(this, view);
    if (doubleFrame_)
        DrawSunkenFrameOrRect(view->GetPort(), rect);
    else
        DrawThinSunkenFrame(view->GetPort(), rect);
}

uint32_t RClippedFrameDrawer::GetIdentifier() {
    return MakeCode("cfrm");
}

void RClippedFrameDrawer::Draw(RView* view, const LongRect&) {
    DrawSunkenFrameOrRect(view->GetPort(), FrameRect(this, view));
}

RShadowFrameDrawer::RShadowFrameDrawer() {
    // Also sets the field, since GetIdentifierField reads it directly and does not go through the
    // override.
    identifier_ = MakeCode("sfra");
}

uint32_t RShadowFrameDrawer::GetIdentifier() {
    return MakeCode("sfra");
}

void RShadowFrameDrawer::Draw(RView* view, const LongRect&) {
    DrawSunkenBevel(view->GetPort(), FrameRect(this, view), true);
}

void RTabContentDrawer::Draw(RView* view, const LongRect&) {
    DrawOpenTopFrame(view->GetPort(), FrameRect(this, view));
}
