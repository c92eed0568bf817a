/*
 * Keeps a 1-bit mask over an image and edits it by painting shapes into it. The order is SetMode,
 * BeginPaint, the shapes, EndPaint and UpdateBounds. Until UpdateBounds runs, bounds_ must still
 * describe the old selection, because EndPaint and the search for new bounds both work from it.
 * Rectangles and polygons all end in PaintSpan, which writes through target_, a second pointer to
 * either the mask or the temporary mask.
 */
#include "images/documents/ImageSelection.h"

#include <algorithm>
#include <cmath>

#include "foundation/utilities/RGB16.h"
#include "images/Image.h"

namespace {

constexpr RGB16 kWhite{0xFFFF, 0xFFFF, 0xFFFF};

bool IsEmptyRect(const ShortRect& rect) {
    return rect.bottom <= rect.top || rect.right <= rect.left;
}

// The value of a selected pixel: the opposite of the mask's white background.
int32_t SetBit(TImage& mask) {
    uint8_t background = 0;
    mask.ReadBackground(&background);
    return (background & 0x80) != 0 ? 0 : 1;
}

int32_t ReadMaskBit(TImage& mask, int32_t x, int32_t y) {
    mask.MoveCursorForRead(x, y);
    return mask.ReadBit();
}

}  // namespace

// target_ is not deleted because it points to one of these two masks, and image_ belongs to
// someone else.
ImageSelection::~ImageSelection() {
    delete temporary_;
    delete mask_;
}

ShortRect ImageSelection::ImageRect() const {
    if (image_ == nullptr) return {};
    return {0, 0, static_cast<int16_t>(image_->GetHeight()),
            static_cast<int16_t>(image_->GetWidth())};
}

void ImageSelection::Clear() {
    delete mask_;
    mask_ = nullptr;
    // Without an image the bounds keep their last value.
    if (image_ != nullptr) bounds_ = ImageRect();
}

void ImageSelection::SetImage(TImage* image) {
    // The old image's size is read here, so it must still exist when its successor is set.
    const bool sameSize = image_ != nullptr && image != nullptr &&
                          image_->GetWidth() == image->GetWidth() &&
                          image_->GetHeight() == image->GetHeight();
    image_ = image;
    if (!sameSize) Clear();
}

bool ImageSelection::SetMode(bool shift, bool control) {
    // The flags add up to the mode: shift and control together give 1 + 2 = 3, kIntersect.
    mode_ = static_cast<int16_t>((shift ? kAdd : 0) + (control ? kSubtract : 0));
    if (shift || control) return false;
    Clear();
    return true;
}

TImage* ImageSelection::NewMask(TileCache* cache) const {
    auto* mask = new TImage;
    mask->Setup(cache, image_->GetWidth(), image_->GetHeight(), kWhite, 1, 1);
    return mask;
}

void ImageSelection::BeginPaint(TileCache* cache) {
    if (image_ == nullptr) return;
    // A new mask has nothing selected, so subtracting from or intersecting with no selection ends
    // empty, and UpdateBounds then clears it.
    if (mask_ == nullptr) mask_ = NewMask(cache);
    if (mode_ == kIntersect) {
        delete temporary_;
        // Nulled before the allocation, so that if NewMask fails the destructor does not delete
        // the old mask a second time.
        temporary_ = nullptr;
        temporary_ = NewMask(cache);
        target_ = temporary_;
    } else {
        target_ = mask_;
    }
}

void ImageSelection::PaintSpan(int32_t row, int32_t left, int32_t right) {
    if (target_ == nullptr || row < 0 || row >= target_->GetHeight()) return;
    left = std::max(left, int32_t{0});
    right = std::min(right, target_->GetWidth());
    if (left >= right) return;
    const int32_t set = SetBit(*target_);
    const int32_t value = mode_ == kSubtract ? 1 - set : set;
    target_->MoveCursor(left, row);
    for (int32_t x = left; x < right; ++x) {
        target_->WriteBit(value);
        // No step after the last pixel, which would take the cursor past the row's end when the
        // span reaches the right edge.
        if (x + 1 < right) target_->StepCursorRight(true);
    }
}

void ImageSelection::PaintRect(const ShortRect& rect) {
    for (int32_t row = rect.top; row < rect.bottom; ++row) PaintSpan(row, rect.left, rect.right);
}

void ImageSelection::PaintPolygon(const std::vector<ShortPoint>& points) {
    if (points.size() < 3 || target_ == nullptr) return;
    int32_t top = points[0].v;
    int32_t bottom = points[0].v;
    for (const ShortPoint& point : points) {
        top = std::min(top, int32_t{point.v});
        bottom = std::max(bottom, int32_t{point.v});
    }
    // Only rows are clipped here; PaintSpan clips the columns.
    top = std::max(top, int32_t{0});
    bottom = std::min(bottom, target_->GetHeight());
    std::vector<int32_t> crossings;
    for (int32_t row = top; row < bottom; ++row) {
        // Edges are crossed at the row's centre, half-open in v so shared vertices
        // count once.
        const double y = row + 0.5;
        crossings.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            const ShortPoint& a = points[i];
            const ShortPoint& b = points[(i + 1) % points.size()];
            // This also skips horizontal edges, so the division below never has a zero divisor.
            if ((a.v <= y) == (b.v <= y)) continue;
            // For the edge from h 0, v 0 to h 4, v 4, row 1 has y = 1.5 and x = 1.5; ceil(1.0)
            // makes pixel 1, whose centre is on the crossing, the first one.
            const double x = a.h + (y - a.v) * (b.h - a.h) / (b.v - a.v);
            // Pixels whose centres lie right of the crossing start there.
            crossings.push_back(static_cast<int32_t>(std::ceil(x - 0.5)));
        }
        std::sort(crossings.begin(), crossings.end());
        // A closed outline crosses a row an even number of times, so the sorted crossings pair up
        // as the start and end of each filled stretch.
        for (size_t i = 0; i + 1 < crossings.size(); i += 2)
            PaintSpan(row, crossings[i], crossings[i + 1]);
    }
}

void ImageSelection::EndPaint() {
    target_ = nullptr;
    // Only intersect mode makes a temporary mask; the other modes have already painted their
    // result into the mask.
    if (temporary_ == nullptr) return;
    if (mask_ != nullptr) {
        // Only the old selection's pixels can stay set: clear those outside the shape.
        const int32_t set = SetBit(*mask_);
        const ShortRect& old = bounds_;
        for (int32_t y = old.top; y < old.bottom; ++y)
            for (int32_t x = old.left; x < old.right; ++x) {
                if (ReadMaskBit(*mask_, x, y) != set) continue;
                if (ReadMaskBit(*temporary_, x, y) == set) continue;
                mask_->MoveCursor(x, y);
                mask_->WriteBit(1 - set);
            }
    }
    delete temporary_;
    temporary_ = nullptr;
}

void ImageSelection::UpdateBounds(const ShortRect& shapeBounds) {
    if (mask_ == nullptr) {
        if (image_ != nullptr) bounds_ = ImageRect();
        return;
    }
    // In replace mode the shape's own bounds are searched, since the earlier mask is gone.
    ShortRect searched = shapeBounds;
    switch (mode_) {
        case kAdd:
            shapeBounds.Union(&searched, bounds_);
            break;
        case kSubtract:
            // Subtracting can only shrink the selection, so the old bounds are enough whatever the
            // shape covers.
            searched = bounds_;
            break;
        case kIntersect:
            shapeBounds.Intersection(&searched, bounds_);
            break;
        default:
            break;
    }
    ShortRect inImage{};
    // A shape may reach beyond the image, where the mask has no pixels to search.
    searched.Intersection(&inImage, ImageRect());
    searched = inImage;
    ShortRect found{};
    if (!IsEmptyRect(searched)) mask_->FindContentBounds(searched, &found);
    // Without a mask the bounds go back to the whole image, so an empty selection becomes no
    // selection.
    if (IsEmptyRect(found)) return Clear();
    bounds_ = found;
}
