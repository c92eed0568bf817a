// Moving a bitmap's pixels between the DIB and the device bitmap, and the palette-index
// form that palette devices draw.

#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"
#include "foundation/utilities/UISettings.h"
#include "platform/bitmaps/ConversionBuffer.h"
#include "platform/bitmaps/DibLayout.h"
#include "platform/bitmaps/PaletteIndexDIB.h"
#include "platform/bitmaps/RWinOffscreenBitmap.h"
#include "platform/palette/ColorReduction.h"
#include "platform/palette/ScreenPalette.h"

namespace {

constexpr uint32_t kHeaderBytes = sizeof(BITMAPINFOHEADER);
// The source index that transparent icons draw in the button face.
constexpr uint8_t kTransparentSourceIndex = 148;

bool SameColor(const uint8_t* entry, const RGB16& color) {
    return entry[2] == color.red >> 8 && entry[1] == color.green >> 8 &&
           entry[0] == color.blue >> 8;
}

// Device indices of the 256 source entries when not dithering, with the face-colour rules.
void UnditheredEntryIndices(const uint8_t* table, bool transparent, uint8_t indices[256]) {
    const RGB16& face = GetUISettings().colors[0];
    for (int i = 0; i < 256; i++) {
        const uint8_t* entry = table + 4 * i;
        // Index 148 takes the face colour just for transparent bitmaps; an entry that equals the
        // face colour takes it in both kinds. Without a button face index both fall back to the
        // ordinary reduction.
        bool faceEntry = SameColor(entry, face) || (transparent && i == kTransparentSourceIndex);
        indices[i] = faceEntry && gButtonFaceIndex >= 0
                         ? gPaletteIndexMap[gButtonFaceIndex]
                         : ReduceColor(entry[2], entry[1], entry[0], false, 0, 0);
    }
}

}  // namespace

// Builds a separate block of header, identity index table and 8-bit rows, which the caller
// releases. Null means that the caller has to draw the DIB by other means: the device has more
// than 8 bits, the DIB is missing or neither 8 nor 24 bits deep, its size is not positive, or no
// buffer was available.
uint8_t* ConvertToPaletteIndices(const BITMAPINFO* dib, HDC context, bool dither,
                                 bool transparent) {
    if (!dib || DeviceBits(context) > 8) return nullptr;
    const BITMAPINFOHEADER& header = dib->bmiHeader;
    int32_t depth = header.biBitCount;
    if ((depth != 24 && depth != 8) || header.biWidth <= 0 || header.biHeight <= 0) return nullptr;
    int32_t width = header.biWidth, height = header.biHeight;
    uint32_t outRow = DibRowSize(width, 8);
    uint32_t imageSize = outRow * static_cast<uint32_t>(height);
    auto* out = static_cast<uint8_t*>(
        GetConversionBuffer(size_t{kHeaderBytes} + kIndexTableBytes + imageSize));
    if (!out) return nullptr;
    BITMAPINFOHEADER outHeader{};
    outHeader.biSize = kHeaderBytes;
    outHeader.biWidth = width;
    outHeader.biHeight = height;
    outHeader.biPlanes = 1;
    outHeader.biBitCount = 8;
    outHeader.biSizeImage = imageSize;
    CopyBytesForward(out, &outHeader, kHeaderBytes);
    WriteIdentityIndices(out + kHeaderBytes);
    uint8_t* outBits = out + kHeaderBytes + kIndexTableBytes;
    const uint8_t* table = reinterpret_cast<const uint8_t*>(dib) + header.biSize;
    // An 8-bit source is taken to carry a full table of 256 entries, a 24-bit one none.
    const uint8_t* bits = table + (depth == 8 ? 4 * 256 : 0);
    uint32_t inRow = DibRowSize(width, depth);
    uint8_t entryIndices[256];
    // Without dithering a source index gives the same result wherever it stands, so 256 reductions
    // serve the whole image. With dithering the position is passed along and each pixel is reduced
    // on its own.
    if (depth == 8 && !dither) UnditheredEntryIndices(table, transparent, entryIndices);
    for (int32_t row = 0; row < height; row++) {
        const uint8_t* in = bits + size_t{inRow} * size_t(row);
        uint8_t* to = outBits + size_t{outRow} * size_t(row);
        for (int32_t x = 0; x < width; x++) {
            if (depth == 8 && !dither) {
                to[x] = entryIndices[in[x]];
                continue;
            }
            const uint8_t* color = depth == 8 ? table + 4 * in[x] : in + 3 * x;
            to[x] = ReduceColor(color[2], color[1], color[0], dither, row, x);
        }
    }
    return out;
}

// Creates the memory context that CopyToPort draws from, unless there is one already. In pixel map
// mode the context works directly on the DIB block; otherwise the pixels move into a device
// bitmap, and the DIB is released unless kKeepDIB is set.
void RWinOffscreenBitmap::MakeDeviceForm(HDC context, bool indexed) {
    if (!dib_ || memoryDC_) return;
    if (flags_ & kPixelMapMode) {
        if (Depth() > 8) {
            RaiseFailure(kFailPortNotImplemented, 0);
            return;
        }
        memoryDC_ = CreateDCA("DIB", nullptr, nullptr, reinterpret_cast<const DEVMODEA*>(dib_));
        if (!memoryDC_) RaiseFailure(kFailPortNotImplemented, 0);
        return;
    }
    memoryDC_ = CreateCompatibleDC(context);
    SelectScreenPalette(memoryDC_, false);
    // Indices are built when the caller asks for them or the DIB is deeper than 8 bits, and then
    // just for devices of at most 8 bits. If that yields no bitmap, the plain colour conversion
    // below is tried.
    if ((indexed || Depth() > 8) && DeviceBits(memoryDC_) <= 8) {
        uint8_t* indices =
            ConvertToPaletteIndices(Info(), memoryDC_, true, (flags_ & kTransparent) != 0);
        if (indices) {
            // The memory context still holds its one-bit bitmap: a bitmap compatible
            // with it would be monochrome.
            deviceBitmap_ = CreateDIBitmap(
                ScreenPaletteDC(), reinterpret_cast<const BITMAPINFOHEADER*>(indices), CBM_INIT,
                indices + kHeaderBytes + kIndexTableBytes,
                reinterpret_cast<const BITMAPINFO*>(indices), DIB_PAL_COLORS);
            ReleaseConversionBuffer(indices);
        }
    }
    if (!deviceBitmap_) {
        deviceBitmap_ =
            CreateDIBitmap(ScreenPaletteDC(), Header(), CBM_INIT, bits_, Info(), DIB_RGB_COLORS);
    }
    if (!deviceBitmap_) {
        // Without a device bitmap the pixels stay in the DIB.
        ReleaseDeviceForm();
        return;
    }
    // Without kKeepDIB the device bitmap holds the pixels from here on, and EnsureDIB reads them
    // back.
    if (!(flags_ & kKeepDIB)) {
        ReleaseConversionBuffer(dib_);
        dib_ = nullptr;
        bits_ = nullptr;
        dibCapacity_ = 0;
    }
    previousBitmap_ = SelectObject(memoryDC_, deviceBitmap_);
}

void RWinOffscreenBitmap::EnsureDIB() {
    // The DIB was kept beside the device form, so nothing has to be read back.
    if ((flags_ & (kKeepDIB | kPixelMapMode)) && dib_) {
        ReleaseDeviceForm();
        return;
    }
    if (!memoryDC_ || !deviceBitmap_) return;
    ReleaseConversionBuffer(dib_);
    dib_ = nullptr;
    bits_ = nullptr;
    BITMAP info{};
    GetObjectA(deviceBitmap_, sizeof(info), &info);
    int16_t depth = static_cast<int16_t>(info.bmBitsPixel == 16 ? 24 : info.bmBitsPixel);
    // GetDIBits reads a bitmap that no context holds.
    if (previousBitmap_) SelectObject(memoryDC_, previousBitmap_);
    previousBitmap_ = nullptr;
    NewDIB(depth, info.bmWidth, info.bmHeight);
    HDC screen = ScreenPaletteDC();
    UINT lines = static_cast<UINT>(info.bmHeight);
    // The first call has no pixel pointer and fills in the header; the second reads the rows and
    // has to deliver all lines. A null dib_ ends the chain before Info() is used.
    bool read = dib_ &&
                GetDIBits(screen, deviceBitmap_, 0, lines, nullptr, Info(), DIB_RGB_COLORS) &&
                GetDIBits(screen, deviceBitmap_, 0, lines, bits_, Info(), DIB_RGB_COLORS) ==
                    static_cast<int>(lines);
    if (!read) {
        ReleasePixels();
        RaiseFailure(kFailGeneral, 0);
        return;
    }
    // The device bitmap is released after the read has succeeded, since until then it holds the
    // pixels.
    ReleaseDeviceForm();
}
