/*
 * Places a shader on an area of a (u, v) space and decides, point by point, whether that area
 * covers a hit. ContainsPoint refreshes animated values, takes the hit into shape-local
 * coordinates and sets the coverage; Shade then hands the public part to the shader. The
 * conversions between (u, v) and pixels share scales derived from the map rectangle, which are
 * recomputed when the cache is dirty or another image is asked for. The oval keeps its radii and
 * centre under the same dirty flag, and the primer takes its rectangles from the space of each
 * hit.
 */
#include "scene/shading/ShadingShape.h"

#include <algorithm>
#include <optional>
#include <string>

#include "components/AnimationModule.h"
#include "drawing2d/values/Transform2D.h"
#include "foundation/failure/Failure.h"
#include "foundation/hooks/FoundationHooks.h"
#include "images/TiledImage.h"
#include "platform/ports/RGDPort.h"
#include "scene/shading/ShElement.h"

namespace {

constexpr uint32_t kRectTag = FourCharCode("srct");
constexpr uint32_t kOvalTag = FourCharCode("sovl");
constexpr uint32_t kPrimerTag = FourCharCode("sprm");
constexpr uint32_t kShapeGroupType = FourCharCode("SELE");
constexpr uint32_t kPrimerGroupType = FourCharCode("SPRI");
constexpr uint32_t kShaderGroupID = FourCharCode("SHAD");
constexpr uint32_t kPlacementID = FourCharCode("SPOS");
constexpr uint32_t kMapID = FourCharCode("SPSS");
constexpr uint32_t kOpacityID = FourCharCode("SOPA");
constexpr uint32_t kRectValue = FourCharCode("QREC");
constexpr uint32_t kFixedValue = FourCharCode("qfix");
// Entries of the parameter name table.
constexpr int32_t kPlacementName = 13;
constexpr int32_t kMapName = 14;
constexpr int32_t kShaderName = 15;
constexpr int32_t kOpacityName = 16;
constexpr int16_t kShapeNames = 9851;
constexpr int16_t kPrimerNames = 9853;
constexpr uint32_t kBumpType = ShadingChannelNormal;

// The unit square from 1.0 to 2.0 on both axes, in the order top, left, bottom, right.
constexpr ShadingUVRect kDefaultRect = {kFixedOne, kFixedOne, 2 * kFixedOne, 2 * kFixedOne};
constexpr ShadingUVRect kWholeSpace = {kFixedZero, kFixedZero, kFixedMax, kFixedMax};

// One axis of the placement test: (low, high], or, where the space's origin lies above
// low, the coordinate taken one extent down (stored) when the axis wraps.
bool InAxis(FixedNumber low, FixedNumber high, FixedNumber origin, FixedNumber extent,
            bool wraps, FixedNumber* coordinate) {
    // With the origin at or below low the range does not cross the seam, so a plain half-open test
    // is enough. Two shapes that share an edge therefore never both claim a point on it.
    if (origin <= low) return low < *coordinate && *coordinate <= high;
    // The range starts below the origin here, so a coordinate inside the space is above low
    // already. With low -0.25, high 0.25 and extent 1.0, 0.9 fails this test, becomes -0.1 and
    // passes the next one; 0.5 becomes -0.5 and fails, but the changed coordinate stays stored.
    if (*coordinate <= high) return true;
    *coordinate = WrapSubtract(*coordinate, extent);
    return wraps && low < *coordinate;
}

// One axis of a corner handle: the square's range, which wraps below 0.
bool InHandle(int64_t corner, int64_t coordinate) {
    const int64_t low = corner - TShadingShape::kHandleSize;
    const int64_t high = corner + TShadingShape::kHandleSize;
    if (low >= 0) return low < coordinate && coordinate <= high;
    // A corner at 100 gives low -75 and high 275, so besides coordinates up to 275 those above
    // 15925 count as well, on the far side of the seam.
    return coordinate <= high || coordinate > low + (int64_t{16000} << 16);
}

// Moves [low, high] by whole ranges into the wrapping space: up while it lies below the
// origin, else down while it lies above the extent, then down once more when it still
// passes the extent, so that it straddles the origin.
void WrapAxis(int64_t origin, int64_t extent, int64_t range, int64_t* low, int64_t* high) {
    // The divisions round up, so the fewest whole ranges that bring the interval back are used.
    // With origin 0 and extent and range 16000, [16100, 16300] moves down one step to [100, 300].
    int64_t steps = 0;
    if (*high < origin)
        steps = (origin - *high + range - 1) / range;
    else if (*low > extent)
        steps = -((*low - extent + range - 1) / range);
    *low += steps * range;
    *high += steps * range;
    // An interval that crosses the upper end is shown from below instead: [15900, 16300] becomes
    // [-100, 300], the form InAxis expects for a wrapped placement.
    if (*high > extent) {
        *low -= range;
        *high -= range;
    }
}

// Brings a 64-bit intermediate back into the 32-bit range by saturating, so an extreme box or
// point stays at the limit instead of changing sign.
FixedNumber Clamped(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The saturating ratio of two sizes; 1.0 for a size of zero, whose ratio means nothing.
FixedNumber SizeRatio(int32_t size, int32_t oldSize) {
    return oldSize == 0 ? kFixedOne : FixedQuotient(size, oldSize);
}

// Pixels per unit over a map side; 0 (no pixel) for a side without length.
FixedNumber PixelScale(int32_t pixels, int32_t side) {
    // 512 pixels over a side of 2.0 give 256.0 pixels per unit. A negative side, from a map
    // rectangle with swapped edges, also gives 0.
    return side > 0 ? FixedQuotient(WrapShiftLeft(pixels, 16), side) : kFixedZero;
}

}  // namespace

TShadingShape::TShadingShape() {
    public_.placement = kDefaultRect;
    public_.mapRect = kDefaultRect;
    public_.coverage = kFixedOne;
}

// The shape owns both its shader and its transform.
TShadingShape::~TShadingShape() {
    delete shader_;
    delete transform_;
}

uint32_t TShadingShape::GetTag() const {
    return kRectTag;
}

TShadingShape* TShadingShape::Clone(int32_t) {
    RaiseFailure(kFailNotImplemented, 0);
    return nullptr;
}

// Copies the base data and clones the shader, so the two shapes share nothing they own. The pixel
// scales and their image are not copied; a new target has no cache image and computes its scales
// at the first request with one. A source without a shader leaves the target's shader in place.
void TShadingShape::CopyShapeTo(TShadingShape* target, int32_t mode) {
    target->public_ = public_;
    target->opacity_ = opacity_;
    target->cacheDirty_ = cacheDirty_;
    target->uvSpace_ = uvSpace_;
    target->selected_ = selected_;
    target->expand_ = expand_;
    target->SetTransform(transform_);
    if (shader_ != nullptr) {
        delete target->shader_;
        // Cleared before cloning, because a failure in CloneWithMode would otherwise leave a
        // dangling pointer that the target's destructor deletes again.
        target->shader_ = nullptr;
        target->shader_ = shader_->CloneWithMode(mode);
        target->ChangeParamGroup(&target->shader_->GetTimeBased(), kShaderParam);
    }
}

bool TShadingShape::Contains(const FixedVector2&) {
    public_.coverage = opacity_;
    return true;
}

// Does nothing without a shader. A shape that is not expanded passes its public part as it stands;
// an expanded one lends the shader the rectangle of the whole space as map rectangle for this call
// only.
void TShadingShape::Shade(ShadingRequest* request, uint32_t) {
    if (shader_ == nullptr) return;
    if (expand_ == 0) return shader_->DoShade(request, &public_);
    const ShadingUVRect saved = public_.mapRect;
    public_.mapRect = SpaceRect(*request->uvInfo);
    // The failure is caught so that the shape's own map rectangle is restored on both paths, and
    // then raised again for the caller.
    std::optional<CaughtFailure> failure =
        CatchFailure([&] { shader_->DoShade(request, &public_); });
    public_.mapRect = saved;
    if (failure) RaiseFailure(failure->code, failure->message);
}

ShadingFlags* TShadingShape::GetShadingFlags(ShadingFlags* flags) {
    if (shader_ == nullptr) return flags;
    shader_->GetShadingFlags(flags);
    // Read after the shader has filled in the flags, since a constant normal shader needs neither
    // the surface directions nor the normalizing.
    if (shader_->GetDataType() == kBumpType && flags->constant == 0) {
        flags->bump = 1;
        flags->needsUDirection = 1;
        flags->needsVDirection = 1;
        flags->normalize = 1;
    }
    return flags;
}

int32_t TShadingShape::HitHandle(const FixedVector2& point) {
    const ShadingUVRect& r = public_.placement;
    const FixedNumber corners[4][2] = {
        {r.left, r.top}, {r.right, r.top}, {r.left, r.bottom}, {r.right, r.bottom}};
    // Corners are tried in handle order, so where the squares of a small shape overlap the lowest
    // number wins.
    for (int32_t i = 0; i < 4; ++i)
        if (InHandle(corners[i][0], point.x) && InHandle(corners[i][1], point.y)) return i + 1;
    return 0;
}

// Goes through SetBox without keepMap, so the map rectangle travels with the placement and the
// caches are dropped.
void TShadingShape::Offset(const FixedVector2& by) {
    const ShadingUVRect& r = public_.placement;
    SetBox(WrapAdd(r.top, by.y), WrapAdd(r.left, by.x), WrapAdd(r.bottom, by.y),
           WrapAdd(r.right, by.x), false);
}

// Unless keepMap is set, the map rectangle keeps its distance from the placement's top left corner
// and scales with the placement's size. With placement u 1.0 to 3.0 and map u 0.0 to 4.0 the ratio
// is 2.0; a new placement of 2.0 to 3.0 gives a map from 1.0 to 3.0.
void TShadingShape::SetBox(FixedNumber top, FixedNumber left, FixedNumber bottom,
                           FixedNumber right, bool keepMap) {
    const ShadingUVRect old = public_.placement;
    if (!keepMap) {
        ShadingUVRect& map = public_.mapRect;
        // Both ratios must be taken from the old rectangles, before the lines below move the map's
        // edges. The right and bottom edges then build on the new left and top.
        const FixedNumber su =
            SizeRatio(WrapSubtract(map.right, map.left), WrapSubtract(old.right, old.left));
        const FixedNumber sv =
            SizeRatio(WrapSubtract(map.bottom, map.top), WrapSubtract(old.bottom, old.top));
        map.left = WrapAdd(map.left, WrapSubtract(left, old.left));
        map.top = WrapAdd(top, WrapSubtract(map.top, old.top));
        map.right = WrapAdd(map.left, FixedProduct(su, WrapSubtract(right, left)));
        map.bottom = WrapAdd(map.top, FixedProduct(sv, WrapSubtract(bottom, top)));
        MarkModified(kMapParam);
    }
    SetPlacement({top, left, bottom, right});
    Invalidate();
}

// An unchanged rectangle is not reported as a change. The caches are left alone here, so a caller
// that moves the shape must invalidate them, as SetBox does.
void TShadingShape::SetPlacement(const ShadingUVRect& rect) {
    ShadingUVRect& r = public_.placement;
    if (r.top == rect.top && r.left == rect.left && r.bottom == rect.bottom &&
        r.right == rect.right)
        return;
    r = rect;
    MarkChanged(kPlacementParam);
}

void TShadingShape::WrapIntoUVSpace(const ShadingUVInfo& space) {
    const ShadingUVRect& r = public_.placement;
    // Works in 64 bits, so that widths and shifts near the 32-bit limits cannot overflow, and puts
    // swapped edges in order first.
    int64_t top = std::min(r.top, r.bottom), bottom = std::max(r.top, r.bottom);
    int64_t left = std::min(r.left, r.right), right = std::max(r.left, r.right);
    const int64_t rangeU = int64_t{space.uExtent} - space.uOrigin;
    const int64_t rangeV = int64_t{space.vExtent} - space.vOrigin;
    // A space without a range has nothing to wrap into.
    if (rangeU > 0) {
        // A box wider than the space is cut to one range from its left edge. On an axis that does
        // not wrap this is the only adjustment; the box is not moved.
        right = std::min(right, left + rangeU);
        if (space.uWraps) WrapAxis(space.uOrigin, space.uExtent, rangeU, &left, &right);
    }
    if (rangeV > 0) {
        bottom = std::min(bottom, top + rangeV);
        if (space.vWraps) WrapAxis(space.vOrigin, space.vExtent, rangeV, &top, &bottom);
    }
    SetBox(Clamped(top), Clamped(left), Clamped(bottom), Clamped(right), false);
}

bool TShadingShape::TestElement(TShElement* element) {
    return shader_ != nullptr && shader_->TestElement(element);
}

void TShadingShape::OpenEditor(RObject* editor, int32_t mapView, bool openMap) {
    if (openMap && shader_ != nullptr) shader_->OpenMap(editor, mapView, nullptr);
}

int32_t TShadingShape::GetOutline(FixedVector2* points, int32_t capacity) {
    const ShadingUVRect& r = public_.placement;
    // The first corner is repeated as the fifth so that the outline closes. A smaller capacity
    // cuts the list short and leaves it open.
    const FixedVector2 corners[5] = {
        {r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}, {r.left, r.top}};
    const int32_t count = std::min(capacity, 5);
    std::copy(corners, corners + count, points);
    return count;
}

// Without an image both scales become 0, and the pixel conversions answer false. Recording the
// image makes a later request for a different one recompute them.
void TShadingShape::UpdateCache(const TTiledImage* image) {
    const ShadingUVRect& map = public_.mapRect;
    const int32_t width = WrapSubtract(map.right, map.left);
    const int32_t height = WrapSubtract(map.bottom, map.top);
    pixelScaleU_ = PixelScale(image != nullptr ? image->GetWidth() : 0, width);
    pixelScaleV_ = PixelScale(image != nullptr ? image->GetHeight() : 0, height);
    pixelCacheOwner_ = image;
    cacheDirty_ = 0;
}

// Leaves h and v untouched when the map rectangle maps no pixel.
bool TShadingShape::UVToDevice(const TTiledImage* image, const FixedVector2& uv, int16_t* h,
                               int16_t* v) {
    int32_t column = 0, row = 0;
    if (!UVToImage(image, uv, &column, &row)) return false;
    *h = static_cast<int16_t>(std::clamp<int32_t>(column, INT16_MIN, INT16_MAX));
    *v = static_cast<int16_t>(std::clamp<int32_t>(row, INT16_MIN, INT16_MAX));
    return true;
}

bool TShadingShape::GetPixelRect(const TTiledImage* image, const ShadingUVRect& rect,
                                 ShortRect* pixels) {
    int16_t left = 0, top = 0, right = 0, bottom = 0;
    // Row 0 lies at the greatest v.
    if (!UVToDevice(image, {rect.left, rect.bottom}, &left, &top) ||
        !UVToDevice(image, {rect.right, rect.top}, &right, &bottom))
        return false;
    *pixels = {top, left, bottom, right};
    return true;
}

void TShadingShape::DrawOutline(RGDPort* port, const TTiledImage* image) {
    ShortRect pixels{};
    if (GetPixelRect(image, public_.mapRect, &pixels)) port->FrameRect(pixels);
}

void TShadingShape::SetShader(TShElement* shader) {
    ReplaceChildElement(*this, shader_, kShaderParam, shader);
}

// The coverage is not updated here; it takes the new opacity at the next containment test, or in
// the primer at the next Shade.
void TShadingShape::SetOpacity(FixedNumber opacity) {
    if (opacity == opacity_) return;
    opacity_ = opacity;
    MarkModified(kOpacityParam);
}

void TShadingShape::Invalidate() {
    cacheDirty_ = 1;
    pixelCacheOwner_ = nullptr;
    if (shader_ != nullptr) shader_->Invalidate();
}

// Copies the given transform, which stays the caller's; null drops the shape's own and makes it
// the identity.
void TShadingShape::SetTransform(const TTransform2D* transform) {
    if (transform == nullptr) {
        delete transform_;
        transform_ = nullptr;
        return;
    }
    if (transform_ == nullptr) transform_ = new TTransform2D;
    transform_->CopyFrom(transform);
}

void TShadingShape::ReadAnimatedShader() {
    if (HasAnimData() && CheckParamForRead(kShaderParam) && shader_ != nullptr)
        shader_->InvalidatePreview();
}

void TShadingShape::ReadAnimatedParams() {
    if (!HasAnimData()) return;
    ReadAnimatedShader();
    // Held in a variable so that both rectangles are checked: joined in one condition with the
    // placement first, a changed placement would skip the check of the map.
    const bool placement = CheckParamForRead(kPlacementParam);
    if (CheckParamForRead(kMapParam) || placement) cacheDirty_ = 1;
    CheckParamForRead(kOpacityParam);
}

// Animated values come first because they can move the placement or change the opacity. A hit in
// another UV space is refused before local is written.
bool TShadingShape::ContainsPoint(const ShadingRequest* request, FixedVector2* local) {
    ReadAnimatedParams();
    const ShadingHit& hit = *request->hit;
    if (uvSpace_ != hit.uvSpace) return false;
    const FixedVector2 uv = {hit.u, hit.v};
    if (transform_ != nullptr)
        transform_->ApplyInverse(&uv, local);
    else
        *local = uv;
    // An element may have cleared the coverage at the last point.
    public_.coverage = opacity_;
    // An expanded shape has no edges to test, so the placement rectangle is passed over.
    if (expand_ != 0) return ContainsExpanded(*local);
    const ShadingUVInfo& space = *request->uvInfo;
    const ShadingUVRect& r = public_.placement;
    // InAxis may shift local across the seam, so Contains, which runs last, sees the coordinates
    // in the same range as the placement.
    return InAxis(r.left, r.right, space.uOrigin, space.uExtent, space.uWraps != 0, &local->x) &&
           InAxis(r.top, r.bottom, space.vOrigin, space.vExtent, space.vWraps != 0, &local->y) &&
           Contains(*local);
}

// The result is not limited to the image: a point outside the map rectangle gives a negative pixel
// or one past the last. With 512 pixels over 2.0, a point 0.5 right of the map's left edge falls
// in column 128.
bool TShadingShape::UVToImage(const TTiledImage* image, const FixedVector2& uv, int32_t* column,
                              int32_t* row) {
    if (cacheDirty_ != 0 || pixelCacheOwner_ != image) UpdateCache(image);
    if (pixelScaleU_ == 0 || pixelScaleV_ == 0) return false;
    const ShadingUVRect& map = public_.mapRect;
    *column = Clamped(((int64_t{uv.x} - map.left) * pixelScaleU_) >> 32);
    *row = Clamped(((int64_t{map.bottom} - uv.y) * pixelScaleV_) >> 32);
    return true;
}

bool TShadingShape::ImageToUV(const TTiledImage* image, int32_t column, int32_t row,
                              FixedVector2* uv) {
    if (cacheDirty_ != 0 || pixelCacheOwner_ != image) UpdateCache(image);
    if (pixelScaleU_ == 0 || pixelScaleV_ == 0) return false;
    const ShadingUVRect& map = public_.mapRect;
    // The reverse of UVToImage: at 256.0 pixels per unit, column 128 lies 0.5 from the map's left
    // edge.
    uv->x = Clamped((int64_t{column} << 32) / pixelScaleU_ + map.left);
    uv->y = Clamped(map.bottom - (int64_t{row} << 32) / pixelScaleV_);
    return true;
}

ShadingUVRect TShadingShape::SpaceRect(const ShadingUVInfo& space) {
    return {space.vOrigin, space.uOrigin, space.vExtent, space.uExtent};
}

// The parameters are registered in the order of kShaderParam to kOpacityParam, and the two must
// stay in step.
void TShadingShape::DescribeParams() {
    std::string name = GetFoundationHooks().alerts.getIndexedString(kShapeNames,
                                                                     GetDisplayNameIndex());
    SetType(kShapeGroupType, name.data());
    SetParamGroup(shader_ != nullptr ? &shader_->GetTimeBased() : nullptr,
                  GetParamName(kShaderName).GetBuffer(), kShaderGroupID);
    SetParam(&public_.placement, GetParamName(kPlacementName).GetBuffer(), kPlacementID,
             kRectValue);
    SetParam(&public_.mapRect, GetParamName(kMapName).GetBuffer(), kMapID, kRectValue);
    SetParam(&opacity_, GetParamName(kOpacityName).GetBuffer(), kOpacityID, kFixedValue);
}

bool TRectShape::DependsOnShElem() {
    return GetShader() != nullptr && GetShader()->DependsOnShElem();
}

uint32_t TOvalShape::GetTag() const {
    return kOvalTag;
}

// The radii and centre must go along because the base copies the dirty flag: a copy marked up to
// date would not compute them. The target must be an oval, as CloneAs provides.
void TOvalShape::CopyShapeTo(TShadingShape* target, int32_t mode) {
    TShadingShape::CopyShapeTo(target, mode);
    auto* oval = static_cast<TOvalShape*>(target);
    oval->radiusU_ = radiusU_;
    oval->radiusV_ = radiusV_;
    oval->centre_ = centre_;
}

void TOvalShape::UpdateCache(const TTiledImage* image) {
    TShadingShape::UpdateCache(image);
    const ShadingUVRect& r = public_.placement;
    // A placement from 1.0 to 2.0 gives a radius of 0.5 and a centre of 1.5. The sums are made in
    // 64 bits and halved before they are cut back to 32.
    radiusU_ = Clamped((int64_t{r.right} - r.left) >> 1);
    radiusV_ = Clamped((int64_t{r.bottom} - r.top) >> 1);
    centre_ = {Clamped((int64_t{r.left} + r.right) >> 1), Clamped((int64_t{r.top} + r.bottom) >> 1)};
}

bool TOvalShape::Contains(const FixedVector2& point) {
    TShadingShape::Contains(point);
    // Only the radii and centre are needed, so no image is given. That zeroes the pixel scales,
    // which the next request with an image recomputes.
    if (cacheDirty_ != 0) UpdateCache(nullptr);
    // An oval without width or height covers nothing.
    if (radiusU_ <= 0 || radiusV_ <= 0) return false;
    FixedNumber du = WrapSubtract(point.x, centre_.x);
    FixedNumber dv = WrapSubtract(point.y, centre_.y);
    // Dividing by the radii turns the oval into a unit circle. With centre 1.5 and radius 0.5 on
    // both axes, (1.9, 1.5) gives 0.64 and is inside, while (1.9, 1.9) gives 1.28 and is outside.
    // A point exactly on the edge is outside.
    du.DivideBy(&radiusU_);
    dv.DivideBy(&radiusV_);
    FixedNumber su = du;
    FixedNumber sv = dv;
    su.MultiplyBy(&du);
    sv.MultiplyBy(&dv);
    return int64_t{su} + sv < kFixedOne;
}

void TOvalShape::DrawOutline(RGDPort* port, const TTiledImage* image) {
    ShortRect pixels{};
    if (GetPixelRect(image, public_.placement, &pixels)) port->FrameOval(pixels);
}

int32_t TOvalShape::GetOutline(FixedVector2* points, int32_t capacity) {
    if (cacheDirty_ != 0) UpdateCache(nullptr);
    // A full outline takes 33 points, 32 steps and the closing one; point 8, for example, lies at
    // 90 degrees, on the greatest v.
    const int32_t count = std::min(capacity, kMaxOutlinePoints);
    for (int32_t i = 0; i < count; ++i) {
        // 11.25 degrees a step; the last point closes the outline at 0.
        const FixedNumber angle = (i % 32) * (45 << 16) / 4;
        FixedNumber sine, cosine;
        angle.GetSinCosDegrees(&sine, &cosine);
        points[i] = {WrapAdd(FixedProduct(radiusU_, cosine), centre_.x),
                     WrapAdd(FixedProduct(radiusV_, sine), centre_.y)};
    }
    return count;
}

// Being expanded, the primer passes ContainsPoint for every hit in its UV space without a
// rectangle test.
TPrimerShape::TPrimerShape() {
    public_.placement = kWholeSpace;
    public_.mapRect = kWholeSpace;
    SetExpand(true);
}

uint32_t TPrimerShape::GetTag() const {
    return kPrimerTag;
}

void TPrimerShape::Shade(ShadingRequest* request, uint32_t mask) {
    ReadAnimatedShader();
    const int32_t space = request->hit->uvSpace;
    // The primer follows the hit from one UV space to another, and its shader is invalidated only
    // when the space really changes.
    if (space != GetUVSpace()) {
        SetUVSpace(space);
        if (GetShader() != nullptr) GetShader()->Invalidate();
    }
    // Set here as well, so that shading does not depend on a containment test having run before
    // it.
    public_.coverage = GetOpacity();
    public_.placement = SpaceRect(*request->uvInfo);
    public_.mapRect = public_.placement;
    TShadingShape::Shade(request, mask);
}

void TPrimerShape::DescribeParams() {
    std::string name = GetFoundationHooks().alerts.getIndexedString(kPrimerNames, 1);
    SetType(kPrimerGroupType, name.data());
    SetParamGroup(GetShader() != nullptr ? &GetShader()->GetTimeBased() : nullptr,
                  GetParamName(kShaderName).GetBuffer(), kShaderGroupID);
}
