/*
 * Draws lines along one edge of a view. Both Draw methods take the view's extent in window
 * coordinates, pick the coordinates for their edge and pass them to RDrawer::DrawLine, which uses
 * whatever pen the port has. The pen must therefore be set before each line.
 */
#include "framework/drawers/LineDrawers.h"

#include "foundation/utilities/UISettings.h"
#include "framework/drawers/BackgroundDrawers.h"
#include "framework/views/RView.h"
#include "framework/views/ViewCodes.h"
#include "platform/ports/RGDPort.h"

namespace {

int16_t Less(int16_t value, int16_t amount) {
    return static_cast<int16_t>(value - amount);
}

void SetSolidPen(RGDPort* port, const RGB16& color) {
    port->SetPen(RGDPort::kPenCopy, RGDPort::kPenSolid, 1, color.red, color.green, color.blue);
}

}  // namespace

uint32_t RLineTopDrawer::GetIdentifier() {
    return MakeCode("lntp");
}

uint32_t RLineLeftDrawer::GetIdentifier() {
    return MakeCode("lnlf");
}

uint32_t RLineBottomDrawer::GetIdentifier() {
    return MakeCode("lnbo");
}

uint32_t RLineRightDrawer::GetIdentifier() {
    return MakeCode("lnrt");
}

void REdgeLineDrawer::Draw(RView* view, const LongRect&) {
    ShortRect r;
    view->GetExtentInWindow(&r);
    // A two-tone line leaves its highlight pen on the port, so the pen is reset before a black
    // line.
    view->GetPort()->ResetPen();
    switch (edge_) {
        case kTop:
            return DrawLine(view, true, r.left, r.top, r.right);
        case kLeft:
            return DrawLine(view, false, r.left, r.top, Less(r.bottom, 1));
        case kBottom:
            // The bottom and right coordinates lie just past the view, so the last row or column
            // inside is one less: a bottom of 50 puts the line at 49.
            return DrawLine(view, true, r.left, Less(r.bottom, 1), r.right);
        case kRight:
            return DrawLine(view, false, Less(r.right, 1), r.top, Less(r.bottom, 1));
    }
}

R3DEdgeLineDrawer::R3DEdgeLineDrawer(Edge edge) : edge_(edge) {
    // The base default is inside. Clearing the flag for the other edges lets AddOutset move their
    // lines out of the view.
    inside_ = edge == kChiseledBottom;
}

void R3DEdgeLineDrawer::Draw(RView* view, const LongRect&) {
    ShortRect r;
    view->GetExtentInWindow(&r);
    AddOutset(&r);
    // The chiseled line has no outset, so these amounts come off the view's own width: 0 to 100
    // becomes 4 to 94.
    if (edge_ == kChiseledBottom) {
        r.left = static_cast<int16_t>(r.left + 4);
        r.right = Less(r.right, 6);
    }
    const UISettings& settings = GetUISettings();
    const bool bottomEdge = edge_ == kBottom || edge_ == kChiseledBottom;
    // Bottom edges need the modern shell as well as the 3D look. The outset depends on the 3D look
    // alone, so without that shell a view bottom of 50 still grows to 52 and the single black line
    // falls at 51.
    const bool twoTone = settings.threeDLook && (!bottomEdge || settings.modernShell);
    RGDPort* port = view->GetPort();
    if (!twoTone) {
        port->ResetPen();
        switch (edge_) {
            case kTop:
                return DrawLine(view, true, r.left, r.top, r.right);
            case kLeft:
                return DrawLine(view, false, r.left, r.top, r.bottom);
            case kRight:
                return DrawLine(view, false, Less(r.right, 1), r.top, r.bottom);
            default:
                return DrawLine(view, true, r.left, Less(r.bottom, 1), r.right);
        }
    }
    // Shadow first, highlight second, each at its offset from the edge.
    const bool horizontal = edge_ != kLeft && edge_ != kRight;
    // With an outset of 2, a view top of 10 gives shadow 8 and highlight 9, and a view bottom of
    // 50 gives shadow 50 and highlight 51. The shadow is the outer line at the top, left and right
    // but the inner one at the bottom.
    int16_t shadow = 0;
    int16_t highlight = 0;
    switch (edge_) {
        case kTop:
            shadow = r.top, highlight = static_cast<int16_t>(r.top + 1);
            break;
        case kLeft:
            shadow = r.left, highlight = static_cast<int16_t>(r.left + 1);
            break;
        case kRight:
            shadow = Less(r.right, 1), highlight = Less(r.right, 2);
            break;
        default:
            shadow = Less(r.bottom, 2), highlight = Less(r.bottom, 1);
            break;
    }
    SetSolidPen(port, GetShadowColorSetting());
    // The fixed coordinate is the second one for a horizontal line and the first for a vertical
    // one, as DrawLine expects.
    if (horizontal)
        DrawLine(view, true, r.left, shadow, r.right);
    else
        DrawLine(view, false, shadow, r.top, r.bottom);
    SetSolidPen(port, GetHighlightColorSetting());
    if (horizontal)
        DrawLine(view, true, r.left, highlight, r.right);
    else
        DrawLine(view, false, highlight, r.top, r.bottom);
}
