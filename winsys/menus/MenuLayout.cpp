#include "winsys/menus/MenuLayout.h"

#include <algorithm>
#include <cctype>
#include <string>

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

std::vector<RECT> PopupItemRects(HMENU menu) {
    std::vector<RECT> rects;
    const MenuRecord* record = FindMenuRecord(menu);
    if (record == nullptr) return rects;
    const SIZE size = PopupSize(menu);
    const int height = GetSystemMetrics(SM_CYMENU);
    int y = 0;
    for (const MenuItemRecord& item : record->items) {
        const int itemHeight = item.IsSeparator() ? kSeparatorHeight : height;
        rects.push_back({0, y, size.cx, y + itemHeight});
        y += itemHeight;
    }
    return rects;
}

SIZE PopupSize(HMENU menu) {
    const MenuRecord* record = FindMenuRecord(menu);
    if (record == nullptr) return {0, 0};
    MeasuringDC measuring;
    int label = 0;
    int shortcut = 0;
    int height = 0;
    for (const MenuItemRecord& item : record->items) {
        height += item.IsSeparator() ? kSeparatorHeight : GetSystemMetrics(SM_CYMENU);
        const auto widths = PopupTextWidths(measuring.dc(), item);
        label = std::max(label, widths.first);
        shortcut = std::max(shortcut, widths.second);
    }
    const int width = 2 * kPopupMargin + label + (shortcut > 0 ? kTabGap + shortcut : 0);
    return {width, height};
}

int ItemAt(const std::vector<RECT>& rects, POINT point) {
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
        ++i;
    }
    return 0;
}
