#pragma once
#include <cstdint>

#include "images/TiledImage.h"

// What draws an image's content on demand: BeforeDraw runs before the image is drawn into
// a port, DrawContent draws a rectangle (image coordinates) of a tile that is filled as
// new, through the image port.
class TImageContentProvider {
public:
    virtual ~TImageContentProvider() = default;
    virtual void BeforeDraw(const ShortRect& rect, RGDPort* port) = 0;
    virtual void DrawContent(const ShortRect& rect, RGDPort* port) = 0;
};

// Told after the image has been drawn into a port.
class TImageAfterDrawHook {
public:
    virtual ~TImageAfterDrawHook() = default;
    virtual void AfterDraw(const ShortRect& rect, int32_t drawn, int32_t argument,
                           RGDPort* port) = 0;
};

// The general image: a tiled image with bounds, a colour table (depth 8 and below, from
// the 'clut' resource of the depth unless one is given), a resolution, a background
// colour whose pixel value fills new tiles, an offscreen bitmap and image port for
// drawing, and the content and after-draw hooks (not owned).
class TImage : public TTiledImage {
public:
    TImage();
    ~TImage() override;

    const uint32_t* GetColorTable() const override { return colorTable_; }
    int16_t GetColorCount() const override { return colorCount_; }
    RGDPort* GetImagePort() const override { return imagePort_; }
    // A new image port on this image, for its present tile geometry.
    void CreateImagePort() override;
    // The entry expanded (component x 256); zeros outside the table.
    void GetColorEntryRGB(int32_t index, RGB16* color) const override;
    void DrawHook(const ShortRect& rect, RGDPort* port) override;
    // The content provider draws the rectangle, with the bounds set to it meanwhile.
    void FillRectHook(const ShortRect& rect, RGDPort* port) override;
    void AfterDrawHook(const ShortRect& rect, int32_t drawn, int32_t argument,
                       RGDPort* port) override;
    ROffscreenBitmap* GetOffscreen() const override { return offscreen_; }
    // Takes the source's colour table at depth 8 and below.
    void TilesTaken(TTiledImage& source) override;
    // A new image set up like this one on the cache (this image's when null), holding a
    // copy of its tiles.
    virtual TImage* Duplicate(TileCache* cache);
    // Nothing for images held only in tiles.
    virtual void SetStorageMode(int32_t mode, const char* path);

    // Set-up on the image's own cache when it has one, else on the given one.
    void Setup(TileCache* cache, int32_t width, int32_t height, const RGB16& background,
               int16_t depth, int16_t planes);
    void SetupFrom(TileCache* cache, int32_t width, int32_t height, int32_t tileWidth,
                   int32_t tileHeight, const RGB16& background, int16_t depth, int16_t planes);
    // Bounds (0, 0, height, width), a new offscreen bitmap and port, the colour table of
    // the depth, no resolution.
    void SetBounds(int32_t width, int32_t height);
    const ShortRect& GetBounds() const { return bounds_; }
    // Drawing narrows the bounds for a while; the caller restores them.
    void SetBoundsRect(const ShortRect& bounds) { bounds_ = bounds; }

    // Entries 0x00RRGGBB.
    void SetColorTable(const uint32_t* entries, int16_t count);
    // Replaces the table with a zeroed one.
    void AllocColorTable(int16_t count);
    // -5 without a table. Components are the 8-bit value x 256; setting stores the high
    // byte of each.
    void GetColorEntry(int32_t index, RGB16* color) const;
    void SetColorEntry(int32_t index, const RGB16& color);

    void SetResolution(int32_t h, int32_t v);
    void GetResolution(int32_t* h, int32_t* v) const;

    // Stores the colour and fills new tiles with its pixel value replicated over 32 bits.
    void SetBackgroundColor(const RGB16& color);
    const RGB16& GetBackgroundColor() const { return background_; }
    RGB16 PixelToRGB(uint32_t pixel) const;
    uint32_t RGBToPixel(const RGB16& color) const;

    void SetContentProvider(TImageContentProvider* provider) { contentProvider_ = provider; }
    TImageContentProvider* GetContentProvider() const { return contentProvider_; }
    void SetAfterDrawHook(TImageAfterDrawHook* hook) { afterDrawHook_ = hook; }
    TImageAfterDrawHook* GetAfterDrawHook() const { return afterDrawHook_; }
    // Serialises drawing into ports.
    bool IsDrawingBusy() const { return drawingBusy_; }
    void SetDrawingBusy(bool busy) { drawingBusy_ = busy; }
    // Plug-ins run on this image yield to other cooperative threads while they test for
    // an abort; set after construction.
    bool YieldsOnAbortTest() const { return abortYield_; }
    void SetYieldsOnAbortTest(bool yields) { abortYield_ = yields; }

protected:
    // A new image of this class, not yet set up.
    virtual TImage* NewEmpty() const;
    void SetImagePort(RGDPort* port);

private:
    void FreeColorTable();
    void LoadDepthColorTable();

    ShortRect bounds_ = {};
    int32_t resolutionH_ = 0;
    int32_t resolutionV_ = 0;
    ROffscreenBitmap* offscreen_ = nullptr;
    RGDPort* imagePort_ = nullptr;
    RGB16 background_ = {};
    uint32_t* colorTable_ = nullptr;
    int16_t colorCount_ = 0;
    TImageContentProvider* contentProvider_ = nullptr;
    TImageAfterDrawHook* afterDrawHook_ = nullptr;
    bool drawingBusy_ = false;
    bool abortYield_ = true;
};
