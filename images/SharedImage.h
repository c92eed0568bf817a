#pragma once
#include <cstdint>

#include "foundation/utilities/RSharedItem.h"
#include "images/PersistentImage.h"

// A persistent image that several users share (the scene model's texture table). Read
// from a file, it loads its external file when it has a path record; a read that ends in
// the silent failure leaves a 128 x 128 image of depth 1 behind. Releasing the last user
// unregisters and deletes it.
class TSharedImage : public TPersistentImage, public RSharedItem {
public:
    RObject* Clone() override;
    RObject* GetOwner() override { return this; }
    void* GetRegistrationKey() override { return static_cast<RStreamable*>(this); }
    void DeleteOwner() override { delete this; }

    using RObject::ReadFrom;
    void ReadFrom(RStream& stream) override;
    TPersistentImage* NewOfSameClass() const override { return new TSharedImage; }
    bool IsLoaded() const { return loaded_; }
    // Whoever draws the picture over several turns clears the flag until it is done.
    bool IsComplete() const { return complete_; }
    void SetComplete(bool complete) { complete_ = complete; }

private:
    bool loaded_ = false;
    bool complete_ = true;
};

// Releases the user of the image (nothing without one).
void DetachImageUser(TSharedImage* image, void* user);

// A shared image whose tile grid grows around the cells asked for: the base of the scene
// model's image maps. Rebasing renumbers the grid over a rectangle from (0, 0) and frees
// the records outside it.
class TExpandableImage : public TSharedImage {
public:
    TExpandableImage();

    TPersistentImage* NewOfSameClass() const override { return new TExpandableImage; }
    // A copy of a rebased image's tiles is rebased too, and grows back the same way.
    void CopyTilesFrom(TTiledImage& source) override;

    // The cells holding data (resident or paged out) in pixels; false when none.
    bool GetDataTileBounds(ShortRect* bounds) const;
    // The union of those cells' change regions in pixels; false when none holds data.
    bool GetChangeBounds(ShortRect* bounds) const;
    // The grid becomes the cells that meet the rectangle, numbered from (0, 0); width and
    // height follow. Nothing once rebased.
    void Rebase(const ShortRect& rect);
    // Numbers the grid back as it stood under the rectangle before Rebase. Nothing unless
    // rebased.
    void Unrebase(const ShortRect& rect);
    // Left and top down, right and bottom up to whole tiles.
    void RoundOutToTiles(const ShortRect& rect, ShortRect* rounded) const;
    bool IsRebased() const { return rebased_ != 0; }

private:
    // Moves every record's cell and the grid bounds by the offsets.
    void RenumberGrid(int32_t columns, int32_t rows);
    uint8_t rebased_ = 0;
};
