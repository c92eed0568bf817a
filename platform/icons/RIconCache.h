#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "foundation/containers/PointerList.h"
#include "foundation/geometry/ShortRect.h"
#include "foundation/objects/RObject.h"
#include "foundation/utilities/RGB16.h"
#include "platform/icons/IconEntry.h"

class RGDPort;
class ROffscreenBitmap;

// Small images drawn many times in several looks. Every look of every icon is rendered
// once into a cell of a tall offscreen bitmap, the strip (one cell wide, cell n in rows
// n x cell height and on), and drawn later by copying that cell. Icons are named by keys
// (see IconEntry.h). When the strip is full it grows by `growth` cells up to the maximum;
// past that it is reused from the top, and the icon whose cell is taken leaves the cache
// (a later draw loads and renders it anew). Keys and cells are indexed, so finding an icon
// never walks the entry list.
//
// Cell rectangles are 16-bit: a strip holds at most 32767 / cell height cells, and a larger
// maximum is lowered to that.
class RIconCache : public RObject {
public:
    // Depth 0 is the screen's. Raises -1 when the maximum is below the initial cell count.
    RIconCache(int16_t depth, int16_t cellWidth, int16_t cellHeight, int16_t initialCells,
               int16_t maximumCells);
    ~RIconCache() override;

    void SetPreferPictures(bool prefer) { preferPictures_ = prefer ? 1 : 0; }
    void SetGrowth(int16_t cells) { growth_ = cells; }
    void SetDitherCopies(bool dither) { ditherCopies_ = dither ? 1 : 0; }

    // Renders the variants the icon lacks and answers its key.
    int32_t AddIcon(int32_t id, uint32_t variants);
    // A new icon made from the bitmap, which keeps its own colours.
    int32_t AddBitmapIcon(ROffscreenBitmap* bitmap, uint32_t variants);
    IconEntry* FindIcon(int32_t key) const;
    // The size of the first variant present, adding the plain one when the icon is missing
    // (-5 when that fails).
    void GetIconSize(int32_t idOrKey, int16_t* width, int16_t* height);

    // Draw one variant into the rectangle; a missing icon is added in the plain variant
    // first. Not centred, the top-left part of the cell that fits is drawn and the
    // rectangle narrows to it. When memory runs out the rectangle shows the button face.
    void DrawIcon(RGDPort* port, ShortRect& rect, int32_t key, bool centred);
    void DrawIconDarkened(RGDPort* port, ShortRect& rect, int32_t key);
    void DrawIconDimmed(RGDPort* port, ShortRect& rect, int32_t key);
    void DrawIconOnButtonFace(RGDPort* port, ShortRect& rect, int32_t key);
    void DrawIconDarkenedOnButtonFace(RGDPort* port, ShortRect& rect, int32_t key);
    void DrawIconDimmedOnButtonFace(RGDPort* port, ShortRect& rect, int32_t key);
    void DrawIconHighlighted(RGDPort* port, ShortRect& rect, int32_t key);
    // The icon at its own size with its top-left corner at the point.
    void DrawIconAt(RGDPort* port, const ShortPoint& point, int32_t key);
    void DrawIconDimmedAt(RGDPort* port, const ShortPoint& point, int32_t key);
    void DrawIconHighlightedAt(RGDPort* port, const ShortPoint& point, int32_t key);

    int16_t GetCapacity() const { return capacity_; }
    int16_t GetLastCell() const { return lastCell_; }
    int16_t GetMaximumCells() const { return maximumCells_; }
    int32_t CountEntries() const { return entries_.Count(); }
    ROffscreenBitmap* GetStrip() const { return strip_; }

private:
    // Loads the icon of the key into the work bitmap; ownTable tells whether the image keeps
    // a colour table of its own (else it is 8-bit in the work palette). False after a
    // failure raised with no frame to catch it.
    bool LoadIconImage(int32_t key, bool* ownTable);
    void PrepareWorkBitmap();
    void AddVariants(IconEntry* entry, ROffscreenBitmap* image, int32_t key, uint32_t variants,
                     bool ownTable);
    void AddVariant(IconEntry* entry, ROffscreenBitmap* image, uint32_t variant, bool ownTable);
    void AddHighlighted(IconEntry* entry, ROffscreenBitmap* image);
    void AddStandardVariant(IconEntry* entry, ROffscreenBitmap* image, uint32_t variant);
    void AddOwnTableVariant(IconEntry* entry, ROffscreenBitmap* image, uint32_t variant);
    // Renders into the entry, which joins the cache when it is new; a new entry is freed
    // again when rendering fails.
    int32_t Render(IconEntry* entry, bool isNew, ROffscreenBitmap* image, int32_t key,
                   uint32_t variants, bool ownTable);
    ROffscreenBitmap* MakeDarkenedCopy(ROffscreenBitmap* image);
    ROffscreenBitmap* MakeDimmedCopy(ROffscreenBitmap* image);
    ROffscreenBitmap* CopyIndices(ROffscreenBitmap* image, ROffscreenBitmap** target,
                                  void (*makePalette)(RGB16*));
    void PlaceVariant(IconEntry* entry, ROffscreenBitmap* bitmap, uint32_t variant);
    void FreeCellOf(int16_t cell, IconEntry* rendering);
    void Grow();
    void Forget(IconEntry* entry);
    void DrawVariant(RGDPort* port, ShortRect& rect, int32_t key, uint32_t variant, bool centred);
    IconEntry* EntryWithVariant(int32_t key, uint32_t variant);
    void DrawVariantAt(RGDPort* port, const ShortPoint& point, int32_t key, uint32_t variant);
    int32_t TransferMode() const { return ditherCopies_ ? 5 : 0; }

    ROffscreenBitmap* strip_ = nullptr;
    int16_t capacity_ = 0;
    int16_t lastCell_ = -1;
    PointerList entries_;
    int16_t cellWidth_;
    int16_t cellHeight_;
    RGDPort* stripPort_ = nullptr;
    ROffscreenBitmap* workBitmap_ = nullptr;
    ROffscreenBitmap* dimmedBitmap_ = nullptr;
    ROffscreenBitmap* darkenedBitmap_ = nullptr;
    uint8_t preferPictures_ = 0;
    int16_t growth_ = 0;
    int16_t maximumCells_ = 0;
    uint8_t ditherCopies_ = 0;
    int16_t stripDepth_;
    std::unordered_map<int32_t, IconEntry*> byKey_;
    // The entry whose variant occupies each cell, null for a free one.
    std::vector<IconEntry*> cellOwners_;
};

// The shared cache of 32 x 32 cells, made on first use: the screen's depth, 544 cells that
// grow by 32. FreeIconCache frees it (before the ports and bitmaps go at quit).
RIconCache* GetIconCache();
void FreeIconCache();
