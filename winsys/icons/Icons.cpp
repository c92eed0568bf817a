// Icons as pixel arrays: an AND mask and an XOR colour per pixel, as the display applies
// them.

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "winsys/api/WinBase.h"
#include "winsys/api/WinGDI.h"
#include "winsys/api/WinIcons.h"

namespace {

constexpr int kStandardSize = 32;
constexpr uintptr_t kFirstStandard = 32512;
constexpr uintptr_t kLastStandard = 32516;

struct IconPixels {
    int width = 0;
    int height = 0;
    std::vector<bool> keep;        // the AND mask: the destination stays
    std::vector<COLORREF> colors;  // XOR-ed into what stays, or put where nothing stays
    bool shared = false;
};

std::map<uintptr_t, IconPixels> gIcons;
uintptr_t gNextHandle = 0x1000;

HICON Enter(IconPixels pixels) {
    const uintptr_t handle = gNextHandle++;
    gIcons[handle] = std::move(pixels);
    return reinterpret_cast<HICON>(handle);
}

// A disc in the icon's colour with a white sign, on a transparent ground.
IconPixels StandardIcon(uintptr_t id) {
    const COLORREF discs[] = {RGB(0, 128, 128), RGB(192, 0, 0), RGB(0, 0, 192), RGB(224, 192, 0),
                              RGB(0, 64, 192)};
    const COLORREF disc = discs[id - kFirstStandard];
    IconPixels icon;
    icon.width = icon.height = kStandardSize;
    icon.shared = true;
    for (int y = 0; y < kStandardSize; ++y) {
        for (int x = 0; x < kStandardSize; ++x) {
            const int dx = 2 * x - 31, dy = 2 * y - 31;
            const bool inside = dx * dx + dy * dy <= 30 * 30;
            const bool sign = x >= 14 && x < 18 && y >= 8 && y < 24 && (y < 19 || y >= 21);
            icon.keep.push_back(!inside);
            icon.colors.push_back(!inside ? RGB(0, 0, 0) : sign ? RGB(255, 255, 255) : disc);
        }
    }
    return icon;
}

HICON StandardHandle(uintptr_t id) {
    static std::map<uintptr_t, HICON> standard;
    auto found = standard.find(id);
    if (found != standard.end()) return found->second;
    return standard[id] = Enter(StandardIcon(id));
}

// The bitmap's pixels, top row first; empty when it cannot be read.
std::vector<COLORREF> ReadPixels(HBITMAP bitmap, int* width, int* height) {
    BITMAP info{};
    if (bitmap == nullptr || GetObjectA(bitmap, sizeof info, &info) == 0) return {};
    *width = info.bmWidth;
    *height = info.bmHeight;
    BITMAPINFO header{};
    header.bmiHeader = {
        sizeof(BITMAPINFOHEADER), info.bmWidth, -info.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<uint32_t> bits(static_cast<size_t>(info.bmWidth) * info.bmHeight);
    HDC screen = GetDC(nullptr);
    const int lines = GetDIBits(screen, bitmap, 0, static_cast<UINT>(info.bmHeight), bits.data(),
                                &header, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (lines != info.bmHeight) return {};
    std::vector<COLORREF> colors;
    for (uint32_t bit : bits)
        colors.push_back(
            RGB(static_cast<BYTE>(bit >> 16), static_cast<BYTE>(bit >> 8), static_cast<BYTE>(bit)));
    return colors;
}

}  // namespace

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
    const auto id = reinterpret_cast<uintptr_t>(name);
    if (instance != nullptr || !IS_INTRESOURCE(name) || id < kFirstStandard || id > kLastStandard) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return StandardHandle(id);
}

HICON CreateIconIndirect(const ICONINFO* info) {
    if (info == nullptr) return nullptr;
    IconPixels icon;
    int maskWidth = 0, maskHeight = 0;
    const std::vector<COLORREF> mask = ReadPixels(info->hbmMask, &maskWidth, &maskHeight);
    icon.colors = ReadPixels(info->hbmColor, &icon.width, &icon.height);
    if (icon.colors.empty() || maskWidth != icon.width || maskHeight != icon.height) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    for (COLORREF m : mask) icon.keep.push_back(m != RGB(0, 0, 0));
    return Enter(std::move(icon));
}

BOOL DestroyIcon(HICON icon) {
    auto found = gIcons.find(reinterpret_cast<uintptr_t>(icon));
    if (found == gIcons.end()) return FALSE;
    if (!found->second.shared) gIcons.erase(found);
    return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    auto found = gIcons.find(reinterpret_cast<uintptr_t>(icon));
    if (dc == nullptr || found == gIcons.end()) return FALSE;
    const IconPixels& pixels = found->second;
    for (int row = 0; row < pixels.height; ++row) {
        for (int column = 0; column < pixels.width; ++column) {
            const size_t at = static_cast<size_t>(row) * pixels.width + column;
            COLORREF color = pixels.colors[at];
            if (pixels.keep[at]) {
                const COLORREF under = GetPixel(dc, x + column, y + row);
                if (under == CLR_INVALID) continue;
                color = (under ^ color) & 0xFFFFFF;
            }
            SetPixel(dc, x + column, y + row, color);
        }
    }
    return TRUE;
}
