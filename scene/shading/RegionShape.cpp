#include "scene/shading/RegionShape.h"

#include <algorithm>
#include <memory>

#include "foundation/failure/Failure.h"
#include "images/SharedImage.h"
#include "scene/shading/ShElement.h"

namespace {

constexpr uint32_t kRegionTag = FourCharCode("srgn");
constexpr uint32_t kMaskTag = FourCharCode("mask");
constexpr ShadingUVRect kWholeSpace = {kFixedZero, kFixedZero, kFixedMax, kFixedMax};
// Pixel positions are kept well inside 32 bits, so that a neighbour's never overflows.
constexpr int32_t kFarPixel = 1 << 30;

}  // namespace

TRegionShape::TRegionShape() {
    SetPlacement(kWholeSpace);
    SetExpand(true);
    reportChanges_ = 1;
}

TRegionShape::~TRegionShape() {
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
    if (mask != nullptr) mask->AddUser(this);
    TExpandableImage* old = mask_;
    mask_ = mask;
    DetachImageUser(old, this);
    Invalidate();
}

void TRegionShape::EnsureMask(int32_t side) {
    if (mask_ != nullptr) return;
    std::unique_ptr<TExpandableImage> mask(new TExpandableImage);
    mask->Allocate(side, side, 8);
    for (int32_t row = 0; row < side; ++row)
        for (int32_t column = 0; column < side; ++column)
            if (mask->MoveCursor(column, row)) mask->WritePixel8(255);
    SetMask(mask.release());
}

void TRegionShape::CheckMaskDepth() const {
    const int16_t depth = mask_->GetDepth();
    if (depth != 1 && depth != 8) RaiseFailure(kFailGeneral, 0);
}

FixedNumber TRegionShape::LevelOf(uint8_t b) const {
    if (mask_->GetDepth() == 1) return (b & 0x80) != 0 ? kFixedOne : kFixedZero;
    return b == 255 ? kFixedOne : FixedNumber{b * 256};
}

FixedNumber TRegionShape::LevelAt(int32_t column, int32_t row) {
    if (!mask_->MoveCursorForRead(column, row)) return kFixedZero;
    uint8_t pixel[4] = {};
    mask_->ReadPixel(pixel);
    return LevelOf(pixel[0]);
}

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
    gradient->x = WrapSubtract(LevelAt(column + 1, row), coverage);
    gradient->y = WrapSubtract(LevelAt(column, row + 1), coverage);
    return true;
}

bool TRegionShape::FinishEditing() {
    if (full_ == 0) return true;
    if (mask_ == nullptr) return false;
    CheckMaskDepth();
    ShortRect painted{};
    FixedVector2 a{}, b{};
    // Row 0 lies at the greatest v.
    if (!GetPaintedBounds(&painted) || !ImageToUV(mask_, painted.left, painted.bottom, &a) ||
        !ImageToUV(mask_, painted.right, painted.top, &b))
        return false;
    SetPlacement({std::min(a.y, b.y), std::min(a.x, b.x), std::max(a.y, b.y), std::max(a.x, b.x)});
    Invalidate();
    full_ = 0;
    return true;
}

bool TRegionShape::BeginEditing(const ShadingUVInfo&) {
    if (full_ != 0) return false;
    SetPlacement(GetMapRect());
    Invalidate();
    full_ = 1;
    return true;
}

bool TRegionShape::TestElement(TShElement* element) {
    return TShadingShape::TestElement(element) ||
           (GetShader() != nullptr && element != nullptr && element->IsEqualTo(GetShader()));
}

void TRegionShape::ReadTag(uint32_t tag, RStream& stream) {
    if (tag != kMaskTag) return TShadingShape::ReadTag(tag, stream);
    std::unique_ptr<TExpandableImage> mask(new TExpandableImage);
    mask->ReadFrom(stream);
    SetMask(mask.release());
}

void TRegionShape::WriteFields(RStream& stream) {
    TShadingShape::WriteFields(stream);
    if (mask_ != nullptr) mask_->WriteTagged(stream, kMaskTag);
}
