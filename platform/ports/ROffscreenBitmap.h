#pragma once
#include <cstdint>

#include "foundation/geometry/ShortRect.h"
#include "foundation/objects/RObject.h"
#include "platform/ports/PixelMap.h"

class RGDPort;
class RResourceFile;

// An offscreen pixel map that ports draw into or copy from. The interface has no data;
// its operations keep this slot order. Operations the base cannot do raise
// kFailNotImplemented through FailAbstractCall; the others do nothing or answer false.
class ROffscreenBitmap : public RObject {
public:
    ROffscreenBitmap() = default;
    ROffscreenBitmap(const ROffscreenBitmap&) = delete;
    ROffscreenBitmap& operator=(const ROffscreenBitmap&) = delete;
    ~ROffscreenBitmap() override = default;

    virtual void Allocate(int16_t depth, int16_t width, int16_t height, bool device);
    virtual void SetupForDevice(const PixelMapDesc& pixelMap, RGDPort* port);
    virtual void SetPixMap(const PixelMapDesc& pixelMap);
    // Answers whether the pixels changed since the last call, and forgets it.
    virtual bool TakeChangedFlag(int32_t, int32_t, int32_t);
    virtual void SetColorTable(const RGB16* colors, int32_t count);
    // Fills colors (allocating them when *colors is null) and sets *count.
    virtual void GetColorTable(RGB16** colors, int32_t* count);
    virtual RGB16 GetColorEntry(int32_t index);
    virtual void SetColorEntry(int32_t index, const RGB16& color);
    virtual void* GetBaseAddress(int32_t* rowBytes);
    virtual void UnlockPixels();
    virtual void GetSize(int16_t* width, int16_t* height, int16_t* depth);
    virtual void GetChannelOrder(int16_t* red, int16_t* green, int16_t* blue, int16_t* alpha);
    // Answers the previous setting.
    virtual bool SetTransparent(bool transparent);
    virtual void SetFlags(uint16_t flags);
    virtual void PrepareForScreen();
    // A slot kept for layout; it does nothing.
    virtual void ReservedSlot(int32_t);
    virtual void CopyToPort(RGDPort* port, const ShortRect& source, const ShortRect& destination,
                            int32_t mode);

    // Reads an image resource into the bitmap (see ImageResources.h).
    static void LoadImageResource(ROffscreenBitmap* bitmap, RResourceFile* file, uint32_t type,
                                  int16_t id);
};
