/*
 * Works out where the items of a menu bar or pop-up menu lie, from the menu's record and the width
 * of its text in the menu font. Painting and hit testing both go through these functions, so an
 * item is drawn and clicked in the same place. Nothing is cached: a call measures the record as it
 * stands, and its rectangles go stale once the menu changes. Sizes of owner-drawn pop-up items are
 * only read during layout, so MeasureOwnerDrawnItems has to store them first.
 */
#include "winsys/menus/MenuLayout.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "winsys/api/WinControls.h"
#include "winsys/windows/NonClient.h"
#include "winsys/windows/WindowRecords.h"

namespace {

constexpr int kBarPadding = 6;
constexpr int kPopupMargin = 18;  // room for the check mark on the left and the arrow on the right
constexpr int kTabGap = 16;
constexpr int kSeparatorHeight = 8;

// The text as shown: single "&" markers gone, "&&" shown as one.
std::string ShownText(const std::string& text) {
    std::string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    return shown;
}

SIZE TextSize(HDC dc, const std::string& text) {
    SIZE size{0, 0};
    const std::string shown = ShownText(text);
    GetTextExtentPoint32A(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
    return size;
}

// The widths of the part before the tab and of the part after it.
std::pair<int, int> PopupTextWidths(HDC dc, const MenuItemRecord& item) {
    const size_t tab = item.text.find('\t');
    const int label = TextSize(dc, item.text.substr(0, tab)).cx;
    const int shortcut = tab == std::string::npos ? 0 : TextSize(dc, item.text.substr(tab + 1)).cx;
    return {label, shortcut};
}

int BarItemWidth(HDC dc, const MenuItemRecord& item) {
    if ((item.type & MFT_BITMAP) != 0) return GetSystemMetrics(SM_CXSMICON) + 2 * 2;
    return TextSize(dc, item.text).cx + 2 * kBarPadding;
}

// A memory DC with the menu font, for measuring text without a window. dc_ has to stay declared
// before font_, since the font is selected into it during construction; the old font goes back
// before the DC is deleted.
class MeasuringDC {
public:
    MeasuringDC() : dc_(CreateCompatibleDC(nullptr)), font_(SelectMenuFont(dc_)) {}
    ~MeasuringDC() {
        SelectObject(dc_, font_);
        DeleteDC(dc_);
    }
    MeasuringDC(const MeasuringDC&) = delete;
    MeasuringDC& operator=(const MeasuringDC&) = delete;
    HDC dc() const { return dc_; }

private:
    HDC dc_;
    HGDIOBJ font_;
};

}  // namespace

HGDIOBJ SelectMenuFont(HDC dc) {
    return SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
}

RECT MenuBarRect(HWND window) {
    const Window* record = LookupWindowRecord(window);
    if (record == nullptr || (record->style & WS_CHILD) != 0 || record->menu == nullptr ||
        (record->style & WS_MINIMIZE) != 0)
        return {0, 0, 0, 0};
    // The client edge lies between the bar and the client area, so it is left out of the side
    // borders and taken off the bottom. With the window's top at 100, the client area's at 146 and
    // an edge of 2, the bar ends at 44 in window coordinates and starts one menu height above
    // that.
    const SIZE border = BorderThickness(record->style, record->exStyle & ~WS_EX_CLIENTEDGE);
    const int width = record->rect.right - record->rect.left;
    const int bottom =
        record->client.top - record->rect.top -
        ((record->exStyle & WS_EX_CLIENTEDGE) != 0 ? GetSystemMetrics(SM_CYEDGE) : 0);
    return {border.cx, bottom - GetSystemMetrics(SM_CYMENU), width - border.cx, bottom};
}

std::vector<RECT> BarItemRects(HWND window, HMENU menu) {
    std::vector<RECT> rects;
    const MenuRecord* record = FindMenuRecord(menu);
    if (record == nullptr) return rects;
    const RECT bar = MenuBarRect(window);
    MeasuringDC measuring;
    int x = bar.left;
    for (const MenuItemRecord& item : record->items) {
        const int width = BarItemWidth(measuring.dc(), item);
        rects.push_back({x, bar.top, std::min<LONG>(x + width, bar.right), bar.bottom});
        x += width;
    }
    return rects;
}

namespace {

constexpr int kColumnBarGap = 4;

int PopupItemHeight(const MenuItemRecord& item) {
    if ((item.type & MFT_OWNERDRAW) != 0) return static_cast<int>(item.measured.cy);
    return item.IsSeparator() ? kSeparatorHeight : GetSystemMetrics(SM_CYMENU);
}

bool StartsColumn(const MenuItemRecord& item) {
    return (item.type & (MFT_MENUBREAK | MFT_MENUBARBREAK)) != 0;
}

}  // namespace

// Items run down in columns; an item with a break starts the next column to the right
// (after a gap with a bar for MFT_MENUBARBREAK). Every item of a column is as wide as the
// widest.
PopupLayout LayOutPopup(HMENU menu) {
    PopupLayout layout;
    const MenuRecord* record = FindMenuRecord(menu);
    if (record == nullptr) return layout;
    MeasuringDC measuring;
    int x = 0;
    int y = 0;
    size_t columnStart = 0;
    int label = 0;
    int shortcut = 0;
    int ownerDrawn = 0;
    // Left and right edges wait until here, because a column's width is known only after its last
    // item. A label of 60 with a shortcut of 40 gives 36 + 60 + 16 + 40 = 152, unless an
    // owner-drawn item needs more. The running widths are then cleared for the next column.
    auto closeColumn = [&](size_t end) {
        int width = 2 * kPopupMargin + label + (shortcut > 0 ? kTabGap + shortcut : 0);
        width = std::max(width, ownerDrawn);
        for (size_t i = columnStart; i < end; ++i) {
            layout.rects[i].left = x;
            layout.rects[i].right = x + width;
        }
        layout.size.cx = x + width;
        x += width;
        label = shortcut = ownerDrawn = 0;
        columnStart = end;
    };
    for (size_t i = 0; i < record->items.size(); ++i) {
        const MenuItemRecord& item = record->items[i];
        if (i > 0 && StartsColumn(item)) {
            closeColumn(i);
            if ((item.type & MFT_MENUBARBREAK) != 0) {
                // closeColumn has already moved x past the column: after a first one of 100 the
                // bar lies at 102 and the next column starts at 104.
                layout.bars.push_back(x + kColumnBarGap / 2);
                x += kColumnBarGap;
            }
            y = 0;
        }
        const int height = PopupItemHeight(item);
        layout.rects.push_back({0, y, 0, y + height});
        y += height;
        layout.size.cy = std::max<LONG>(layout.size.cy, y);
        if ((item.type & MFT_OWNERDRAW) != 0) {
            ownerDrawn = std::max(ownerDrawn, static_cast<int>(item.measured.cx) + kPopupMargin);
            continue;
        }
        const auto widths = PopupTextWidths(measuring.dc(), item);
        label = std::max(label, widths.first);
        shortcut = std::max(shortcut, widths.second);
    }
    // The last column has no break after it, so it is closed here; an empty menu thereby gets the
    // two margins as its width.
    closeColumn(record->items.size());
    return layout;
}

std::vector<RECT> PopupItemRects(HMENU menu) {
    return LayOutPopup(menu).rects;
}

SIZE PopupSize(HMENU menu) {
    return LayOutPopup(menu).size;
}

void MeasureOwnerDrawnItems(HMENU menu, HWND owner) {
    MenuRecord* record = FindMenuRecord(menu);
    if (record == nullptr) return;
    for (size_t i = 0; i < record->items.size(); ++i) {
        const MenuItemRecord& item = record->items[i];
        if ((item.type & MFT_OWNERDRAW) == 0) continue;
        // The height starts at the usual menu height and the width at 0, which is what an owner
        // that leaves them alone gets.
        MEASUREITEMSTRUCT measure{
            ODT_MENU, 0, item.id, 0, static_cast<UINT>(GetSystemMetrics(SM_CYMENU)), item.data};
        SendMessageA(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
        // The owner may have changed the menu meanwhile.
        record = FindMenuRecord(menu);
        if (record == nullptr || i >= record->items.size()) return;
        record->items[i].measured = {static_cast<LONG>(measure.itemWidth),
                                     static_cast<LONG>(measure.itemHeight)};
    }
}

int ItemAt(const std::vector<RECT>& rects, POINT point) {
    // PtInRect leaves out the right and bottom edges, so a point where two items touch belongs to
    // just one of them.
    for (size_t i = 0; i < rects.size(); ++i)
        if (PtInRect(&rects[i], point)) return static_cast<int>(i);
    return -1;
}

char MnemonicOf(const MenuItemRecord& item) {
    const std::string& text = item.text;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] != '&')
            return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
        // Steps over the second half of a "&&". In "A && &B" it would otherwise be taken for a
        // marker of the space after it, and B would not be found.
        ++i;
    }
    return 0;
}
