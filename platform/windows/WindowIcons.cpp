/*
 * Builds an icon from a picture resource for each of a window's two icon sizes and sends it to the
 * window. The image is loaded offscreen, a mask is derived from its pixels, and the two bitmaps
 * are joined into one Win32 icon. Deriving the mask also rewrites pixels, so it comes before the
 * icon is created.
 */
#include "platform/windows/WindowIcons.h"

#include <memory>

#include "foundation/failure/Failure.h"
#include "platform/bitmaps/RWinOffscreenBitmap.h"
#include "winsys/api/WinGDI.h"
#include "winsys/api/WinIcons.h"
#include "winsys/api/WinMessages.h"
#include "winsys/api/WinUser.h"

namespace {

constexpr uint32_t kLargeIcon = 0x69636C38;  // 'icl8'
constexpr uint32_t kSmallIcon = 0x69637338;  // 'ics8'
constexpr int16_t kSmallSide = 16;
constexpr int32_t kOpaqueRowBytes = 4;

// The width only picks the resource: 16 takes the small one, any other width the large one. The
// icon's size is that of the loaded image.
HICON MakeIcon(int16_t pictureID, int width) {
    std::unique_ptr<ROffscreenBitmap> offscreen(NewOffscreenBitmap());
    ROffscreenBitmap::LoadImageResource(offscreen.get(), nullptr,
                                        width == kSmallSide ? kSmallIcon : kLargeIcon, pictureID);
    std::vector<uint8_t> mask;
    MakeIconMask(offscreen.get(), &mask);
    int16_t w = 0;
    int16_t h = 0;
    int16_t depth = 0;
    offscreen->GetSize(&w, &h, &depth);
    HBITMAP maskBitmap = CreateBitmap(w, h, 1, 1, mask.data());
    auto* device = dynamic_cast<RWinOffscreenBitmap*>(offscreen.get());
    ICONINFO info{TRUE, 0, 0, maskBitmap, device != nullptr ? device->GetDeviceBitmap() : nullptr};
    HICON icon = CreateIconIndirect(&info);
    // CreateIconIndirect copies both bitmaps, so the mask can go at once, before a null icon
    // raises the failure.
    DeleteObject(maskBitmap);
    return FailIfNull(icon);
}

}  // namespace

void MakeIconMask(ROffscreenBitmap* offscreen, std::vector<uint8_t>* mask) {
    int16_t width = 0;
    int16_t height = 0;
    int16_t depth = 0;
    offscreen->GetSize(&width, &height, &depth);
    if (depth != 8) {
        mask->assign(static_cast<size_t>(kOpaqueRowBytes) * height, 0);
        return;
    }
    const int32_t maskRowBytes = width / 8;
    mask->assign(static_cast<size_t>(maskRowBytes) * height, 0);
    int32_t rowBytes = 0;
    auto* pixels = static_cast<uint8_t*>(offscreen->GetBaseAddress(&rowBytes));
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < maskRowBytes * 8; ++x) {
            uint8_t& pixel = pixels[y * rowBytes + x];
            // Bits run from the left: a 0 pixel at x = 10 sets 0x20 in the row's second byte.
            if (pixel != 0) continue;
            (*mask)[static_cast<size_t>(y * maskRowBytes + x / 8)] |=
                static_cast<uint8_t>(0x80 >> (x % 8));
            pixel = 255;
        }
    }
    offscreen->UnlockPixels();
}

void SetWindowIcons(HWND window, int16_t pictureID) {
    const WPARAM kinds[] = {ICON_BIG, ICON_SMALL};
    const int sizes[] = {GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CXSMICON)};
    // One catch spans both icons: a failure at the big one skips the small one, a failure at the
    // small one leaves the big one set.
    CatchFailure([&] {
        for (int i = 0; i < 2; ++i) {
            HICON icon = MakeIcon(pictureID, sizes[i]);
            SendMessageA(window, WM_SETICON, kinds[i], reinterpret_cast<LPARAM>(icon));
        }
    });
}
