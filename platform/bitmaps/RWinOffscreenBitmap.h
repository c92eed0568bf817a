#pragma once
#include <cstdint>

#include "platform/bitmaps/PixelMapConversion.h"
#include "platform/ports/ROffscreenBitmap.h"
#include "winsys/api/WinGDI.h"

// The window system's offscreen bitmap. Its pixels live either in a device-independent
// bitmap (one block: header, colour table, bottom-up rows) for direct access, or in a
// device bitmap selected into a memory context for drawing with GDI; pixel and
// colour-table access brings the DIB back, drawing into it makes the device form. In
// pixel-map mode (SetupForDevice) it only holds a conversion DIB and converts the
// caller's pixel map each time it is drawn. Main thread only.
class RWinOffscreenBitmap : public ROffscreenBitmap {
public:
    static constexpr uint16_t kKeepDIB = 1;
    static constexpr uint16_t kPixelMapMode = 2;
    static constexpr uint16_t kTransparent = 4;

    RWinOffscreenBitmap();
    ~RWinOffscreenBitmap() override;

    void Allocate(int16_t depth, int16_t width, int16_t height, bool device) override;
    void SetupForDevice(const PixelMapDesc& pixelMap, RGDPort* port) override;
    void SetPixMap(const PixelMapDesc& pixelMap) override;
    bool TakeChangedFlag(int32_t, int32_t, int32_t) override;
    void SetColorTable(const RGB16* colors, int32_t count) override;
    void GetColorTable(RGB16** colors, int32_t* count) override;
    RGB16 GetColorEntry(int32_t index) override;
    void SetColorEntry(int32_t index, const RGB16& color) override;
    void* GetBaseAddress(int32_t* rowBytes) override;
    void UnlockPixels() override;
    void GetSize(int16_t* width, int16_t* height, int16_t* depth) override;
    void GetChannelOrder(int16_t* red, int16_t* green, int16_t* blue, int16_t* alpha) override;
    bool SetTransparent(bool transparent) override;
    void SetFlags(uint16_t flags) override;
    void PrepareForScreen() override;
    void CopyToPort(RGDPort* port, const ShortRect& source, const ShortRect& destination,
                    int32_t mode) override;

    void ReleasePixels();
    void EnsureDIB();
    void MakeDeviceForm(HDC context, bool indexed);

    HDC GetMemoryDC() const { return memoryDC_; }
    HBITMAP GetDeviceBitmap() const { return deviceBitmap_; }
    bool HasDIB() const { return dib_ != nullptr; }
    uint16_t GetFlags() const { return flags_; }
    const PixelMapDesc& GetPixMap() const { return pixelMap_; }

private:
    BITMAPINFOHEADER* Header() const { return reinterpret_cast<BITMAPINFOHEADER*>(dib_); }
    BITMAPINFO* Info() const { return reinterpret_cast<BITMAPINFO*>(dib_); }
    int32_t Depth() const { return dib_ ? Header()->biBitCount : 0; }
    // Takes a zero-filled block of header, table and bits for the depth (24 for 32).
    void NewDIB(int16_t depth, int32_t width, int32_t height);
    // A conversion DIB from the shared buffer: 24-bit, 8-bit of screen palette indices,
    // or of the descriptor's depth with the default table.
    void NewConversionDIB(int32_t width, int32_t height, uint16_t bitCount, bool paletteIndices);
    // In a zero-filled block: the header, and the table of a 1-bit DIB (white, black) or
    // of an 8-bit one (the given 256 entries, when given).
    void WriteHeaderAndTable(int32_t width, int32_t height, uint16_t bitCount,
                             const uint8_t* table);
    // Makes the DIB hold width x height pixels in the converted form (header and table
    // written anew, the block grown when needed); answers the bits or null.
    uint8_t* PrepareConversionDIB(int32_t width, int32_t height, ConvertedForm form);
    // StretchDIBits of the DIB's bits, as palette indices when they are.
    void StretchDIB(HDC dc, const ShortRect& destination, int32_t sourceLeft, int32_t sourceWidth,
                    int32_t sourceHeight, DWORD rop);
    void ReleaseDeviceForm();
    void DrawConverted(HDC dc, const ShortRect& source, const ShortRect& destination, DWORD rop,
                       bool dither);
    void DrawSameSize(HDC dc, const ShortRect& source, const ShortRect& destination, DWORD rop,
                      ConvertedForm form, bool dither);
    void DrawMagnified(HDC dc, const ShortRect& source, const ShortRect& destination, DWORD rop,
                       ConvertedForm form, bool dither);
    void DrawReduced(HDC dc, const ShortRect& source, const ShortRect& destination, DWORD rop,
                     ConvertedForm form, bool dither);
    void DrawPixelMapMode(HDC dc, const ShortRect& source, const ShortRect& destination, DWORD rop,
                          bool dither);
    void CopyPixelMapIntoDIB();
    void UpdateTransparentColor(HDC dc);

    uint8_t* dib_ = nullptr;
    uint8_t* bits_ = nullptr;
    uint32_t headerSize_ = 0;
    uint32_t bitsSize_ = 0;
    COLORREF transparentColor_ = 0xFFFFFF;
    HBITMAP deviceBitmap_ = nullptr;
    HDC memoryDC_ = nullptr;
    int16_t width_ = 0;
    int16_t height_ = 0;
    HBITMAP previousBitmap_ = nullptr;
    uint16_t flags_ = 0;
    int32_t displayConversion_ = 0;
    PixelMapDesc pixelMap_;
    size_t dibCapacity_ = 0;
    // The DIB is 8-bit and its pixels are screen palette indices; its table holds the
    // colours they name.
    bool paletteIndices_ = false;
};

// A new, empty bitmap entered in the registry of live bitmaps; null when memory runs out.
ROffscreenBitmap* NewOffscreenBitmap();
// At quit: destroys every live bitmap, the newest first, and the registry.
void DestroyAllOffscreens();
int32_t CountLiveOffscreens();

// A new palette-index DIB (8 bits, a table of 256 palette indices) of a 24- or 8-bit DIB
// for a context of 8 bits or fewer; null otherwise. Give it back with
// ReleaseConversionBuffer.
uint8_t* ConvertToPaletteIndices(const BITMAPINFO* dib, HDC context, bool dither, bool transparent);
