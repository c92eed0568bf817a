// Icons as pixel arrays: an AND mask and an XOR colour per pixel, as the display applies
// them.

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "winsys/api/WinBase.h"
#include "winsys/api/WinGDI.h"
#include "winsys/api/WinIcons.h"
#include "winsys/api/WinModules.h"
#include "winsys/icons/IconImage.h"
#include "winsys/system/StateReset.h"

namespace {

constexpr int kStandardSize = 32;
// The integer names LoadIconA takes without an instance. StandardIcon has one disc colour for each
// of these five, so widening the range needs more colours there.
constexpr uintptr_t kFirstStandard = 32512;
constexpr uintptr_t kLastStandard = 32516;

// The two vectors run in parallel, one element per pixel, row by row from the top. A kept pixel
// with black is transparent, since XOR with 0 changes nothing; a kept pixel with white inverts the
// ground.
struct IconPixels {
    int width = 0;
    int height = 0;
    std::vector<bool> keep;        // the AND mask: the destination stays
    std::vector<COLORREF> colors;  // XOR-ed into what stays, or put where nothing stays
    // DestroyIcon reports success for a shared icon but leaves it in place, as other holders may
    // have the same handle.
    bool shared = false;
    // Set by CreateIconIndirect; GetIconInfo starts its answer from it and adds fresh bitmaps.
    ICONINFO made{};  // what it was made from, less the bitmaps
};

std::map<uintptr_t, IconPixels> gIcons;
std::map<uintptr_t, HICON> gStandardHandles;
// ResetIcons does not rewind this counter, so a handle from before a reset does not match an icon
// made later.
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
            // Doubled coordinates put the centre between pixels 15 and 16, which get -1 and 1. The
            // limit of 30 is thus a radius of 15 pixels, and column 0, at -31, lies outside.
            const int dx = 2 * x - 31, dy = 2 * y - 31;
            const bool inside = dx * dx + dy * dy <= 30 * 30;
            // An exclamation mark four pixels wide: the bar covers rows 8 to 18 and the dot rows
            // 21 to 23.
            const bool sign = x >= 14 && x < 18 && y >= 8 && y < 24 && (y < 19 || y >= 21);
            icon.keep.push_back(!inside);
            icon.colors.push_back(!inside ? RGB(0, 0, 0) : sign ? RGB(255, 255, 255) : disc);
        }
    }
    return icon;
}

// Drawn at the first request and remembered, so repeated loads of one id give the same handle
// until ResetIcons.
HICON StandardHandle(uintptr_t id) {
    auto found = gStandardHandles.find(id);
    if (found != gStandardHandles.end()) return found->second;
    return gStandardHandles[id] = Enter(StandardIcon(id));
}

// The bitmap's pixels, top row first; empty when it cannot be read.
std::vector<COLORREF> ReadPixels(HBITMAP bitmap, int* width, int* height) {
    BITMAP info{};
    // Callers must test the returned vector, not the sizes: these are already set if reading the
    // pixels fails later.
    if (bitmap == nullptr || GetObjectA(bitmap, sizeof info, &info) == 0) return {};
    *width = info.bmWidth;
    *height = info.bmHeight;
    BITMAPINFO header{};
    // The negative height asks for rows from the top. At 32 bits a row has no padding, so width
    // times height elements hold the image exactly.
    header.bmiHeader = {
        sizeof(BITMAPINFOHEADER), info.bmWidth, -info.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<uint32_t> bits(static_cast<size_t>(info.bmWidth) * info.bmHeight);
    HDC screen = GetDC(nullptr);
    const int lines = GetDIBits(screen, bitmap, 0, static_cast<UINT>(info.bmHeight), bits.data(),
                                &header, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (lines != info.bmHeight) return {};
    std::vector<COLORREF> colors;
    // A DIB pixel has red in its high colour byte, a COLORREF in its low one: 0x00FF8000 becomes
    // RGB(255, 128, 0).
    for (uint32_t bit : bits)
        colors.push_back(
            RGB(static_cast<BYTE>(bit >> 16), static_cast<BYTE>(bit >> 8), static_cast<BYTE>(bit)));
    return colors;
}

}  // namespace

// A module's "ICON" resource: a one-bit image and mask of 32 x 32, rows of four bytes
// from the top, the high bit leftmost (docs/module-resources.md). Null when the data is
// shorter.
HICON ModuleIcon(HINSTANCE instance, LPCSTR name) {
    // One plane takes 32 * 32 / 8 = 128 bytes, so the resource must have at least 256: the image
    // first, then the mask.
    constexpr size_t kPlaneBytes = kStandardSize * kStandardSize / 8;
    HRSRC resource = FindResourceA(instance, name, "ICON");
    if (resource == nullptr || SizeofResource(instance, resource) < 2 * kPlaneBytes) return nullptr;
    const auto* bits = static_cast<const uint8_t*>(LockResource(LoadResource(instance, resource)));
    IconPixels icon;
    icon.width = icon.height = kStandardSize;
    icon.shared = true;
    for (size_t pixel = 0; pixel < kPlaneBytes * 8; ++pixel) {
        // Pixel 10, for example, is bit 5 of byte 1.
        const int bit = 7 - static_cast<int>(pixel % 8);
        const bool ink = (bits[pixel / 8] >> bit & 1) != 0;
        const bool opaque = (bits[kPlaneBytes + pixel / 8] >> bit & 1) != 0;
        icon.keep.push_back(!opaque);
        // A pixel outside the mask is made black whatever its image bit, so that it leaves the
        // ground alone instead of inverting it.
        icon.colors.push_back(!opaque || ink ? RGB(0, 0, 0) : RGB(255, 255, 255));
    }
    return Enter(std::move(icon));
}

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
    const auto id = reinterpret_cast<uintptr_t>(name);
    if (instance != nullptr) {
        HICON icon = ModuleIcon(instance, name);
        if (icon == nullptr) SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return icon;
    }
    // Without an instance there is no module to search by name. The range check also guards the
    // index into the disc colours in StandardIcon.
    if (!IS_INTRESOURCE(name) || id < kFirstStandard || id > kLastStandard) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return StandardHandle(id);
}

// Without a colour bitmap the icon is the mask alone: black where the mask does not keep
// the destination.
HICON CreateIconIndirect(const ICONINFO* info) {
    if (info == nullptr) return nullptr;
    IconPixels icon;
    int maskWidth = 0, maskHeight = 0;
    const std::vector<COLORREF> mask = ReadPixels(info->hbmMask, &maskWidth, &maskHeight);
    if (info->hbmColor != nullptr) {
        icon.colors = ReadPixels(info->hbmColor, &icon.width, &icon.height);
    } else {
        icon.width = maskWidth;
        icon.height = maskHeight;
        icon.colors.assign(mask.size(), RGB(0, 0, 0));
    }
    // Also catches a missing or unreadable mask, for which ReadPixels gives an empty vector. Equal
    // sizes let one index serve both vectors.
    if (mask.empty() || icon.colors.empty() || maskWidth != icon.width ||
        maskHeight != icon.height) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    for (COLORREF m : mask) icon.keep.push_back(m != RGB(0, 0, 0));
    // The pixels are copied by now, so the icon does not hold on to the caller's bitmaps.
    icon.made = {info->fIcon, info->xHotspot, info->yHotspot, nullptr, nullptr};
    return Enter(std::move(icon));
}

// Copies of the icon's mask and colour as 32-bit bitmaps, which the caller deletes.
BOOL GetIconInfo(HICON icon, ICONINFO* info) {
    auto found = gIcons.find(reinterpret_cast<uintptr_t>(icon));
    if (found == gIcons.end() || info == nullptr) return FALSE;
    const IconPixels& pixels = found->second;
    std::vector<uint32_t> mask, colors;
    for (size_t at = 0; at < pixels.colors.size(); ++at) {
        const COLORREF c = pixels.colors[at];
        // White stands for keep and black for replace, the same reading CreateIconIndirect gives a
        // mask, so the pair can be turned back into an icon.
        mask.push_back(pixels.keep[at] ? 0xFFFFFFu : 0u);
        colors.push_back(static_cast<uint32_t>(GetRValue(c)) << 16 |
                         static_cast<uint32_t>(GetGValue(c)) << 8 | GetBValue(c));
    }
    *info = pixels.made;
    info->hbmMask = CreateBitmap(pixels.width, pixels.height, 1, 32, mask.data());
    info->hbmColor = CreateBitmap(pixels.width, pixels.height, 1, 32, colors.data());
    return TRUE;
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
            // A kept pixel needs the colour beneath it. Where that cannot be read, the pixel is
            // skipped, as CLR_INVALID would otherwise be mixed in as a colour.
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

void ResetIcons() {
    // Both maps go together: a remembered standard handle would otherwise name an icon that is
    // gone.
    gIcons.clear();
    gStandardHandles.clear();
}

std::vector<uint32_t> IconImage(HICON icon, int side) {
    auto found = gIcons.find(reinterpret_cast<uintptr_t>(icon));
    if (found == gIcons.end() || side <= 0 || found->second.width <= 0 || found->second.height <= 0)
        return {};
    const IconPixels& pixels = found->second;
    std::vector<uint32_t> image;
    image.reserve(static_cast<size_t>(side) * side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Picks one source pixel per target pixel, rounding down. From width 32 to side 16, x
            // 5 reads column 10; to side 48, x 47 reads column 31, still inside the row.
            const size_t at = static_cast<size_t>(y * pixels.height / side) * pixels.width +
                              static_cast<size_t>(x * pixels.width / side);
            const COLORREF color = pixels.colors[at];
            image.push_back(pixels.keep[at] ? 0u
                                            : 0xFF000000u | GetRValue(color) << 16 |
                                                  GetGValue(color) << 8 | GetBValue(color));
        }
    }
    return image;
}
