/*
 * Keeps the record of how a picture lies on a surface and derives from it the scale in pixels per
 * surface unit. The two tile counts can be animated, so the getters and ComputeScale call
 * RefreshCounts before using them. The scale is cached: code that changes a count clears
 * scaleValid_, while ComputeScale itself compares the layout, extent and picture size. The tagged
 * fields come in two parts, because an image map also reads and writes the inline ones directly.
 */
#include "scene/maps/MapParams.h"

#include "components/AnimationModule.h"
#include "foundation/geometry/FixedStreams.h"
#include "foundation/text/TaggedText.h"

namespace {

constexpr uint32_t kGroupType = FourCharCode("MINF");
constexpr uint32_t kHorizontalID = FourCharCode("tilH");
constexpr uint32_t kVerticalID = FourCharCode("tilV");
constexpr uint32_t kShortValue = FourCharCode("shrt");
constexpr int32_t kHorizontalName = 56;
constexpr int32_t kVerticalName = 57;

constexpr uint32_t kAnimationTag = FourCharCode("AMIn");
constexpr uint32_t kTileTag = FourCharCode("tile");
constexpr uint32_t kSeamlessTag = FourCharCode("seam");
constexpr uint32_t kHorizontalTag = FourCharCode("cnth");
constexpr uint32_t kVerticalTag = FourCharCode("cntv");
constexpr uint32_t kFlipHorizontalTag = FourCharCode("flph");
constexpr uint32_t kFlipVerticalTag = FourCharCode("flpv");
constexpr uint32_t kRotationTag = FourCharCode("rotc");
constexpr uint32_t kInterpolateTag = FourCharCode("intp");
constexpr uint32_t kInvertTag = FourCharCode("invC");
constexpr uint32_t kBrightnessTag = FourCharCode("brit");

// The scale times the count, or the scale itself when the product leaves 16.16.
FixedNumber TimesCount(FixedNumber scale, int16_t count) {
    // Multiplied in 64 bits and kept only if it fits: scale 300.0 times 100 gives 30000.0, but
    // times 200 would pass the 16.16 limit, so 300.0 comes back.
    const int64_t product = int64_t{scale.raw} * count;
    if (product != static_cast<int32_t>(product)) return scale;
    return FixedNumber{static_cast<int32_t>(product)};
}

// Picture sides are at most 32767, which 16.16 holds.
int32_t AsFixed(int32_t side) {
    // 100 becomes 0x640000, and a side of 40000 counts as 32767.
    return static_cast<int32_t>(static_cast<uint32_t>(side < 0x7FFF ? side : 0x7FFF) << 16);
}

}  // namespace

void TMapParams::DescribeParams() {
    SetType(kGroupType, nullptr);
    // RefreshCounts and SetCounts address these two as parameters 1 and 2, in this order.
    SetParam(&horizontalCount_, GetParamName(kHorizontalName).GetBuffer(), kHorizontalID,
             kShortValue);
    SetParam(&verticalCount_, GetParamName(kVerticalName).GetBuffer(), kVerticalID, kShortValue);
}

TTimeBased* TMapParams::Clone() {
    auto* copy = new TMapParams;
    // Copies with CopyTo's default mode; the new record belongs to the caller.
    CopyTo(*copy);
    return copy;
}

void TMapParams::CopyTo(TMapParams& target, int32_t mode) {
    CopyData(mode, &target);
    static_cast<MapParamFields&>(target) = *this;
    // The target's cached scale was worked out from its former values.
    target.scaleValid_ = 0;
}

void TMapParams::RefreshCounts() {
    // Without animation data the counts do not move with time, so the cached scale can stay.
    if (!HasAnimData()) return;
    // Both are asked: each read brings its count up to date.
    const bool horizontal = CheckParamForRead(1);
    const bool vertical = CheckParamForRead(2);
    if (horizontal || vertical) scaleValid_ = 0;
}

// A count that does not change is neither marked as modified nor allowed to discard the scale. A
// new one is stored before MarkModified is called.
void TMapParams::SetCounts(int16_t horizontal, int16_t vertical) {
    if (horizontal != horizontalCount_) {
        horizontalCount_ = horizontal;
        MarkModified(1);
        scaleValid_ = 0;
    }
    if (vertical != verticalCount_) {
        verticalCount_ = vertical;
        MarkModified(2);
        scaleValid_ = 0;
    }
}

int16_t TMapParams::GetHorizontalCount() {
    RefreshCounts();
    return horizontalCount_;
}

int16_t TMapParams::GetVerticalCount() {
    RefreshCounts();
    return verticalCount_;
}

// Answers false and leaves x and y alone when the picture or the extent has no size. Otherwise it
// gives the cached scale, worked out again if something it depends on has changed.
bool TMapParams::ComputeScale(int32_t width, int32_t height, const FixedVector2& extent,
                              FixedNumber* x, FixedNumber* y) {
    // Must precede the cache test: an animated count that moved clears scaleValid_ here.
    RefreshCounts();
    FixedVector2 turned = extent;
    // After an odd number of quarter turns the picture's width lies along the surface's height.
    if ((rotation & 1) != 0) turned.Set(extent.y, extent.x);
    // Also keeps the divisors below above zero.
    if (width <= 0 || height <= 0 || turned.x.raw <= 0 || turned.y.raw <= 0) return false;
    // The extent is compared as it was passed in, before the swap; the turn itself is left to
    // Layout().
    if (scaleValid_ == 0 || cachedLayout_ != Layout() || cachedExtent_.x.raw != extent.x.raw ||
        cachedExtent_.y.raw != extent.y.raw || cachedWidth_ != width || cachedHeight_ != height) {
        // A picture 200 pixels wide on an extent of 4.0 gives 50 pixels a unit. Tiled with a count
        // of 3 it is 150, so the extent spans 600 pixels, three copies.
        scaleX_ = FixedQuotient(AsFixed(width), turned.x.raw);
        scaleY_ = FixedQuotient(AsFixed(height), turned.y.raw);
        if (tile != 0) {
            scaleX_ = TimesCount(scaleX_, horizontalCount_);
            scaleY_ = TimesCount(scaleY_, verticalCount_);
        }
        cachedExtent_ = extent;
        cachedWidth_ = width;
        cachedHeight_ = height;
        cachedLayout_ = Layout();
        scaleValid_ = 1;
    }
    *x = scaleX_;
    *y = scaleY_;
    return true;
}

// Leaves out the inversion, the brightness and the animation data, which WriteFields adds for a
// complete record.
void TMapParams::WriteInlineFields(RStream& stream) {
    TaggedText::PutTokenBoolean(stream, kTileTag, tile != 0);
    TaggedText::PutTokenBoolean(stream, kSeamlessTag, seamless != 0);
    TaggedText::PutTokenLong(stream, kHorizontalTag, horizontalCount_);
    TaggedText::PutTokenLong(stream, kVerticalTag, verticalCount_);
    TaggedText::PutTokenBoolean(stream, kFlipHorizontalTag, flipHorizontal != 0);
    TaggedText::PutTokenBoolean(stream, kFlipVerticalTag, flipVertical != 0);
    TaggedText::PutTokenLong(stream, kRotationTag, rotation);
    TaggedText::PutTokenBoolean(stream, kInterpolateTag, interpolate != 0);
}

void TMapParams::WriteFields(RStream& stream) {
    WriteWithKeyword(stream, kAnimationTag);
    WriteInlineFields(stream);
    TaggedText::PutTokenBoolean(stream, kInvertTag, invert != 0);
    WriteTaggedFixed(stream, kBrightnessTag, brightness);
}

// False means that the tag is not an inline one and that nothing was read from the stream, so the
// caller can still try its own tags.
bool TMapParams::ReadInlineTag(uint32_t tag, RStream& stream) {
    switch (tag) {
        case kTileTag:
            tile = TaggedText::GetBoolean(stream);
            break;
        case kSeamlessTag:
            seamless = TaggedText::GetBoolean(stream);
            break;
        case kHorizontalTag:
            // Stored directly, without SetCounts, so reading does not mark the parameter as
            // modified; the scale is cleared at the end instead.
            horizontalCount_ = static_cast<int16_t>(TaggedText::GetLong(stream));
            break;
        case kVerticalTag:
            verticalCount_ = static_cast<int16_t>(TaggedText::GetLong(stream));
            break;
        case kFlipHorizontalTag:
            flipHorizontal = TaggedText::GetBoolean(stream);
            break;
        case kFlipVerticalTag:
            flipVertical = TaggedText::GetBoolean(stream);
            break;
        case kRotationTag:
            // Quarter turns: any count comes down to one of the four.
            rotation = static_cast<int16_t>(TaggedText::GetLong(stream) & 3);
            break;
        case kInterpolateTag:
            interpolate = TaggedText::GetBoolean(stream);
            break;
        default:
            return false;
    }
    // Reached after each recognised tag, whether or not the field affects the scale.
    scaleValid_ = 0;
    return true;
}

void TMapParams::ReadTag(uint32_t tag, RStream& stream) {
    // The inline tags are tried first, then those only a complete record has; what remains goes to
    // RStreamable.
    if (ReadInlineTag(tag, stream)) return;
    switch (tag) {
        case kAnimationTag:
            Read(stream);
            return;
        case kInvertTag:
            invert = TaggedText::GetBoolean(stream);
            return;
        case kBrightnessTag:
            ReadFixedValue(&brightness, stream);
            return;
        default:
            RStreamable::ReadTag(tag, stream);
    }
}
