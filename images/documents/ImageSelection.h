#pragma once
#include <cstdint>
#include <vector>

#include "foundation/geometry/ShortRect.h"

class TImage;
class TileCache;

// The selection of an image document: a 1-bit mask of the image's size whose set pixels
// are selected (none: no selection) and the bounds of what is selected (the whole image
// without a selection). The next shape replaces, adds to, subtracts from or intersects
// the selection.
//
// A shape is painted between BeginPaint and EndPaint: into the mask itself, cleared where
// subtracting, or for intersect into a temporary mask that EndPaint then ANDs into the
// mask. UpdateBounds afterwards finds the new bounds inside the area the mode can have
// changed; a selection left empty is cleared.
class ImageSelection {
public:
    enum Mode : int16_t { kReplace = 0, kAdd = 1, kSubtract = 2, kIntersect = 3 };

    ImageSelection() = default;
    ~ImageSelection();
    ImageSelection(const ImageSelection&) = delete;
    ImageSelection& operator=(const ImageSelection&) = delete;

    TImage* GetMask() const { return mask_; }
    TImage* GetImage() const { return image_; }
    const ShortRect& GetBounds() const { return bounds_; }
    int16_t GetMode() const { return mode_; }
    bool HasMask() const { return mask_ != nullptr; }

    // Deletes the mask; the bounds become the whole image (when there is one).
    void Clear();
    // The selection stays when both images exist and have the same size.
    void SetImage(TImage* image);
    // Mode from the keys (shift adds, control subtracts, both intersect); with neither the
    // selection is cleared and the answer is true.
    bool SetMode(bool shift, bool control);

    void BeginPaint(TileCache* cache);
    void PaintRect(const ShortRect& rect);
    // A closed polygon in image pixels, filled by the even-odd rule through pixel centres.
    void PaintPolygon(const std::vector<ShortPoint>& points);
    void EndPaint();
    void UpdateBounds(const ShortRect& shapeBounds);

private:
    // A new white 1-bit image of the image's size.
    TImage* NewMask(TileCache* cache) const;
    // Sets (or, subtracting, clears) the pixels [left, right) of the row in the target.
    void PaintSpan(int32_t row, int32_t left, int32_t right);
    ShortRect ImageRect() const;

    TImage* mask_ = nullptr;
    TImage* image_ = nullptr;
    ShortRect bounds_{};
    int16_t mode_ = kReplace;
    // While painting: the mask painted into, and the temporary mask of intersect mode.
    TImage* target_ = nullptr;
    TImage* temporary_ = nullptr;
};
