/*
 * Turns a document's bytes into a bounded string and paints it; setting new content invalidates
 * the view so that Draw shows it.
 */
#include "app/TextPageView.h"

#include <algorithm>

#include "foundation/objects/ClassRegistry.h"
#include "foundation/utilities/UISettings.h"
#include "platform/ports/RGDPort.h"

REGISTER_CLASS(TextPageView)

namespace {

constexpr int16_t kMargin = 4;

}  // namespace

void TextPageView::SetContent(const std::vector<uint8_t>& bytes) {
    const size_t limit = std::min(bytes.size(), static_cast<size_t>(kShownBytes));
    // Without a NUL the search stops at the limit of 16384 bytes; the bytes 65, 66, 0, 67 give a
    // length of 2.
    const auto end = std::find(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(limit), 0);
    text_.AssignBytes(bytes.data(), static_cast<int32_t>(end - bytes.begin()));
    Invalidate();
}

void TextPageView::Draw(const LongRect&) {
    RGDPort* port = GetPort();
    if (port == nullptr) return;
    LongRect extent;
    GetExtent(&extent);
    ShortRect area;
    LocalToWindowRect(extent, &area);
    port->FillRectWithColor(area, 0xFFFF, 0xFFFF, 0xFFFF);
    // The background is filled before the inset is taken, so the 4-unit margin is white too.
    ShortRect inset = area;
    inset.left = static_cast<int16_t>(inset.left + kMargin);
    inset.top = static_cast<int16_t>(inset.top + kMargin);
    port->SetTextStyle(GetUISettings().textStyle);
    port->SetForeColor(RGB16{});
    port->DrawTextInRect(inset, text_, 0, 0);
}
