// Icons: a mask and a colour image, each kept as 32-bit pixels copied from the bitmaps the
// icon was made of.
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "winsys/api/WinGDI.h"
#include "winsys/system/StateReset.h"

namespace {

struct IconImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
};

struct IconRecord {
    // The bitmap handles in here are the caller's and may be deleted later; GetIconInfo replaces
    // them and uses only the other fields.
    ICONINFO info{};
    IconImage mask;
    IconImage color;
};

struct IconState {
    std::map<uintptr_t, IconRecord> icons;
    uintptr_t next = 0x30000;
};

IconState state;

BITMAPINFO TopDown32(int32_t width, int32_t height) {
    BITMAPINFO info{};
    // A negative height asks for rows from the top down, the order in which CreateBitmap reads
    // them back in Restore.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    return info;
}

bool Copy(HBITMAP bitmap, IconImage* image) {
    BITMAP header{};
    if (bitmap == nullptr || GetObjectA(bitmap, sizeof(header), &header) == 0) return false;
    image->width = header.bmWidth;
    image->height = header.bmHeight;
    image->pixels.assign(static_cast<std::size_t>(header.bmWidth) * header.bmHeight, 0);
    BITMAPINFO info = TopDown32(header.bmWidth, header.bmHeight);
    HDC dc = CreateCompatibleDC(nullptr);
    int rows = GetDIBits(dc, bitmap, 0, static_cast<UINT>(header.bmHeight), image->pixels.data(),
                         &info, DIB_RGB_COLORS);
    DeleteDC(dc);
    // Fewer rows than asked for count as failure, so no half-copied image is registered.
    return rows == header.bmHeight;
}

HBITMAP Restore(const IconImage& image) {
    return CreateBitmap(image.width, image.height, 1, 32, image.pixels.data());
}

}  // namespace

HICON CreateIconIndirect(const ICONINFO* info) {
    if (info == nullptr) return nullptr;
    IconRecord record;
    record.info = *info;
    if (!Copy(info->hbmMask, &record.mask)) return nullptr;
    if (info->hbmColor != nullptr && !Copy(info->hbmColor, &record.color)) return nullptr;
    // Reached only once both images are copied, so a failed call leaves no record. The first
    // handle is 0x30001.
    uintptr_t handle = ++state.next;
    state.icons.emplace(handle, std::move(record));
    return reinterpret_cast<HICON>(handle);
}

BOOL GetIconInfo(HICON icon, ICONINFO* info) {
    auto found = state.icons.find(reinterpret_cast<uintptr_t>(icon));
    if (found == state.icons.end() || info == nullptr) return FALSE;
    *info = found->second.info;
    // Each call makes new 32-bit bitmaps, which the caller must delete. An icon made without a
    // colour image has width 0 there and gives back null.
    info->hbmMask = Restore(found->second.mask);
    info->hbmColor = found->second.color.width > 0 ? Restore(found->second.color) : nullptr;
    return TRUE;
}

BOOL DestroyIcon(HICON icon) {
    return state.icons.erase(reinterpret_cast<uintptr_t>(icon)) != 0 ? TRUE : FALSE;
}

void ResetIcons() {
    // Numbering restarts too, so a handle from before the reset may later name a different icon.
    state = IconState{};
}
