/*
 * Manages what an image needs for drawing on top of its tiles: bounds, offscreen bitmap, port,
 * colour table and hooks. Setup and SetupFrom lay out the tile grid first, then SetBounds rebuilds
 * the drawing objects and settles the colour table, and last the background colour is turned into
 * a fill value. Duplicate takes the same route before it copies tiles. The image owns its bitmap,
 * port and table, while the hooks belong to others.
 */
#include "images/Image.h"

#include <optional>

#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"
#include "images/ImagePort.h"
#include "images/TileCache.h"
#include "platform/bitmaps/RWinOffscreenBitmap.h"
#include "platform/ports/ColorTableResource.h"
#include "platform/ports/RGDPort.h"

TImage::TImage() = default;

TImage::~TImage() {
    delete offscreen_;
    offscreen_ = nullptr;
    FreeColorTable();
    delete imagePort_;
    imagePort_ = nullptr;
}

void TImage::CreateImagePort() {
    // The old port goes first, so imagePort_ is null rather than dangling if building the new one
    // fails.
    SetImagePort(nullptr);
    SetImagePort(new TImagePort(*this));
}

// Takes ownership of the port. Passing the port already held would delete it and keep the dead
// pointer.
void TImage::SetImagePort(RGDPort* port) {
    delete imagePort_;
    imagePort_ = port;
}

void TImage::GetColorEntryRGB(int32_t index, RGB16* color) const {
    *color = {};
    if (colorTable_ == nullptr || index < 0 || index >= colorCount_) return;
    // Each byte becomes the high byte of its component: 0x00FF8000 gives red 0xFF00, green 0x8000
    // and blue 0.
    const uint32_t entry = colorTable_[index];
    *color = {static_cast<uint16_t>(((entry >> 16) & 0xFF) << 8),
              static_cast<uint16_t>(((entry >> 8) & 0xFF) << 8),
              static_cast<uint16_t>((entry & 0xFF) << 8)};
}

void TImage::DrawHook(const ShortRect& rect, RGDPort* port) {
    if (contentProvider_ != nullptr) contentProvider_->BeforeDraw(rect, port);
}

void TImage::FillRectHook(const ShortRect& rect, RGDPort* port) {
    if (contentProvider_ == nullptr) return;
    const ShortRect saved = bounds_;
    bounds_ = rect;
    // A failure in the provider is held until the bounds are restored and then raised again, so
    // the narrowed bounds do not outlast the call.
    std::optional<CaughtFailure> failure =
        CatchFailure([&] { contentProvider_->DrawContent(rect, port); });
    bounds_ = saved;
    if (failure) RaiseFailure(failure->code, failure->message);
}

void TImage::AfterDrawHook(const ShortRect& rect, int32_t drawn, int32_t argument, RGDPort* port) {
    if (afterDrawHook_ != nullptr) afterDrawHook_->AfterDraw(rect, drawn, argument, port);
}

void TImage::TilesTaken(TTiledImage& source) {
    if (depth_ > 8 || source.GetColorTable() == nullptr) return;
    SetColorTable(source.GetColorTable(), source.GetColorCount());
}

TImage* TImage::NewEmpty() const {
    return new TImage;
}

// NewEmpty is virtual, so a subclass can supply its own kind of copy. A failure during set-up or
// tile copying deletes the half-built image before it is passed on. The resolution and the hooks
// are not handed over here.
TImage* TImage::Duplicate(TileCache* cache) {
    TImage* copy = NewEmpty();
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        copy->SetExpandable(expandable_);
        copy->SetupFrom(cache != nullptr ? cache : cache_, width_, height_, tileWidth_, tileHeight_,
                        background_, depth_, planeCount_);
        copy->CopyTilesFrom(*this);
    });
    if (failure) {
        delete copy;
        RaiseFailure(failure->code, failure->message);
        return nullptr;
    }
    return copy;
}

void TImage::SetStorageMode(int32_t, const char*) {}

void TImage::Setup(TileCache* cache, int32_t width, int32_t height, const RGB16& background,
                   int16_t depth, int16_t planes) {
    // A private cache holds one buffer of the old image's size: the new image gets its own.
    AllocateTilesFromCache(ownsCache_ ? nullptr : cache, width, height, 0, depth, planes);
    SetBounds(width, height);
    // Comes after SetBounds because the fill value is looked up in the colour table when there is
    // one.
    SetBackgroundColor(background);
}

void TImage::SetupFrom(TileCache* cache, int32_t width, int32_t height, int32_t tileWidth,
                       int32_t tileHeight, const RGB16& background, int16_t depth, int16_t planes) {
    SetupTileGrid(ownsCache_ ? cache_ : cache, width, height, tileWidth, tileHeight, 0, depth,
                  planes);
    SetBounds(width, height);
    SetBackgroundColor(background);
}

void TImage::SetBounds(int32_t width, int32_t height) {
    // Width and height must fit in 16 signed bits, at most 32767, or the bounds come out wrong.
    bounds_ = {0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)};
    delete offscreen_;
    offscreen_ = NewOffscreenBitmap();
    CreateImagePort();
    // Deep images drop their table. At 8 bits and below a table already present is kept, so one
    // set earlier survives a new set-up.
    if (depth_ > 8)
        FreeColorTable();
    else if (colorTable_ == nullptr)
        LoadDepthColorTable();
    resolutionH_ = 0;
    resolutionV_ = 0;
}

void TImage::LoadDepthColorTable() {
    RGB16* colors = nullptr;
    int32_t count = 0;
    ReadColorTableResource(depth_, &colors, &count);
    // Without a colour resource for the depth the image stays without a table.
    if (colors == nullptr) return;
    AllocColorTable(static_cast<int16_t>(count));
    for (int32_t i = 0; i < colorCount_; ++i)
        colorTable_[i] = static_cast<uint32_t>(colors[i].red >> 8) << 16 |
                         static_cast<uint32_t>(colors[i].green >> 8) << 8 | colors[i].blue >> 8;
    FreeMemory(colors);
}

void TImage::FreeColorTable() {
    FreeMemory(colorTable_);
    colorTable_ = nullptr;
    colorCount_ = 0;
}

// The old table is freed before the entries are copied, so they must not point into this image's
// own table. A count of zero or less just removes the table.
void TImage::SetColorTable(const uint32_t* entries, int16_t count) {
    AllocColorTable(count);
    for (int16_t i = 0; i < colorCount_; ++i) colorTable_[i] = entries[i];
}

void TImage::AllocColorTable(int16_t count) {
    FreeColorTable();
    if (count <= 0) return;
    colorTable_ = static_cast<uint32_t*>(
        FailIfNull(AllocateClearedArray(static_cast<size_t>(count), sizeof(uint32_t))));
    // Set only once the memory exists, so a failed allocation leaves a null table with count 0.
    colorCount_ = count;
}

void TImage::GetColorEntry(int32_t index, RGB16* color) const {
    // An index out of range fails just like a missing table, whereas GetColorEntryRGB answers both
    // with zeros.
    if (colorTable_ == nullptr || index < 0 || index >= colorCount_) {
        RaiseFailure(kFailNullObject, 0);
        return;
    }
    GetColorEntryRGB(index, color);
}

void TImage::SetColorEntry(int32_t index, const RGB16& color) {
    if (colorTable_ == nullptr || index < 0 || index >= colorCount_) {
        RaiseFailure(kFailNullObject, 0);
        return;
    }
    // Low bytes are lost: a red of 0x12FF is stored as 0x12 and reads back as 0x1200. The fill
    // value is not worked out again here.
    colorTable_[index] = static_cast<uint32_t>(color.red >> 8) << 16 |
                         static_cast<uint32_t>(color.green >> 8) << 8 | color.blue >> 8;
}

void TImage::SetResolution(int32_t h, int32_t v) {
    resolutionH_ = h;
    resolutionV_ = v;
}

void TImage::GetResolution(int32_t* h, int32_t* v) const {
    *h = resolutionH_;
    *v = resolutionV_;
}
