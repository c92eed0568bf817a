#include "platform/windowprocs/OwnerDrawnItems.h"

#include <string_view>

#include "platform/menus/MenuItemPainter.h"
#include "platform/menus/OwnerDrawnItemData.h"
#include "platform/menus/RWinMenuBar.h"
#include "platform/ports/UIFonts.h"
#include "platform/toolbox/Ctl3D.h"
#include "winsys/api/WinControls.h"
#include "winsys/api/WinGDI.h"
#include "winsys/api/WinUser.h"

namespace {

constexpr UINT kColumnGap = 24;
constexpr int kTextIndent = 12;
constexpr int kShortcutMargin = 6;
constexpr COLORREF kSelectedGreyText = 0x606060;

struct Columns {
    std::string_view text;
    std::string_view shortcut;
};

Columns SplitAtTab(const RMenuItemText& item) {
    const std::string_view whole(item.text.GetBuffer(),
                                 static_cast<size_t>(item.text.GetByteLength()));
    const size_t tab = whole.find('\t');
    if (tab == std::string_view::npos) return {whole, {}};
    return {whole.substr(0, tab), whole.substr(tab + 1)};
}

SIZE Extent(HDC dc, std::string_view text) {
    SIZE size{0, 0};
    GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
    return size;
}

// Selects the menu font into the context for its life, when the fonts exist.
class MenuFontScope {
public:
    explicit MenuFontScope(HDC dc) : dc_(dc) {
        HFONT font = IsWindowsVersion4OrLater() ? GetUIFont() : GetUIEmphasisFont();
        if (font != nullptr) previous_ = SelectObject(dc_, font);
    }
    ~MenuFontScope() {
        if (previous_ != nullptr) SelectObject(dc_, previous_);
    }
    MenuFontScope(const MenuFontScope&) = delete;
    MenuFontScope& operator=(const MenuFontScope&) = delete;

private:
    HDC dc_;
    HFONT previous_ = nullptr;
};

COLORREF TextColour(const MenuItemLook& look) {
    if (look.greyed) return look.selected ? kSelectedGreyText : GetSysColor(COLOR_GRAYTEXT);
    return GetSysColor(look.selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
}

void DrawCheckMark(HDC dc, const RECT& rect, COLORREF colour) {
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HPEN previous = SelectObject(dc, pen);
    MoveToEx(dc, rect.left + 3, rect.top + 7, nullptr);
    LineTo(dc, rect.left + 6, rect.top + 10);
    LineTo(dc, rect.left + 9, rect.top + 3);
    SelectObject(dc, previous);
    DeleteObject(ToGdiObject(pen));
}

const OwnerDrawnItemData* ItemData(ULONG_PTR itemData) {
    return reinterpret_cast<const OwnerDrawnItemData*>(itemData);
}

void MeasureItem(MEASUREITEMSTRUCT& measure) {
    const OwnerDrawnItemData& data = *ItemData(measure.itemData);
    if (data.kind == OwnerDrawnItemData::Kind::View)
        MeasureMenuViewItem(*data.view, &measure.itemWidth, &measure.itemHeight);
    else
        MeasureOwnerDrawnMenuItem(*data.text, &measure.itemWidth, &measure.itemHeight);
}

void DrawItem(const DRAWITEMSTRUCT& draw) {
    if (draw.itemAction != ODA_DRAWENTIRE && draw.itemAction != ODA_SELECT) return;
    const OwnerDrawnItemData& data = *ItemData(draw.itemData);
    if (data.kind == OwnerDrawnItemData::Kind::View) {
        data.view->PaintMenuItem(draw.hDC, static_cast<int16_t>(draw.itemID), draw.rcItem,
                                 draw.itemState == ODS_SELECTED);
        return;
    }
    const MenuItemLook look{(draw.itemState & ODS_SELECTED) != 0,
                            (draw.itemState & (ODS_GRAYED | ODS_DISABLED)) != 0,
                            (draw.itemState & ODS_CHECKED) != 0};
    DrawOwnerDrawnMenuItem(draw.hDC, draw.rcItem, *data.text, look);
}

}  // namespace

void MeasureMenuViewItem(const MenuItemPainter& view, UINT* width, UINT* height) {
    const int room = view.GetMenuItemWidth() - GetSystemMetrics(SM_CXMENUCHECK);
    *width = static_cast<UINT>(room < 0 ? 0 : room);
    *height = static_cast<UINT>(view.GetMenuItemHeight() < 0 ? 0 : view.GetMenuItemHeight());
}

bool HandleOwnerDrawnMenuMessage(UINT message, LPARAM lParam, LRESULT* result) {
    if (message == WM_MEASUREITEM) {
        auto& measure = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (measure.CtlType != ODT_MENU || measure.itemData == 0) return false;
        MeasureItem(measure);
    } else if (message == WM_DRAWITEM) {
        const auto& draw = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (draw.CtlType != ODT_MENU || draw.itemData == 0) return false;
        DrawItem(draw);
    } else {
        return false;
    }
    *result = TRUE;
    return true;
}

void MeasureOwnerDrawnMenuItem(const RMenuItemText& item, UINT* width, UINT* height) {
    HDC dc = GetDC(nullptr);
    const Columns columns = SplitAtTab(item);
    SIZE text{0, 0};
    SIZE shortcut{0, 0};
    {
        MenuFontScope font(dc);
        text = Extent(dc, columns.text);
        shortcut = Extent(dc, columns.shortcut);
    }
    ReleaseDC(nullptr, dc);
    *width = static_cast<UINT>(text.cx + shortcut.cx) + kColumnGap;
    *height = static_cast<UINT>(text.cy);
}

void DrawOwnerDrawnMenuItem(HDC dc, const RECT& rect, const RMenuItemText& item,
                            const MenuItemLook& look) {
    FillRect(dc, &rect, GetSysColorBrush(look.selected ? COLOR_HIGHLIGHT : COLOR_MENU));
    const COLORREF colour = TextColour(look);
    if (look.checked) DrawCheckMark(dc, rect, colour);
    MenuFontScope font(dc);
    const int previousMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF previousColour = SetTextColor(dc, colour);
    const Columns columns = SplitAtTab(item);
    const SIZE text = Extent(dc, columns.text);
    const int top = rect.top + (rect.bottom - rect.top - text.cy) / 2;
    TextOutA(dc, rect.left + kTextIndent, top, columns.text.data(),
             static_cast<int>(columns.text.size()));
    const SIZE shortcut = Extent(dc, columns.shortcut);
    TextOutA(dc, rect.right - kShortcutMargin - shortcut.cx, top, columns.shortcut.data(),
             static_cast<int>(columns.shortcut.size()));
    SetTextColor(dc, previousColour);
    SetBkMode(dc, previousMode);
}
