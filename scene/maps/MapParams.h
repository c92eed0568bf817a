#pragma once
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "components/TimeBased.h"
#include "foundation/geometry/FixedVector.h"
#include "foundation/text/RStreamable.h"

// The stored fields of a parameter record, side by side without padding, so that a record
// compares with a copy of them in one step.
struct MapParamFields {
    // Equal bytes, equal fields.
    bool SameFields(const MapParamFields& other) const {
        return std::memcmp(this, &other, sizeof(MapParamFields)) == 0;
    }

    uint8_t tile = 0;
    uint8_t seamless = 0;
    uint8_t flipHorizontal = 0;
    uint8_t flipVertical = 0;
    int16_t rotation = 0;
    uint8_t interpolate = 1;
    uint8_t invert = 0;
    FixedNumber brightness = kFixedOne;

protected:
    int16_t horizontalCount_ = 1;
    int16_t verticalCount_ = 1;
};
static_assert(std::has_unique_object_representations_v<MapParamFields>);

// How a texture's picture is laid onto a surface: tiling with its counts, mirrored
// copies, flips, quarter turns, interpolation, inversion and brightness. The two counts
// are animatable ('tilH', 'tilV' in group 'MINF'). The scale from surface units to pixels
// is cached for the last picture size and extent asked for.
class TMapParams : public TTimeBased, public RStreamable, public MapParamFields {
public:
    static constexpr uint32_t kTag = FourCharCode("MInf");

    TMapParams() = default;

    void DescribeParams() override;
    TTimeBased* Clone() override;
    // The stored fields and the animation data (mode 1).
    void CopyTo(TMapParams& target, int32_t mode = 1);

    // Pixels per surface unit for a picture of width x height and the extent. False when
    // the extent (max <= min) or the picture is empty on an axis: it shows nothing.
    bool GetScale(int32_t width, int32_t height, const FixedVector2& extent, FixedNumber* x,
                  FixedNumber* y) {
        // Inline for the lookups, which ask for the same scale again and again.
        if (scaleValid_ != 0 && !HasAnimData() && cachedLayout_ == Layout() &&
            cachedExtent_.x.raw == extent.x.raw && cachedExtent_.y.raw == extent.y.raw &&
            cachedWidth_ == width && cachedHeight_ == height) {
            *x = scaleX_;
            *y = scaleY_;
            return true;
        }
        return ComputeScale(width, height, extent, x, y);
    }

    void SetCounts(int16_t horizontal, int16_t vertical);
    int16_t GetHorizontalCount();
    int16_t GetVerticalCount();

    using RStreamable::ReadFrom;
    void ReadTag(uint32_t tag, RStream& stream) override;
    void WriteFields(RStream& stream) override;
    uint32_t GetTag() const override { return kTag; }
    // The fields of the inline form, without the animation data: scene files of format 3
    // repeat them after an image map's own record.
    void WriteInlineFields(RStream& stream);
    // True for the tags of the inline form, which it then read.
    bool ReadInlineTag(uint32_t tag, RStream& stream);

private:
    // What the scale depends on beside the counts: tiling and an odd turn.
    int32_t Layout() const { return (tile != 0 ? 2 : 0) | (rotation & 1); }
    bool ComputeScale(int32_t width, int32_t height, const FixedVector2& extent, FixedNumber* x,
                      FixedNumber* y);
    // Reads an animated count that changed, which makes the cached scale stale.
    void RefreshCounts();

    uint8_t scaleValid_ = 0;
    FixedNumber scaleX_{};
    FixedNumber scaleY_{};
    FixedVector2 cachedExtent_{};
    int32_t cachedWidth_ = 0;
    int32_t cachedHeight_ = 0;
    int32_t cachedLayout_ = 0;
};
