/*
 * Builds and frees the storage behind offscreen bitmaps, and lists the live ones so that quitting
 * can delete what is left. Allocate and SetupForDevice drop the old pixels, then make either a
 * device bitmap in a memory context or one block that dib_ and bits_ point into. While that block
 * exists its header, not width_ and height_, gives the size and depth. Whole-table calls and
 * GetBaseAddress ask EnsureDIB for the block first, whereas the single-entry calls fail without
 * one.
 */
#include "platform/bitmaps/RWinOffscreenBitmap.h"

#include <new>

#include "foundation/containers/PointerList.h"
#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"
#include "platform/bitmaps/ConversionBuffer.h"
#include "platform/bitmaps/DefaultColorTable.h"
#include "platform/bitmaps/DibLayout.h"
#include "platform/bitmaps/PaletteIndexDIB.h"
#include "platform/palette/ScreenPalette.h"
#include "platform/ports/RWinGDPort.h"

namespace {

constexpr uint32_t kHeaderBytes = sizeof(BITMAPINFOHEADER);

PointerList* gLiveBitmaps = nullptr;

bool IsDibDepth(int32_t depth) {
    return depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32;
}

void Register(RWinOffscreenBitmap* bitmap) {
    if (!gLiveBitmaps) {
        void* memory = AllocateZeroed(sizeof(PointerList));
        if (!memory) return;
        gLiveBitmaps = ::new (memory) PointerList;
    }
    gLiveBitmaps->Append(bitmap);
}

void Unregister(RWinOffscreenBitmap* bitmap) {
    if (gLiveBitmaps) gLiveBitmaps->Remove(bitmap);
}

}  // namespace

ROffscreenBitmap* NewOffscreenBitmap() {
    CatchFrame frame;
    try {
        return new RWinOffscreenBitmap;
    } catch (const FailureException&) {
        return nullptr;
    }
}

void DestroyAllOffscreens() {
    if (!gLiveBitmaps) return;
    // Each delete shortens the list, because the destructor unregisters the bitmap; without that
    // the loop would not end.
    while (gLiveBitmaps->Count() > 0) {
        delete static_cast<RWinOffscreenBitmap*>(gLiveBitmaps->Last());
    }
    gLiveBitmaps->~PointerList();
    FreeMemory(gLiveBitmaps);
    gLiveBitmaps = nullptr;
}

int32_t CountLiveOffscreens() {
    return gLiveBitmaps ? gLiveBitmaps->Count() : 0;
}

RWinOffscreenBitmap::RWinOffscreenBitmap() {
    Register(this);
}

RWinOffscreenBitmap::~RWinOffscreenBitmap() {
    Unregister(this);
    displayConversion_ = 0;
    ReleasePixels();
}

void RWinOffscreenBitmap::ReleaseDeviceForm() {
    if (memoryDC_) {
        // GDI does not delete a bitmap that is still selected into a context, so the original one
        // goes back in first.
        if (previousBitmap_) SelectObject(memoryDC_, previousBitmap_);
        DeleteDC(memoryDC_);
    }
    if (deviceBitmap_) DeleteObject(deviceBitmap_);
    memoryDC_ = nullptr;
    deviceBitmap_ = nullptr;
    previousBitmap_ = nullptr;
}

void RWinOffscreenBitmap::ReleasePixels() {
    // The context of a pixel-map bitmap draws into the DIB block: it goes first.
    ReleaseDeviceForm();
    ReleaseConversionBuffer(dib_);
    dib_ = nullptr;
    bits_ = nullptr;
    headerSize_ = 0;
    bitsSize_ = 0;
    dibCapacity_ = 0;
    paletteIndices_ = false;
}

void RWinOffscreenBitmap::NewDIB(int16_t depth, int32_t width, int32_t height) {
    // The default table is read before the block is taken, so a failure leaves no DIB.
    const uint8_t* table = depth == 8 ? DefaultColorTable() : nullptr;
    // Palette depths have 2^depth entries of 4 bytes: 8 bits gives 40 + 1024 = 1064 bytes before
    // the pixels, 24 bits just the 40.
    headerSize_ = kHeaderBytes + (depth <= 8 ? 4u << depth : 0u);
    bitsSize_ = DibRowSize(width, depth) * static_cast<uint32_t>(height);
    size_t total = size_t{headerSize_} + bitsSize_;
    dib_ = static_cast<uint8_t*>(AllocateZeroed(total));
    if (!dib_) return;
    dibCapacity_ = total;
    paletteIndices_ = false;
    WriteHeaderAndTable(width, height, static_cast<uint16_t>(depth), table);
}

void RWinOffscreenBitmap::NewConversionDIB(int32_t width, int32_t height, uint16_t bitCount,
                                           bool paletteIndices) {
    const uint8_t* table = bitCount == 8 && !paletteIndices ? DefaultColorTable() : nullptr;
    headerSize_ = kHeaderBytes + (bitCount <= 8 ? 4u << bitCount : 0u);
    bitsSize_ = DibRowSize(width, bitCount) * static_cast<uint32_t>(height);
    size_t total = size_t{headerSize_} + bitsSize_;
    dib_ = static_cast<uint8_t*>(GetConversionBuffer(total));
    if (!dib_) return;
    // Capacity is what the block can hold, not what this DIB uses: the shared buffer counts in
    // full.
    dibCapacity_ = IsSharedConversionBuffer(dib_) ? kConversionBufferSize : total;
    // WriteHeaderAndTable relies on zeros for the fields and entries it leaves out, and a shared
    // buffer may hold an earlier conversion.
    FillBytes(0, dib_, static_cast<int64_t>(total));
    WriteHeaderAndTable(width, height, bitCount, table);
    Header()->biSizeImage = bitsSize_;
    paletteIndices_ = paletteIndices;
    if (paletteIndices) WriteScreenPaletteColors(dib_ + kHeaderBytes);
}

void RWinOffscreenBitmap::WriteHeaderAndTable(int32_t width, int32_t height, uint16_t bitCount,
                                              const uint8_t* table) {
    bits_ = dib_ + headerSize_;
    BITMAPINFOHEADER* header = Header();
    header->biSize = kHeaderBytes;
    header->biWidth = width;
    header->biHeight = height;
    header->biPlanes = 1;
    header->biBitCount = bitCount;
    uint8_t* entries = dib_ + kHeaderBytes;
    // Three bytes of 0xFF make entry 0 white with its reserved byte zero; entry 1 stays zero and
    // so black.
    if (bitCount == 1) {
        FillBytes(0xFF, entries, 3);
    } else if (table) {
        CopyBytesForward(entries, table, 1024);
    }
}

// Depth 32 is stored as 24. A DIB that already matches is kept with its pixels, whatever device
// asks for. Otherwise the old storage is released, but not before the arguments pass, so a
// rejected call leaves the bitmap as it was.
void RWinOffscreenBitmap::Allocate(int16_t depth, int16_t width, int16_t height, bool device) {
    if (depth == 32) depth = 24;
    if (dib_ && Header()->biWidth == width && Header()->biHeight == height &&
        Header()->biBitCount == depth) {
        return;
    }
    // A device bitmap is made just for depth 0, the screen's own format, or 1; asking for one at
    // depth 8 still gives a DIB.
    bool deviceOnly = device && (depth == 0 || depth == 1);
    if (width < 0 || height < 0 || !(deviceOnly || IsDibDepth(depth))) {
        RaiseFailure(kFailGeneral, 0);
        return;
    }
    ReleasePixels();
    width_ = width;
    height_ = height;
    if (deviceOnly) {
        HDC screen = ScreenPaletteDC();
        memoryDC_ = CreateCompatibleDC(screen);
        deviceBitmap_ = depth == 1 ? CreateBitmap(width, height, 1, 1, nullptr)
                                   : CreateCompatibleBitmap(screen, width, height);
        if (depth == 0) SelectScreenPalette(memoryDC_, false);
        previousBitmap_ = SelectObject(memoryDC_, deviceBitmap_);
        return;
    }
    NewDIB(depth, width, height);
}

// Screens get a fixed format, 24 bits or palette indices; other devices get a depth chosen from
// the source's, with the source's own colours. The size is stored last, so an unsupported depth
// leaves width_ and height_ unchanged.
void RWinOffscreenBitmap::SetupForDevice(const PixelMapDesc& pixelMap, RGDPort* port) {
    ReleasePixels();
    flags_ |= kPixelMapMode;
    pixelMap_ = pixelMap;
    int16_t width = pixelMap.width > 0 ? pixelMap.width : int16_t{0};
    int16_t height = pixelMap.height > 0 ? pixelMap.height : int16_t{0};
    HDC dc = GetPortContext(port);
    if (GetDeviceCaps(dc, TECHNOLOGY) == DT_RASDISPLAY) {
        displayConversion_ = 1;
        if (DeviceBits(dc) > 8) {
            NewConversionDIB(width, height, 24, false);
        } else {
            NewConversionDIB(width, height, 8, true);
        }
    } else {
        uint16_t depth = PrintedDibDepth(pixelMap.depth);
        if (!IsDibDepth(depth)) {
            RaiseFailure(kFailPortNotImplemented, 0);
            return;
        }
        NewConversionDIB(width, height, depth, false);
        if (dib_ && depth <= 8 && pixelMap.colorTable) {
            const int32_t entries = 1 << pixelMap.depth;
            // Limited by both depth and table: a depth 4 map with 20 colours copies 16, one with
            // 10 copies 10 and leaves the other entries alone.
            int32_t count = pixelMap.colorCount < entries ? pixelMap.colorCount : entries;
            for (int32_t i = 0; i < count; i++) {
                const uint8_t* entry = pixelMap.colorTable + 4 * i;
                SetColorEntry(i, RGB16{uint16_t(entry[2] << 8), uint16_t(entry[1] << 8),
                                       uint16_t(entry[0] << 8)});
            }
        }
    }
    width_ = width;
    height_ = height;
}

void RWinOffscreenBitmap::SetPixMap(const PixelMapDesc& pixelMap) {
    pixelMap_ = pixelMap;
}

// Answers true once after SetupForDevice chose a screen format, then false until the next such
// setup.
bool RWinOffscreenBitmap::TakeChangedFlag(int32_t, int32_t, int32_t) {
    bool changed = displayConversion_ != 0;
    displayConversion_ = 0;
    return changed;
}

// The given table must cover the whole depth, such as 16 colours for 4 bits; further ones are
// ignored.
void RWinOffscreenBitmap::SetColorTable(const RGB16* colors, int32_t count) {
    EnsureDIB();
    if (!dib_ || Depth() > 8 || !colors || count < (1 << Depth())) {
        RaiseFailure(kFailPortNotImplemented, 0);
        return;
    }
    for (int32_t i = 0; i < (1 << Depth()); i++) SetColorEntry(i, colors[i]);
}

// With *colors null, an array is allocated and left to the caller; otherwise *count must come in
// as the array's capacity, at least 2, 16 or 256 by depth. If the allocation fails, *colors stays
// null though *count is set.
void RWinOffscreenBitmap::GetColorTable(RGB16** colors, int32_t* count) {
    EnsureDIB();
    if (!dib_ || Depth() > 8 || !colors || !count || (*colors && *count < (1 << Depth()))) {
        RaiseFailure(kFailBadBlockHeader, 0);
        return;
    }
    int32_t entries = 1 << Depth();
    *count = entries;
    if (!*colors) {
        *colors = static_cast<RGB16*>(AllocateMemory(sizeof(RGB16) * size_t(entries)));
        if (!*colors) return;
    }
    for (int32_t i = 0; i < entries; i++) (*colors)[i] = GetColorEntry(i);
}

RGB16 RWinOffscreenBitmap::GetColorEntry(int32_t index) {
    if (!dib_ || Depth() > 8 || index < 0 || index >= (1 << Depth())) {
        RaiseFailure(kFailPortNotImplemented, 0);
        return {};
    }
    const uint8_t* entry = dib_ + kHeaderBytes + 4 * index;
    return RGB16{uint16_t(entry[2] << 8), uint16_t(entry[1] << 8), uint16_t(entry[0] << 8)};
}

// Keeps the high byte of each channel, so 0x12FF reads back as 0x1200. Entry 0 also sets the
// transparent colour.
void RWinOffscreenBitmap::SetColorEntry(int32_t index, const RGB16& color) {
    if (!dib_ || Depth() > 8) {
        RaiseFailure(kFailPortNotImplemented, 0);
        return;
    }
    if (index < 0 || index >= (1 << Depth())) {
        RaiseFailure(kFailGeneral, 0);
        return;
    }
    uint8_t* entry = dib_ + kHeaderBytes + 4 * index;
    entry[0] = static_cast<uint8_t>(color.blue >> 8);
    entry[1] = static_cast<uint8_t>(color.green >> 8);
    entry[2] = static_cast<uint8_t>(color.red >> 8);
    if (index == 0) transparentColor_ = RGB(entry[2], entry[1], entry[0]);
}

// The top row is the last in memory, so the stride is negative. A 24-bit image 5 wide and 3 high
// has rows of 15 bytes padded to 16: the result is bits_ + 32 with *rowBytes -16. Without a DIB
// the result is null and *rowBytes 0.
void* RWinOffscreenBitmap::GetBaseAddress(int32_t* rowBytes) {
    EnsureDIB();
    if (rowBytes) *rowBytes = 0;
    if (!dib_ || !bits_) return nullptr;
    uint32_t row = DibRowSize(Header()->biWidth, Depth());
    if (rowBytes) *rowBytes = -static_cast<int32_t>(row);
    int32_t height = Header()->biHeight;
    return height > 0 ? bits_ + size_t{row} * size_t(height - 1) : bits_;
}

void RWinOffscreenBitmap::UnlockPixels() {}

// Without a DIB the depth is reported as 0, even for a 1-bit device bitmap.
void RWinOffscreenBitmap::GetSize(int16_t* width, int16_t* height, int16_t* depth) {
    if (dib_) {
        *width = static_cast<int16_t>(Header()->biWidth);
        *height = static_cast<int16_t>(Header()->biHeight);
        *depth = static_cast<int16_t>(Depth());
        return;
    }
    *width = width_;
    *height = height_;
    *depth = 0;
}

void RWinOffscreenBitmap::GetChannelOrder(int16_t* red, int16_t* green, int16_t* blue,
                                          int16_t* alpha) {
    *red = 2;
    *green = 1;
    *blue = 0;
    *alpha = 3;
}

bool RWinOffscreenBitmap::SetTransparent(bool transparent) {
    bool previous = (flags_ & kTransparent) != 0;
    flags_ = static_cast<uint16_t>(transparent ? flags_ | kTransparent : flags_ & ~kTransparent);
    return previous;
}

// Replaces all bits at once, so a caller that wants to keep pixel-map mode or transparency must
// pass those bits too.
void RWinOffscreenBitmap::SetFlags(uint16_t flags) {
    flags_ = flags;
}

void RWinOffscreenBitmap::PrepareForScreen() {
    MakeDeviceForm(ScreenPaletteDC(), false);
}
