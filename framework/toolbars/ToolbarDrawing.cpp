/*
 * Paints the toolbar's cells and handles the tooltip and the pop-up strip of variants. Draw goes
 * through the tools that touch the update area, passing each to DrawTool for its icon and, if it
 * has variants, to DrawVariantMark for the triangle; DrawToolState does the same for a single tool
 * once the view has focus. Tool frames are in view coordinates, so each drawing step converts them
 * to window coordinates first.
 */
#include <memory>

#include "foundation/failure/Failure.h"
#include "framework/application/RApplication.h"
#include "framework/toolbars/RToolMenuView.h"
#include "framework/toolbars/TToolbarView.h"
#include "platform/icons/RIconCache.h"
#include "platform/menus/PopUpMenus.h"
#include "platform/ports/PolygonBuffer.h"
#include "platform/ports/RGDPort.h"
#include "platform/toolbox/ToolboxTime.h"

namespace {

constexpr RGB16 kWhite{0xFFFF, 0xFFFF, 0xFFFF};
constexpr uint16_t kMarkGrey = 0x8000;

LongRect ToLong(const ShortRect& rect) {
    return {rect.top, rect.left, rect.bottom, rect.right};
}

}  // namespace

void TToolbarView::Draw(const LongRect& update) {
    RGDPort* port = GetPort();
    if (port == nullptr) return;
    LongRect extent;
    GetExtent(&extent);
    RGB16 erase;
    GetEraseColor(&erase);
    // Only a view erased in white gets this line, which runs one pixel to the left of its area.
    if (erase == kWhite) {
        ShortRect area;
        LocalToWindowRect(extent, &area);
        port->ResetPen();
        port->DrawLine(static_cast<int16_t>(area.left - 1), area.top,
                       static_cast<int16_t>(area.left - 1), static_cast<int16_t>(area.bottom - 1));
    }
    ForEachTool([&](ToolRecord& tool) {
        if (!ToLong(tool.frame).Touches(update)) return;
        ShortRect frame;
        LocalToWindowRect(ToLong(tool.frame), &frame);
        port->SetBackColor(kWhite);
        port->ResetPen();
        // The line lies one pixel above the cell and starts one pixel to its left, outside the
        // frame passed on for the icon.
        port->DrawLine(static_cast<int16_t>(frame.left - 1), static_cast<int16_t>(frame.top - 1),
                       frame.right, static_cast<int16_t>(frame.top - 1));
        const bool dimmed = !tool.IsEnabled() || IsDimmed();
        // A tool also looks pressed when its current command is the selected one. The test for 0
        // keeps an empty cell, whose command is 0, from looking pressed while nothing is selected.
        const bool on =
            tool.IsOn() || (selectedCommand_ != 0 && selectedCommand_ == tool.data.command);
        DrawTool(tool.data.command, tool, on, dimmed, tool.GetIcon());
        if (tool.HasVariants()) DrawVariantMark(tool);
    });
}

void TToolbarView::DrawTool(int16_t, ToolRecord& tool, bool on, bool dimmed, int32_t icon) {
    RGDPort* port = GetPort();
    if (port == nullptr) return;
    port->ResetPen();
    if (icon == 0) return;
    // Icon 200 becomes 250 when pressed. The test for 0 has to come first, or a pressed tool
    // without an icon would ask for icon 50.
    if (on) icon += kIconSelectedOffset;
    ShortRect frame;
    LocalToWindowRect(ToLong(tool.frame), &frame);
    if (dimmed) {
        GetIconCache()->DrawIconDimmed(port, frame, icon);
    } else {
        GetIconCache()->DrawIcon(port, frame, icon, false);
    }
}

void TToolbarView::DrawVariantMark(const ToolRecord& tool) {
    RGDPort* port = GetPort();
    if (port == nullptr) return;
    ShortRect frame;
    LocalToWindowRect(ToLong(tool.frame), &frame);
    const int32_t r = frame.right;
    const int32_t b = frame.bottom;
    PolygonBuffer mark;
    mark.Init(3);
    // A wide or square view gets a triangle pointing down, a tall one a triangle pointing right.
    // For a cell whose right edge is 100 and bottom edge 50, the first has its tip at (94, 45) and
    // its base from (91, 42) to (97, 42).
    if (GetSize().h >= GetSize().v) {
        mark.Start(r - 6, b - 5);
        mark.AddPoint(r - 9, b - 8);
        mark.AddPoint(r - 3, b - 8);
    } else {
        mark.Start(r - 3, b - 6);
        mark.AddPoint(r - 6, b - 3);
        mark.AddPoint(r - 6, b - 9);
    }
    if (!tool.IsEnabled()) {
        port->SetPen(RGDPort::kPenCopy, RGDPort::kPenSolid, 1, kMarkGrey, kMarkGrey, kMarkGrey);
        port->SetFill(0, kMarkGrey, kMarkGrey, kMarkGrey);
    }
    port->FramePolygon(mark);
    port->PaintPolygon(mark);
    // The grey pen and fill are undone here so that they don't carry over to whatever is drawn
    // next in the port.
    port->ResetPen();
    port->ResetFill();
}

void TToolbarView::DrawToolState(ToolRecord& tool, bool on) {
    if (!Focus(true)) return;
    // The pressed look comes from the caller alone, so a tool can be shown pressed without
    // changing its on state or the selected command.
    DrawTool(tool.data.command, tool, on, !tool.IsEnabled(), tool.GetIcon());
    if (tool.HasVariants()) DrawVariantMark(tool);
}

void TToolbarView::AdjustCursor(const LongPoint& point) {
    RView::AdjustCursor(point);
    ToolRecord* tool = FindToolAt(point);
    RApplication* application = GetApplication();
    if (tool == nullptr || application == nullptr) return;
    // The title is copied into a longer string, so adding the key leaves the tool's own title as
    // it was.
    RString255 text(tool->GetTitle());
    RToolMenuView::AppendKeyToTitle(text, static_cast<uint16_t>(tool->GetKey()));
    application->ShowTooltip(this, ToLong(tool->frame), text, ReadTickCount());
}

void TToolbarView::ShowVariantsMenu(ToolRecord& tool) {
    if (!tool.HasVariants()) return;
    const bool horizontal = GetSize().h >= GetSize().v;
    auto menu = std::make_unique<RToolMenuView>(toolWidth_, toolHeight_, tool.CountCommands(),
                                                horizontal, &tool);
    ShortRect frame;
    LocalToWindowRect(ToLong(tool.frame), &frame);
    // The strip opens at the cell's lower left corner in a horizontal toolbar and at its upper
    // right corner in a vertical one.
    const int16_t h = horizontal ? frame.left : frame.right;
    const int16_t v = horizontal ? frame.bottom : frame.top;
    const int16_t choice = PopUpMenuAt(*menu, GetNativeWindow(), h, v);
    if (RApplication* application = GetApplication()) application->EnableTooltips(true);
    // Choices count from 1, so choice 3 is variant 2 of the list; 0 or a number past the last
    // variant leaves the tool unchanged.
    if (choice < 1 || choice > tool.CountCommands()) return;
    const ToolVariant& variant = (*tool.variants)[static_cast<size_t>(choice - 1)];
    if (!IsModeMenuCommand(variant.menuCommand) || !variant.enabled) return;
    // This replaces the tool's title, key, icon and enabled state, so its cell must be drawn
    // again; the toolbar's selected command is not touched here.
    tool.SwitchToVariant(variant.command);
    InvalidateTool(tool);
}
