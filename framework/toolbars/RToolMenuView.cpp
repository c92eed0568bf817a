/*
 * Draws the items of a pop-up strip of tool variants and shows a tooltip for the hilited one. Each
 * DrawItem call looks up its variant in the tool record, draws the icon in its plain, selected or
 * dimmed look, and then shows the tip if that icon was not the last to have one.
 */
#include "framework/toolbars/RToolMenuView.h"

#include "foundation/strings/FixedStrings.h"
#include "framework/toolbars/TToolbarView.h"
#include "platform/icons/RIconCache.h"
#include "platform/tooltips/ToolTipWindow.h"
#include "winsys/api/Windows.h"

namespace {

// The tip stands this far beyond the item, along the strip.
constexpr int16_t kTipDistance = 20;

}  // namespace

// The tool is kept as a plain pointer and read at each draw, so it must outlive the strip.
RToolMenuView::RToolMenuView(int16_t itemWidth, int16_t itemHeight, int16_t itemCount,
                             bool horizontal, ToolRecord* tool)
    : RMenuView(itemWidth, itemHeight, itemCount, !horizontal), tool_(tool) {}

void RToolMenuView::AppendKeyToTitle(RString& text, uint16_t key) {
    if (key == 0) return;
    // Only a to z are raised, so 'b' shows as (B) while digits and other characters stay as they
    // are.
    if (key >= 'a' && key <= 'z') key = static_cast<uint16_t>(key - ('a' - 'A'));
    text.AppendChar(' ');
    text.AppendChar('(');
    text.AppendChar(key);
    text.AppendChar(')');
}

void RToolMenuView::DrawItem(int16_t item, const ShortRect& corner, bool hilited) {
    // Items count from 1 and variants from 0; an item outside the list draws nothing.
    if (tool_ == nullptr || !tool_->HasVariants() || item < 1 ||
        item > static_cast<int16_t>(tool_->variants->size()))
        return;
    const ToolVariant& variant = (*tool_->variants)[static_cast<size_t>(item - 1)];
    if (variant.icon == 0) return;
    ShortRect rect{corner.top, corner.left, static_cast<int16_t>(corner.top + GetMenuItemHeight()),
                   static_cast<int16_t>(corner.left + GetMenuItemWidth())};
    if (variant.enabled) {
        const int32_t key =
            hilited ? variant.icon + TToolbarView::kIconSelectedOffset : variant.icon;
        GetIconCache()->DrawIcon(GetItemPort(), rect, key, false);
    } else {
        GetIconCache()->DrawIconDimmed(GetItemPort(), rect, variant.icon);
    }
    // Redrawing the same hilited item does not bring the tip up again. A disabled variant gets its
    // tip too.
    if (!hilited || variant.icon == lastTipIcon_) return;
    RString255 text(variant.title);
    AppendKeyToTitle(text, static_cast<uint16_t>(variant.key));
    lastTipIcon_ = variant.icon;
    // The strip's window is the one under the pointer while an item is hilited.
    POINT at{corner.left, corner.top};
    POINT cursor{};
    GetCursorPos(&cursor);
    ClientToScreen(WindowFromPoint(cursor), &at);
    // Just one axis is worked out and the other stays -1. With an item at x = 100 that is 24 wide,
    // h becomes 144.
    ShortPoint point{-1, -1};
    if (!IsSingleColumn()) {
        point.h = static_cast<int16_t>(at.x + GetMenuItemWidth() + kTipDistance);
    } else {
        point.v = static_cast<int16_t>(at.y + GetMenuItemHeight() + kTipDistance);
    }
    char buffer[260];
    text.CopyToNulTerminated(buffer);
    ShowToolTip(point, buffer, nullptr);
}
