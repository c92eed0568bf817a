/*
 * Draws the menu bar into a window's frame and supplies the window class whose procedure draws an
 * open pop-up menu. Both take their rectangles from the layout functions and their colours from
 * the item records, where the selected item is the one with MFS_HILITE; a new selection therefore
 * shows once the record is changed and the window painted again. A pop-up window finds its menu
 * through GWLP_USERDATA, which has to be set before its first WM_PAINT. Owner-drawn pop-up items
 * are handed to the owner window instead.
 */
#include "winsys/menus/MenuPainting.h"

#include <string>

#include "winsys/api/WinControls.h"
#include "winsys/api/WinGDI.h"
#include "winsys/menus/MenuLayout.h"

namespace {

constexpr char kPopupClass[] = "#32768";
// Equal to the margin the layout allows on each side. In an item 152 wide the text runs from 18 to
// 134, just enough for a label of 60, the gap of 16 and a shortcut of 40.
constexpr int kPopupTextLeft = 18;
constexpr int kPopupTextRight = 18;

COLORREF TextColour(const MenuItemRecord& item, bool highlighted) {
    if (item.IsGrayed()) return GetSysColor(COLOR_GRAYTEXT);
    return GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
}

void FillWith(HDC dc, const RECT& rect, int colour) {
    FillRect(dc, &rect, GetSysColorBrush(colour));
}

void DrawLabel(HDC dc, const std::string& text, RECT rect, UINT format) {
    // DT_VCENTER takes effect only together with DT_SINGLELINE.
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect,
              format | DT_SINGLELINE | DT_VCENTER);
}

// The small icon of a maximised document's system menu: a framed square.
void DrawBitmapItem(HDC dc, const RECT& rect) {
    // With a small icon of 16 the square is 12 across, centred in an item 20 wide, so 4 remain on
    // either side.
    const int size = GetSystemMetrics(SM_CXSMICON) - 4;
    const int left = rect.left + (rect.right - rect.left - size) / 2;
    const int top = rect.top + (rect.bottom - rect.top - size) / 2;
    RECT icon{left, top, left + size, top + size};
    FillWith(dc, icon, COLOR_WINDOWFRAME);
    InflateRect(&icon, -1, -1);
    FillWith(dc, icon, COLOR_WINDOW);
}

void DrawBarItem(HDC dc, const MenuItemRecord& item, const RECT& rect) {
    const bool highlighted = (item.state & MFS_HILITE) != 0;
    FillWith(dc, rect, highlighted ? COLOR_HIGHLIGHT : COLOR_MENU);
    if ((item.type & MFT_BITMAP) != 0) return DrawBitmapItem(dc, rect);
    SetTextColor(dc, TextColour(item, highlighted));
    DrawLabel(dc, item.text, rect, DT_CENTER);
}

void DrawCheckMark(HDC dc, const RECT& rect) {
    const int middle = (rect.top + rect.bottom) / 2;
    RECT mark{rect.left + 6, middle - 3, rect.left + 12, middle + 3};
    FillRect(dc, &mark, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

void DrawSubMenuArrow(HDC dc, const RECT& rect) {
    const int middle = (rect.top + rect.bottom) / 2;
    // Four columns one pixel wide, 7, 5, 3 and 1 high, make a triangle pointing right.
    for (int i = 0; i < 4; ++i) {
        RECT column{rect.right - 12 + i, middle - 3 + i, rect.right - 11 + i, middle + 4 - i};
        FillRect(dc, &column, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
}

void DrawOwnerDrawnItem(HWND popup, HMENU menu, HDC dc, const MenuItemRecord& item,
                        const RECT& rect) {
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_MENU;
    draw.itemID = item.id;
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = ((item.state & MFS_HILITE) != 0 ? ODS_SELECTED : 0) |
                     (item.IsGrayed() ? ODS_GRAYED : 0) |
                     ((item.state & MFS_CHECKED) != 0 ? ODS_CHECKED : 0);
    // For menus this field carries the menu handle, not a window.
    draw.hwndItem = reinterpret_cast<HWND>(menu);
    draw.hDC = dc;
    draw.rcItem = rect;
    draw.itemData = item.data;
    // The tracker creates the pop-up window with the tracked window as its owner, so this reaches
    // the same window that was asked for the item's size.
    SendMessageA(GetWindow(popup, GW_OWNER), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
}

void DrawPopupItem(HDC dc, const MenuItemRecord& item, const RECT& rect) {
    // No background is filled, as PaintPopup has already painted the whole client area. In a
    // separator from 20 to 28 the two lines fall on rows 23 and 24.
    if (item.IsSeparator()) {
        const int middle = (rect.top + rect.bottom) / 2;
        FillWith(dc, {rect.left + 1, middle - 1, rect.right - 1, middle}, COLOR_BTNSHADOW);
        FillWith(dc, {rect.left + 1, middle, rect.right - 1, middle + 1}, COLOR_BTNHIGHLIGHT);
        return;
    }
    const bool highlighted = (item.state & MFS_HILITE) != 0;
    FillWith(dc, rect, highlighted ? COLOR_HIGHLIGHT : COLOR_MENU);
    SetTextColor(dc, TextColour(item, highlighted));
    RECT text{rect.left + kPopupTextLeft, rect.top, rect.right - kPopupTextRight, rect.bottom};
    const size_t tab = item.text.find('\t');
    DrawLabel(dc, item.text.substr(0, tab), text, DT_LEFT);
    if (tab != std::string::npos) DrawLabel(dc, item.text.substr(tab + 1), text, DT_RIGHT);
    if ((item.state & MFS_CHECKED) != 0) DrawCheckMark(dc, rect);
    if (item.subMenu != nullptr) DrawSubMenuArrow(dc, rect);
}

void PaintPopup(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    auto menu = reinterpret_cast<HMENU>(GetWindowLongPtrA(window, GWLP_USERDATA));
    RECT client;
    GetClientRect(window, &client);
    FillWith(dc, client, COLOR_MENU);
    const MenuRecord* record = FindMenuRecord(menu);
    if (record != nullptr) {
        HGDIOBJ font = SelectMenuFont(dc);
        // Text leaves the background alone, so the highlight filled beneath it stays visible.
        SetBkMode(dc, TRANSPARENT);
        const PopupLayout layout = LayOutPopup(menu);
        // The owner's drawing may change the menu: each item is looked up afresh.
        for (size_t i = 0; i < layout.rects.size(); ++i) {
            record = FindMenuRecord(menu);
            if (record == nullptr || i >= record->items.size()) break;
            // A copy, because a reference into the record could dangle while the owner handles
            // WM_DRAWITEM.
            const MenuItemRecord item = record->items[i];
            if ((item.type & MFT_OWNERDRAW) != 0)
                DrawOwnerDrawnItem(window, menu, dc, item, layout.rects[i]);
            else
                DrawPopupItem(dc, item, layout.rects[i]);
        }
        for (int x : layout.bars) {
            FillWith(dc, {x - 1, 0, x, layout.size.cy}, COLOR_BTNSHADOW);
            FillWith(dc, {x, 0, x + 1, layout.size.cy}, COLOR_BTNHIGHLIGHT);
        }
        SelectObject(dc, font);
    }
    EndPaint(window, &paint);
}

LRESULT PopupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            PaintPopup(window);
            return 0;
        case WM_MOUSEACTIVATE:
            // A click on a pop-up menu must not take the activation away from the window that
            // opened it.
            return MA_NOACTIVATE;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

void PaintMenuBar(HWND window) {
    const RECT bar = MenuBarRect(window);
    HMENU menu = GetMenu(window);
    const MenuRecord* record = FindMenuRecord(menu);
    if (IsRectEmpty(&bar) || record == nullptr) return;
    // The window DC starts at the window's top left corner, the same origin as the bar's
    // rectangles; a client DC would not reach the frame.
    HDC dc = GetWindowDC(window);
    HGDIOBJ font = SelectMenuFont(dc);
    SetBkMode(dc, TRANSPARENT);
    // The items may end before the bar does, so the whole bar is filled first.
    FillWith(dc, bar, COLOR_MENU);
    const std::vector<RECT> rects = BarItemRects(window, menu);
    for (size_t i = 0; i < rects.size(); ++i) DrawBarItem(dc, record->items[i], rects[i]);
    SelectObject(dc, font);
    ReleaseDC(window, dc);
}

// Registered on first use, so that a reset of the program's classes leaves it to be made
// again.
LPCSTR PopupMenuClass() {
    WNDCLASSA existing;
    if (GetClassInfoA(nullptr, kPopupClass, &existing)) return kPopupClass;
    WNDCLASSA popup{CS_GLOBALCLASS, PopupProc, 0,       0,       nullptr,
                    nullptr,        nullptr,   nullptr, nullptr, kPopupClass};
    RegisterClassA(&popup);
    return kPopupClass;
}
