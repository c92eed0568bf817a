/*
 * Measures and paints menu items that have a text and a shortcut column. Measuring and drawing
 * split the item at its tab and use the same font, so the width reserved by the first fits what
 * the second draws. Drawing works on the caller's context and puts its text colour, background
 * mode and font back.
 */
#include "platform/windowprocs/OwnerDrawnItems.h"

#include <string_view>

#include "platform/menus/RWinMenuBar.h"
#include "platform/ports/UIFonts.h"
#include "platform/toolbox/Ctl3D.h"
#include "winsys/api/WinGDI.h"
#include "winsys/api/WinUser.h"

namespace {

// Covers the 12-pixel indent, the 6-pixel right margin and 6 pixels between the columns. Texts of
// 80 and 40 pixels give 144: the text ends at 92 and the shortcut runs from 98 to 138.
constexpr UINT kColumnGap = 24;
constexpr int kTextIndent = 12;
constexpr int kShortcutMargin = 6;
constexpr COLORREF kSelectedGreyText = 0x606060;

struct Columns {
    std::string_view text;
    std::string_view shortcut;
};

// The parts are views into the item's own buffer, so they must not outlive it. Only the first tab
// splits; without one the shortcut is empty.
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
        // A null font selects nothing, so previous_ stays null and the destructor leaves the
        // context alone.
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
    // The offsets are fixed from the top left corner and keep the mark within 9 pixels, left of
    // the text at 12.
    MoveToEx(dc, rect.left + 3, rect.top + 7, nullptr);
    LineTo(dc, rect.left + 6, rect.top + 10);
    LineTo(dc, rect.left + 9, rect.top + 3);
    SelectObject(dc, previous);
    DeleteObject(ToGdiObject(pen));
}

}  // namespace

void MeasureOwnerDrawnMenuItem(const RMenuItemText& item, UINT* width, UINT* height) {
    HDC dc = GetDC(nullptr);
    const Columns columns = SplitAtTab(item);
    SIZE text{0, 0};
    SIZE shortcut{0, 0};
    {
        // The inner block ends the font's selection before the context is released.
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
    // A 13-pixel text in a 20-pixel item starts 3 pixels down.
    const int top = rect.top + (rect.bottom - rect.top - text.cy) / 2;
    TextOutA(dc, rect.left + kTextIndent, top, columns.text.data(),
             static_cast<int>(columns.text.size()));
    const SIZE shortcut = Extent(dc, columns.shortcut);
    TextOutA(dc, rect.right - kShortcutMargin - shortcut.cx, top, columns.shortcut.data(),
             static_cast<int>(columns.shortcut.size()));
    SetTextColor(dc, previousColour);
    SetBkMode(dc, previousMode);
}
