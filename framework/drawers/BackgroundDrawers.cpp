/*
 * Supplies the colours that background drawers fill with, and paints the border around a view's
 * content. The inherited Draw asks GetColor for the colour and fills the rectangle it was given,
 * so the plain drawers differ only in the colour they return. The border drawer takes its colour
 * the same way but replaces Draw, working from the view's whole extent and its subviews' frames.
 */
#include "framework/drawers/BackgroundDrawers.h"

#include <algorithm>

#include "foundation/utilities/UISettings.h"
#include "framework/views/RView.h"
#include "framework/views/ViewCodes.h"
#include "platform/ports/RGDPort.h"

namespace {

constexpr uint32_t kTabViewIdentifier = MakeCode("TABV");

// The area the border surrounds; inverted when the view has no subviews, so that the band
// above covers the whole view. The host view of a tab view is its first subview.
LongRect ContentRect(RView* view) {
    LongRect content{32000, 32000, -32000, -32000};
    RView* tabs = view->FindSubview(kTabViewIdentifier);
    // A search result that is the view itself does not count as a tab view inside it. Without a
    // host the union below is used.
    RView* host = tabs != nullptr && tabs != view ? tabs->GetSubviewAt(1) : nullptr;
    if (host != nullptr) {
        host->GetFrame(&content);
        return content;
    }
    for (int32_t i = 1; i <= view->CountSubviews(); ++i) {
        LongRect frame;
        view->GetSubviewAt(i)->GetFrame(&frame);
        content = {std::min(content.top, frame.top), std::min(content.left, frame.left),
                   std::max(content.bottom, frame.bottom), std::max(content.right, frame.right)};
    }
    return content;
}

void FillBand(RView* view, const LongRect& band, const RGB16& color) {
    // Content that touches an edge of the view leaves no band there, so there is nothing to fill.
    if (band.IsEmpty()) return;
    ShortRect area;
    view->LocalToWindowRect(band, &area);
    view->GetPort()->FillRectWithColor(area, color.red, color.green, color.blue);
}

}  // namespace

const RGB16& GetEraseColorSetting() {
    // The index alone gives a colour its role, here and in the getters below, so these numbers
    // must follow the order of the settings table.
    return GetUISettings().colors[0];
}

const RGB16& GetFaceColorSetting() {
    return GetUISettings().colors[1];
}

const RGB16& GetHighlightColorSetting() {
    return GetUISettings().colors[2];
}

const RGB16& GetShadowColorSetting() {
    return GetUISettings().colors[3];
}

const RGB16& GetMenuColorSetting() {
    return GetUISettings().colors[11];
}

void REraseDrawer::GetColor(RGB16* color) {
    *color = GetEraseColorSetting();
}

void RGrayDrawer::GetColor(RGB16* color) {
    *color = GetFaceColorSetting();
}

void RWhiteDrawer::GetColor(RGB16* color) {
    *color = {0xFFFF, 0xFFFF, 0xFFFF};
}

void RMenuColorDrawer::GetColor(RGB16* color) {
    *color = GetMenuColorSetting();
}

// Ignores the rectangle passed in. The top and bottom bands take the full width and the side bands
// only the content's height, so no pixel is filled twice: an extent of {0, 0, 100, 200} around
// content {20, 10, 80, 190} gives {0, 0, 20, 200}, {20, 0, 80, 10}, {20, 190, 80, 200} and {80, 0,
// 100, 200}.
void RBorderGrayDrawer::Draw(RView* view, const LongRect&) {
    LongRect extent;
    view->GetExtent(&extent);
    const LongRect content = ContentRect(view);
    RGB16 color;
    GetColor(&color);
    FillBand(view, {extent.top, extent.left, content.top, extent.right}, color);
    FillBand(view, {content.top, extent.left, content.bottom, content.left}, color);
    FillBand(view, {content.top, content.right, content.bottom, extent.right}, color);
    FillBand(view, {content.bottom, extent.left, extent.bottom, extent.right}, color);
}
