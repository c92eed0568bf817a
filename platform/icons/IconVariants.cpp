// Rendering the looks of an icon into the strip. Images in the work palette are recoloured
// by copying their pixel indices into bitmaps with the darkened and dimmed palettes;
// images with a colour table of their own have that table recoloured around each copy.

#include <vector>

#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"
#include "platform/bitmaps/RWinOffscreenBitmap.h"
#include "platform/icons/ColorTableEditor.h"
#include "platform/icons/IconPalettes.h"
#include "platform/icons/RIconCache.h"

namespace {

// Images without a table cannot be recoloured, so the looks that depend on one fall back to
// placing the image unchanged.
bool HasColorTable(ROffscreenBitmap* image) {
    const int16_t depth = BitmapDepth(image);
    return depth >= 1 && depth <= 8;
}

// Sets one colour entry for the life of the object, then puts the old one back.
class ColorEntryChange {
public:
    // The old colour is read in the initialiser list, before the body overwrites it.
    ColorEntryChange(ROffscreenBitmap* image, int32_t index, const RGB16& color)
        : image_(image), index_(index), saved_(image->GetColorEntry(index)) {
        image->SetColorEntry(index, color);
    }
    ~ColorEntryChange() {
        // Setting the colour may fail, and this can run while another failure is already
        // unwinding.
        CatchFailure([this] { image_->SetColorEntry(index_, saved_); });
    }
    ColorEntryChange(const ColorEntryChange&) = delete;
    ColorEntryChange& operator=(const ColorEntryChange&) = delete;

private:
    ROffscreenBitmap* image_;
    int32_t index_;
    RGB16 saved_;
};

// Sets the transparent flag for the life of the object.
class TransparentScope {
public:
    // The earlier state of the flag is not saved: the end of the scope clears it. Scopes on the
    // same image must therefore not be nested.
    explicit TransparentScope(ROffscreenBitmap* image) : image_(image) {
        image->SetTransparent(true);
    }
    ~TransparentScope() { image_->SetTransparent(false); }
    TransparentScope(const TransparentScope&) = delete;
    TransparentScope& operator=(const TransparentScope&) = delete;

private:
    ROffscreenBitmap* image_;
};

// Puts the button face behind an 8-bit image for the life of the object; the background
// indices come back afterwards, so that later looks still find the background.
class FaceBackground {
public:
    explicit FaceBackground(ROffscreenBitmap* image) : image_(image) {
        int16_t width = 0, depth = 0;
        image->GetSize(&width, &height_, &depth);
        const auto* base = static_cast<const uint8_t*>(image->GetBaseAddress(&rowBytes_));
        // Leaving here keeps saved_ empty, which tells the destructor that there is nothing to put
        // back.
        if (base == nullptr || depth != 8) return;
        width_ = width;
        // The rows are saved before the replacement, because afterwards a former background pixel
        // cannot be told from one that had index 148 all along. They are packed width_ bytes
        // apart, without the bitmap's row padding.
        for (int32_t row = 0; row < height_; ++row) {
            const uint8_t* pixels = base + static_cast<ptrdiff_t>(row) * rowBytes_;
            saved_.insert(saved_.end(), pixels, pixels + width_);
        }
        image->UnlockPixels();
        ReplaceBackgroundIndex(image);
    }
    ~FaceBackground() {
        if (saved_.empty()) return;
        // The address is asked for again because the pixels were unlocked in between.
        auto* base = static_cast<uint8_t*>(image_->GetBaseAddress(&rowBytes_));
        if (base == nullptr) return;
        for (int32_t row = 0; row < height_; ++row)
            CopyBytesForward(base + static_cast<ptrdiff_t>(row) * rowBytes_,
                             saved_.data() + static_cast<size_t>(row) * width_, width_);
        image_->UnlockPixels();
    }
    FaceBackground(const FaceBackground&) = delete;
    FaceBackground& operator=(const FaceBackground&) = delete;

private:
    ROffscreenBitmap* image_;
    int32_t rowBytes_ = 0;
    int16_t width_ = 0;
    int16_t height_ = 0;
    std::vector<uint8_t> saved_;
};

bool IsDarkened(uint32_t variant) {
    return variant == kIconDarkened || variant == kIconDarkenedOnButtonFace;
}

}  // namespace

// Places the wanted looks in bit order, each in a cell of its own. The key is stored after the
// last one, so a new entry that fails halfway still has key -1.
void RIconCache::AddVariants(IconEntry* entry, ROffscreenBitmap* image, int32_t key,
                             uint32_t variants, bool ownTable) {
    for (uint32_t bit = kIconPlain; bit <= kIconHighlighted; bit <<= 1)
        if (variants & bit) AddVariant(entry, image, bit, ownTable);
    entry->key = key;
    entry->strip = 0;
}

// The plain and highlighted looks are made alike for both kinds of image; the other five depend on
// whether the image brings its own colour table.
void RIconCache::AddVariant(IconEntry* entry, ROffscreenBitmap* image, uint32_t variant,
                            bool ownTable) {
    if (variant == kIconPlain) return PlaceVariant(entry, image, variant);
    if (variant == kIconHighlighted) return AddHighlighted(entry, image);
    if (ownTable) return AddOwnTableVariant(entry, image, variant);
    AddStandardVariant(entry, image, variant);
}

void RIconCache::AddHighlighted(IconEntry* entry, ROffscreenBitmap* image) {
    if (!HasColorTable(image)) return PlaceVariant(entry, image, kIconHighlighted);
    RGB16 background, foreground;
    GetSelectionColors(&background, &foreground);
    const RGB16 first = image->GetColorEntry(1);
    ColorEntryChange ground(image, 0, background);
    // Above one bit, entry 1 is set to the colour it already has, so only the background changes.
    // A one-bit image takes both selection colours.
    ColorEntryChange figure(image, 1, BitmapDepth(image) == 1 ? foreground : first);
    PlaceVariant(entry, image, kIconHighlighted);
}

void RIconCache::AddStandardVariant(IconEntry* entry, ROffscreenBitmap* image, uint32_t variant) {
    // This look is drawn from the image itself, so three scopes alter it and undo that in reverse
    // order once the cell is drawn. Later looks in the same AddVariants loop copy their indices
    // from this image and need its background at index 0.
    if (variant == kIconOnButtonFace) {
        ColorEntryChange face(image, kButtonFaceIndex, ButtonFaceColor());
        TransparentScope transparent(image);
        FaceBackground background(image);
        return PlaceVariant(entry, image, variant);
    }
    // The copy is filled afresh from the image on each call, so the background replacement below
    // needs no undoing.
    ROffscreenBitmap* copy = IsDarkened(variant) ? MakeDarkenedCopy(image) : MakeDimmedCopy(image);
    if (variant == kIconDarkened || variant == kIconDimmed)
        return PlaceVariant(entry, copy, variant);
    ReplaceBackgroundIndex(copy);
    TransparentScope transparent(copy);
    PlaceVariant(entry, copy, variant);
}

// Recolours the image's own table around one placement and then restores it. Entry 0 is taken as
// the background, which is where the button face goes.
void RIconCache::AddOwnTableVariant(IconEntry* entry, ROffscreenBitmap* image, uint32_t variant) {
    if (!HasColorTable(image)) return PlaceVariant(entry, image, variant);
    if (variant == kIconOnButtonFace) {
        ColorEntryChange face(image, 0, ButtonFaceColor());
        return PlaceVariant(entry, image, variant);
    }
    const bool onFace = variant == kIconDarkenedOnButtonFace || variant == kIconDimmedOnButtonFace;
    // Declared before the editor so that it is destroyed after it. The editor puts back a table
    // whose entry 0 is the button face, and only then does this object restore the original
    // colour.
    std::optional<ColorEntryChange> face;
    if (onFace) face.emplace(image, 0, ButtonFaceColor());
    ColorTableEditor editor(image);
    if (onFace) {
        int32_t count = 0;
        RGB16* colors = nullptr;
        editor.GetColors(&count, &colors);
        // The pointer leads into the editor's saved table, so the edit counts for the recolouring
        // and for the table Apply sets.
        colors[0] = ButtonFaceColor();
    }
    // A one-bit icon with white as colour 0 and black as colour 1 turns into white on black when
    // darkened; when dimmed, its black becomes the button shadow.
    if (IsDarkened(variant)) {
        editor.Darken();
    } else {
        editor.Dim();
    }
    PlaceVariant(entry, image, variant);
    // Called here so that a failure to restore the table reaches the caller; the destructor would
    // swallow it.
    editor.Apply();
}

ROffscreenBitmap* RIconCache::MakeDarkenedCopy(ROffscreenBitmap* image) {
    return CopyIndices(image, &darkenedBitmap_, MakeDarkenedWorkPalette);
}

ROffscreenBitmap* RIconCache::MakeDimmedCopy(ROffscreenBitmap* image) {
    return CopyIndices(image, &dimmedBitmap_, MakeDimmedWorkPalette);
}

// Recolours without touching pixel values: the indices are copied as they are into a bitmap that
// has another palette. The image must be 8 bits deep, since one byte per pixel is copied;
// LoadIconImage sends other depths to the own-table path. The target is created on first use and
// kept for later icons.
ROffscreenBitmap* RIconCache::CopyIndices(ROffscreenBitmap* image, ROffscreenBitmap** target,
                                          void (*makePalette)(RGB16*)) {
    if (*target == nullptr) {
        *target = NewOffscreenBitmap();
        if (*target == nullptr) {
            RaiseFailure(kFailOutOfMemory, 0);
            return nullptr;
        }
    }
    int16_t width = 0, height = 0, depth = 0;
    image->GetSize(&width, &height, &depth);
    ROffscreenBitmap* copy = *target;
    // Allocated on each call, because the size of the image can differ from icon to icon.
    copy->Allocate(8, width, height, false);
    RGB16 palette[kStandardColorCount];
    makePalette(palette);
    SetStandardColorTable(copy, palette);
    int32_t fromBytes = 0, toBytes = 0;
    const auto* from = static_cast<const uint8_t*>(image->GetBaseAddress(&fromBytes));
    auto* to = static_cast<uint8_t*>(copy->GetBaseAddress(&toBytes));
    if (from == nullptr || to == nullptr) {
        image->UnlockPixels();
        copy->UnlockPixels();
        RaiseFailure(kFailNullObject, 0);
        return nullptr;
    }
    // Each bitmap is stepped by its own row length, and only the width is copied, so the two may
    // be padded differently.
    for (int32_t row = 0; row < height; ++row)
        CopyBytesForward(to + static_cast<ptrdiff_t>(row) * toBytes,
                         from + static_cast<ptrdiff_t>(row) * fromBytes, width);
    image->UnlockPixels();
    copy->UnlockPixels();
    return copy;
}
