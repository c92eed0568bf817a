/*
 * Covers the part of (u, v) space painted in a mask image, with partly painted cells giving
 * partial coverage. A region alternates between two states held in full_: while it is edited the
 * mask spans its full area, and finishing shrinks the placement to the paint and, where possible,
 * crops the mask to whole tiles. Beginning again grows a cropped mask back over the UV space. A
 * shader map that matches the mask cell for cell is cropped and grown with it, so paint and
 * picture stay aligned. The map rectangle ties mask pixels to (u, v) and has to change together
 * with each crop or growth.
 */
#include "scene/shading/RegionShape.h"

#include <algorithm>
#include <memory>
#include <numeric>

#include "foundation/failure/Failure.h"
#include "images/SharedImage.h"
#include "scene/maps/ImageMap.h"
#include "scene/shading/ShElement.h"
#include "scene/shading/ShMap.h"
#include "scene/shading/ShadingHooks.h"

namespace {

constexpr uint32_t kRegionTag = FourCharCode("srgn");
constexpr uint32_t kMaskTag = FourCharCode("mask");
constexpr ShadingUVRect kWholeSpace = {kFixedZero, kFixedZero, kFixedMax, kFixedMax};
// Pixel positions are kept well inside 32 bits, so that a neighbour's never overflows.
constexpr int32_t kFarPixel = 1 << 30;

// Pixel rectangles wider than the images' 16-bit ones while they are worked out.
struct PixelBox {
    int32_t top, left, bottom, right;
};

// The greatest multiple of step not above the value, also for negative values, where % alone would
// round towards zero: -1 with step 64 gives -64.
int32_t FloorTo(int32_t value, int32_t step) {
    return value - (((value % step) + step) % step);
}

// Rounds up by flooring the negated value: 130 with step 64 becomes -FloorTo(-130) = 192.
int32_t CeilTo(int32_t value, int32_t step) {
    return -FloorTo(-value, step);
}

ShortRect ToShort(const PixelBox& box) {
    auto narrow = [](int32_t value) {
        return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
    };
    return {narrow(box.top), narrow(box.left), narrow(box.bottom), narrow(box.right)};
}

// The rows counted from the other edge of an image of the height.
ShortRect MirrorRows(const ShortRect& rect, int32_t height) {
    // Top and bottom change places so that the result stays ordered: rows 0 .. 64 of 256 become
    // 192 .. 256.
    return {static_cast<int16_t>(height - rect.bottom), rect.left,
            static_cast<int16_t>(height - rect.top), rect.right};
}

ShortRect Union(const ShortRect& a, const ShortRect& b) {
    return {std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
            std::max(a.right, b.right)};
}

// Whole tiles of the mask and of the map cropped with it: steps that both divide.
struct TileSteps {
    int32_t h, v;
};

TileSteps StepsFor(const TTiledImage& mask, const TTiledImage* along) {
    TileSteps steps = {mask.GetTileWidth(), mask.GetTileHeight()};
    // The least common multiple lets one crop fall on tile edges of both images: widths 64 and 96
    // give steps of 192.
    if (along != nullptr) {
        steps.h = std::lcm(steps.h, along->GetTileWidth());
        steps.v = std::lcm(steps.v, along->GetTileHeight());
    }
    return steps;
}

// Grows [low, high) out of [0, kept) no further than the images' 16-bit rectangles can say
// once the kept part is placed in it, from either end (the map may count rows from the
// other edge).
void LimitSpan(int32_t* low, int32_t* high, int32_t kept, int32_t step) {
    auto fits = [&] {
        const int32_t span = *high - *low;
        // The two sums are the far edges of the rectangles Grow hands to Unrebase, the offset of
        // the kept part plus the whole span, for either row direction.
        return span - *low <= INT16_MAX && span + (*high - kept) <= INT16_MAX;
    };
    // Takes a step off whichever end reaches further past the kept part. With kept and step 256
    // and high at 256, a low of -20224 stops at -16128, where 16384 + 16128 = 32512 fits.
    while (!fits()) {
        if (-*low > *high - kept)
            *low += step;
        else
            *high -= step;
    }
}

// The (u, v) rectangle of pixels of the image over the shape's map rectangle; row 0 lies
// at the greatest v.
bool PixelsToUV(TShadingShape& shape, const TTiledImage* image, const PixelBox& pixels,
                ShadingUVRect* rect) {
    // Two opposite corners are enough; sorting them afterwards gives an ordered rectangle
    // whichever way the rows run.
    FixedVector2 a{}, b{};
    if (!shape.ImageToUV(image, pixels.left, pixels.bottom, &a) ||
        !shape.ImageToUV(image, pixels.right, pixels.top, &b))
        return false;
    *rect = {std::min(a.y, b.y), std::min(a.x, b.x), std::max(a.y, b.y), std::max(a.x, b.x)};
    return true;
}

}  // namespace

TRegionShape::TRegionShape() {
    SetPlacement(kWholeSpace);
    SetExpand(true);
    reportChanges_ = 1;
}

TRegionShape::~TRegionShape() {
    // Takes this shape off the mask's users, so that the image keeps no pointer to a destroyed
    // region.
    SetMask(nullptr);
}

uint32_t TRegionShape::GetTag() const {
    return kRegionTag;
}

void TRegionShape::CopyShapeTo(TShadingShape* target, int32_t mode) {
    TShadingShape::CopyShapeTo(target, mode);
    auto* region = static_cast<TRegionShape*>(target);
    region->SetMask(mask_);
    region->full_ = full_;
}

void TRegionShape::SetMask(TExpandableImage* mask) {
    if (mask == mask_) return;
    // The new mask gets this user before mask_ changes, and the old one loses it afterwards, so
    // mask_ does not name an image that lacks this shape as a user.
    if (mask != nullptr) mask->AddUser(this);
    TExpandableImage* old = mask_;
    mask_ = mask;
    DetachImageUser(old, this);
    Invalidate();
}

// Creates a square mask painted everywhere, so a region without one starts out fully covered. An
// existing mask is kept, whatever its size.
void TRegionShape::EnsureMask(int32_t side) {
    if (mask_ != nullptr) return;
    std::unique_ptr<TExpandableImage> mask(new TExpandableImage);
    mask->Allocate(side, side, 8);
    for (int32_t row = 0; row < side; ++row)
        for (int32_t column = 0; column < side; ++column)
            if (mask->MoveCursor(column, row)) mask->WritePixel8(255);
    // Ownership passes to the user list here; until then the unique_ptr frees the image if a step
    // above throws.
    SetMask(mask.release());
}

// LevelOf understands depths 1 and 8 only, so any other depth is raised as a failure before pixels
// are read. The mask must exist.
void TRegionShape::CheckMaskDepth() const {
    const int16_t depth = mask_->GetDepth();
    if (depth != 1 && depth != 8) RaiseFailure(kFailGeneral, 0);
}

FixedNumber TRegionShape::LevelOf(uint8_t b) const {
    // One-bit masks carry the pixel in the top bit. With 8 bits, 128 gives 32768, which is 0.5,
    // but 255 would give only 65280, so it is set to exactly one.
    if (mask_->GetDepth() == 1) return (b & 0x80) != 0 ? kFixedOne : kFixedZero;
    return b == 255 ? kFixedOne : FixedNumber{b * 256};
}

FixedNumber TRegionShape::LevelAt(int32_t column, int32_t row) {
    // Cells the cursor cannot reach count as unpainted, which lets callers ask for neighbours
    // beyond the edge.
    if (!mask_->MoveCursorForRead(column, row)) return kFixedZero;
    uint8_t pixel[4] = {};
    mask_->ReadPixel(pixel);
    return LevelOf(pixel[0]);
}

// The answer is half open: a single painted cell at column 5, row 3 gives top 3, left 5, bottom 4,
// right 6. False means no paint, and then the bounds are not set.
bool TRegionShape::GetPaintedBounds(ShortRect* bounds) {
    const ShortRect whole = {0, 0, static_cast<int16_t>(mask_->GetHeight()),
                             static_cast<int16_t>(mask_->GetWidth())};
    uint8_t fill[4] = {};
    mask_->ReadBackground(fill);
    // Where the fill is paint, every cell without data is painted.
    if (LevelOf(fill[0]) != 0) {
        *bounds = whole;
        return true;
    }
    // Only cells that hold data can hold paint.
    ShortRect scan{};
    if (!mask_->GetDataTileBounds(&scan)) return false;
    int32_t left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
    for (int32_t row = std::max<int32_t>(scan.top, 0); row < std::min(scan.bottom, whole.bottom); ++row)
        for (int32_t column = std::max<int32_t>(scan.left, 0);
             column < std::min(scan.right, whole.right); ++column)
            if (LevelAt(column, row) != 0) {
                left = std::min(left, column);
                right = std::max(right, column + 1);
                top = std::min(top, row);
                bottom = std::max(bottom, row + 1);
            }
    // right is raised to at least 1 by the first painted cell, so a negative value means none was
    // found.
    if (right < 0) return false;
    *bounds = {static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
               static_cast<int16_t>(right)};
    return true;
}

bool TRegionShape::Contains(const FixedVector2& point) {
    TShadingShape::Contains(point);
    if (mask_ == nullptr) return false;
    CheckMaskDepth();
    int32_t column = 0, row = 0;
    if (!UVToImage(mask_, point, &column, &row)) return false;
    const FixedNumber level = LevelAt(column, row);
    if (level == 0) return false;
    // A fully painted cell leaves the coverage as it stands after the base call. A level of 0.5 at
    // opacity 0.5 sets it to 0.25.
    if (level != kFixedOne) public_.coverage = FixedProduct(level, GetOpacity());
    return true;
}

bool TRegionShape::GetMaskGradient(const FixedVector2& point, FixedVector2* gradient) {
    if (mask_ == nullptr) return false;
    CheckMaskDepth();
    int32_t column = 0, row = 0;
    if (!UVToImage(mask_, point, &column, &row)) return false;
    column = std::clamp(column, -kFarPixel, kFarPixel);
    row = std::clamp(row, -kFarPixel, kFarPixel);
    const FixedNumber coverage = public_.coverage;
    // Differences to the next column and the next row. Rows count from the greatest v, so y
    // follows falling v.
    gradient->x = WrapSubtract(LevelAt(column + 1, row), coverage);
    gradient->y = WrapSubtract(LevelAt(column, row + 1), coverage);
    return true;
}

// GetForChange may answer another image than mask_, so its answer has to become the mask before
// anything writes to it. The mask must exist.
void TRegionShape::TakeMaskForChange() {
    SetMask(static_cast<TExpandableImage*>(mask_->GetForChange()));
}

void TRegionShape::OpenEditor(RObject* editor, int32_t mapView, bool openMap) {
    ShadingHooks& hooks = GetShadingHooks();
    // The mask has to exist before it can be taken for change, and the editor gets it only
    // afterwards, so it paints on the image this shape keeps.
    EnsureMask(hooks.paintCanvasSize());
    TakeMaskForChange();
    hooks.openMaskEditor(editor, mask_);
    TShadingShape::OpenEditor(editor, mapView, openMap);
}

// Answers the shader's map element only when its cells lie exactly on the mask's: same size, same
// cropped state, not tiled, turned or flipped sideways. A vertical flip is allowed, as the callers
// convert the rows. Null means the mask changes alone.
TShMap* TRegionShape::MapAlongside(bool cropped) {
    auto* element = dynamic_cast<TShMap*>(GetShader());
    if (element == nullptr || element->GetElementType() != TShMap::kElementType) return nullptr;
    TImageMap* map = element->GetMap();
    if (map == nullptr || map->GetWidth() != mask_->GetWidth() ||
        map->GetHeight() != mask_->GetHeight() || map->IsRebased() != cropped)
        return nullptr;
    // Stretched over the UV space, the map does not follow the map rectangle.
    if (!cropped && GetExpand()) return nullptr;
    const TMapParams& params = element->GetParams();
    if (params.tile != 0 || (params.rotation & 3) != 0 || params.flipHorizontal != 0)
        return nullptr;
    return element;
}

bool TRegionShape::CanCrop(TShMap* along) {
    if (mask_->IsRebased()) return false;
    if (along != nullptr) {
        // Whole tiles of both from either edge, for a map whose rows run the other way.
        const TileSteps steps = StepsFor(*mask_, along->GetMap());
        // A mirrored crop stays on tile edges only if the image is a whole number of tiles. At
        // height 300 with tiles of 64, rows 0 .. 64 mirror to 236 .. 300, and 236 is no tile edge.
        return mask_->GetWidth() % steps.h == 0 && mask_->GetHeight() % steps.v == 0;
    }
    if (GetExpand() || GetShader() == nullptr) return true;
    // Another shader laid over the map rectangle would move with it.
    ShadingFlags flags;
    GetShader()->GetShadingFlags(&flags);
    // A shader that needs no (u, v) looks the same whatever the map rectangle is, so the crop
    // cannot shift it.
    return flags.needsUV == 0;
}

void TRegionShape::Crop(const ShortRect& pixels, TShMap* along) {
    const TileSteps steps = StepsFor(*mask_, along != nullptr ? along->GetMap() : nullptr);
    // Rounds outwards, so no paint is cut: columns 70 .. 130 with steps of 64 become 64 .. 192.
    const PixelBox crop = {FloorTo(pixels.top, steps.v), FloorTo(pixels.left, steps.h),
                           CeilTo(pixels.bottom, steps.v), CeilTo(pixels.right, steps.h)};
    const int32_t height = mask_->GetHeight();
    // Tiles reach past the image's edges: a crop keeping every tile cuts nothing.
    if (crop.top <= 0 && crop.left <= 0 && crop.bottom >= height && crop.right >= mask_->GetWidth())
        return;
    ShadingUVRect covered{};
    // Worked out while the mask still has its full size and old map rectangle; after Rebase the
    // same pixel numbers would mean other places.
    if (!PixelsToUV(*this, mask_, crop, &covered)) return;
    TakeMaskForChange();
    mask_->Rebase(ToShort(crop));
    if (along != nullptr) {
        along->SetMap(static_cast<TImageMap*>(along->GetMap()->GetForChange()));
        // A vertically flipped map counts its rows like the mask; any other map counts from the
        // opposite edge and needs the crop mirrored, using the height from before the crop.
        const bool sameRows = along->GetParams().flipVertical != 0;
        along->GetMap()->Rebase(sameRows ? ToShort(crop) : MirrorRows(ToShort(crop), height));
    }
    // The smaller mask now spans just this rectangle, which keeps the remaining pixels at their
    // former (u, v).
    SetMapRect(covered);
}

// True when the region is finished, also if it already was. False without a mask or without any
// paint or map content; the region then stays in editing.
bool TRegionShape::FinishEditing() {
    if (full_ == 0) return true;
    if (mask_ == nullptr) return false;
    CheckMaskDepth();
    ShortRect painted{};
    bool any = GetPaintedBounds(&painted);
    // Has to be looked up before the crop, since it compares the map's size and cropped state with
    // those of the mask.
    TShMap* along = MapAlongside(false);
    if (along != nullptr) {
        TImageMap* map = along->GetMap();
        const int32_t height = map->GetHeight();
        ShortRect content{};
        map->FindContentBounds(
            {0, 0, static_cast<int16_t>(height), static_cast<int16_t>(map->GetWidth())}, &content);
        if (content.right > content.left) {
            // Brings the map's rows into the mask's order before the two rectangles are joined.
            if (along->GetParams().flipVertical == 0) content = MirrorRows(content, height);
            painted = any ? Union(painted, content) : content;
            any = true;
        }
    }
    ShadingUVRect placement{};
    if (!any || !PixelsToUV(*this, mask_,
                            {painted.top, painted.left, painted.bottom, painted.right}, &placement))
        return false;
    // The placement above was computed first because painted counts pixels of the uncropped mask.
    // It follows the paint tightly, while the map rectangle is rounded to tiles.
    if (CanCrop(along)) Crop(painted, along);
    SetPlacement(placement);
    Invalidate();
    full_ = 0;
    return true;
}

void TRegionShape::Grow(const ShadingUVInfo& space) {
    TShMap* along = MapAlongside(true);
    const TileSteps steps = StepsFor(*mask_, along != nullptr ? along->GetMap() : nullptr);
    const int32_t width = mask_->GetWidth(), height = mask_->GetHeight();
    // Starts from the mask's own pixels, so the result never cuts them; it stays this size,
    // rounded to tiles, if the space has no pixel rectangle.
    PixelBox grown = {0, 0, height, width};
    ShortRect whole{};
    if (GetPixelRect(mask_, SpaceRect(space), &whole)) {
        NormalizeRect(whole);
        grown = {std::min<int32_t>(whole.top, 0), std::min<int32_t>(whole.left, 0),
                 std::max<int32_t>(whole.bottom, height), std::max<int32_t>(whole.right, width)};
    }
    grown = {FloorTo(grown.top, steps.v), FloorTo(grown.left, steps.h),
             CeilTo(grown.bottom, steps.v), CeilTo(grown.right, steps.h)};
    LimitSpan(&grown.top, &grown.bottom, height, steps.v);
    LimitSpan(&grown.left, &grown.right, width, steps.h);
    ShadingUVRect covered{};
    if (!PixelsToUV(*this, mask_, grown, &covered)) return;
    // Unrebase takes where the cropped cells go and the size they grow to.
    const int32_t grownWidth = grown.right - grown.left, grownHeight = grown.bottom - grown.top;
    auto placed = [&](int32_t top) {
        // Top and left say where the old cells land, while height and width are those of the grown
        // image. With rows -128 .. 128 around a mask 64 high, the cells go to row 128 and the
        // rectangle ends at 384.
        return ToShort({top, -grown.left, top + grownHeight, -grown.left + grownWidth});
    };
    TakeMaskForChange();
    mask_->Unrebase(placed(-grown.top));
    if (along != nullptr) {
        along->SetMap(static_cast<TImageMap*>(along->GetMap()->GetForChange()));
        const bool sameRows = along->GetParams().flipVertical != 0;
        // A map with opposite rows has the rows added below the mask in front of its own: in that
        // example 128 - 64 = 64 instead of 128.
        along->GetMap()->Unrebase(placed(sameRows ? -grown.top : grown.bottom - height));
    }
    SetMapRect(covered);
    SetPlacement(covered);
}

// False when editing is already under way, so the mask is not grown twice.
bool TRegionShape::BeginEditing(const ShadingUVInfo& space) {
    if (full_ != 0) return false;
    if (mask_ != nullptr && mask_->IsRebased())
        Grow(space);
    else
        SetPlacement(GetMapRect());
    Invalidate();
    full_ = 1;
    return true;
}

bool TRegionShape::TestElement(TShElement* element) {
    // An element equal to the shader matches too, even if it is a different object.
    return TShadingShape::TestElement(element) ||
           (GetShader() != nullptr && element != nullptr && element->IsEqualTo(GetShader()));
}

void TRegionShape::ReadTag(uint32_t tag, RStream& stream) {
    if (tag != kMaskTag) return TShadingShape::ReadTag(tag, stream);
    std::unique_ptr<TExpandableImage> mask(new TExpandableImage);
    // Read completely before SetMask, so a failure that throws leaves the present mask in place.
    mask->ReadFrom(stream);
    SetMask(mask.release());
}

void TRegionShape::WriteFields(RStream& stream) {
    TShadingShape::WriteFields(stream);
    // The mask has its own tag, left out when there is none; ReadTag then never meets it and sets
    // no mask.
    if (mask_ != nullptr) mask_->WriteTagged(stream, kMaskTag);
}
