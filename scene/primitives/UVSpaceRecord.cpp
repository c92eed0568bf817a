/*
 * Writes a UV space record as a tagged text block, reads it back, and converts it to and from the
 * record that shading uses. Writing emits the fields one after another between a begin and an end
 * token. Reading wraps the caller's record in a small RStreamable whose ReadTag stores each value
 * straight into it. The conversions copy the bytes unchanged, which works only while both structs
 * keep matching layouts.
 */
#include "scene/primitives/UVSpaceRecord.h"

#include <bit>
#include <cstddef>

#include "foundation/geometry/FixedStreams.h"
#include "foundation/text/RStreamable.h"
#include "foundation/text/TaggedText.h"

namespace {

// These tags are the stored format: the writer and ReadTag share them, so changing one makes
// existing text lose that field on reading.
constexpr uint32_t kIDTag = FourCharCode("id  ");
constexpr uint32_t kMinTag = FourCharCode("min ");
constexpr uint32_t kMaxTag = FourCharCode("max ");
constexpr uint32_t kWrapUTag = FourCharCode("wrpu");
constexpr uint32_t kWrapVTag = FourCharCode("wrpv");
constexpr uint32_t kFlatTag = FourCharCode("flat");
constexpr uint32_t kOffsetTag = FourCharCode("ofuv");
constexpr uint32_t kUAxisTag = FourCharCode("prju");
constexpr uint32_t kVAxisTag = FourCharCode("prjv");
constexpr uint32_t kOriginTag = FourCharCode("offs");
constexpr uint32_t kXTag = FourCharCode("prjx");
constexpr uint32_t kYTag = FourCharCode("prjy");
constexpr uint32_t kZTag = FourCharCode("prjz");

// The conversions at the end reinterpret one struct as the other, so a field moved in either must
// stop the build. Where one side has separate u and v numbers and the other a vector, only the
// start is checked: uOrigin must fall on min.
static_assert(sizeof(ShadingUVInfo) == sizeof(UVSpaceInfo));
static_assert(offsetof(ShadingUVInfo, uOrigin) == offsetof(UVSpaceInfo, min));
static_assert(offsetof(ShadingUVInfo, uExtent) == offsetof(UVSpaceInfo, max));
static_assert(offsetof(ShadingUVInfo, uWraps) == offsetof(UVSpaceInfo, wrapU));
static_assert(offsetof(ShadingUVInfo, linear) == offsetof(UVSpaceInfo, flat));
static_assert(offsetof(ShadingUVInfo, uOffset) == offsetof(UVSpaceInfo, uvOffset));
static_assert(offsetof(ShadingUVInfo, uCoefficients) == offsetof(UVSpaceInfo, uAxis));
static_assert(offsetof(ShadingUVInfo, vCoefficients) == offsetof(UVSpaceInfo, vAxis));

// The reader's view of the caller's record.
class UVSpaceFields : public RStreamable {
public:
    // Holds a reference and copies nothing, so the record must outlive this object and is changed
    // while the block is being read.
    explicit UVSpaceFields(UVSpaceInfo& info) : info_(info) {}
    void ReadTag(uint32_t tag, RStream& stream) override;

private:
    UVSpaceInfo& info_;
};

void UVSpaceFields::ReadTag(uint32_t tag, RStream& stream) {
    // Each case must consume exactly the value type that WriteUVSpaceBlock puts after the same
    // tag, or the stream is left in the middle of a value.
    switch (tag) {
        case kIDTag:
            info_.id = TaggedText::GetLong(stream);
            return;
        case kMinTag:
            return ReadFixedVector2(stream, &info_.min);
        case kMaxTag:
            return ReadFixedVector2(stream, &info_.max);
        case kWrapUTag:
            // Stored as exactly 1 or 0; the writer accepts any nonzero value as true, so a flag of
            // 5 comes back as 1.
            info_.wrapU = TaggedText::GetBoolean(stream) ? 1 : 0;
            return;
        case kWrapVTag:
            info_.wrapV = TaggedText::GetBoolean(stream) ? 1 : 0;
            return;
        case kFlatTag:
            info_.flat = TaggedText::GetBoolean(stream) ? 1 : 0;
            return;
        case kOffsetTag:
            return ReadFixedVector2(stream, &info_.uvOffset);
        case kUAxisTag:
            return ReadFixedVector3(stream, &info_.uAxis);
        case kVAxisTag:
            return ReadFixedVector3(stream, &info_.vAxis);
        case kOriginTag:
            return ReadFixedVector3(stream, &info_.origin);
        case kXTag:
            return ReadFixedVector2(stream, &info_.xUV);
        case kYTag:
            return ReadFixedVector2(stream, &info_.yUV);
        case kZTag:
            return ReadFixedVector2(stream, &info_.zUV);
        default:
            // Unknown tags go to the base class, which deals with their values so that reading can
            // go on to the next tag.
            RStreamable::ReadTag(tag, stream);
    }
}

}  // namespace

void WriteUVSpaceBlock(RStream& stream, const UVSpaceInfo& info) {
    TaggedText::PutTokenAndBegin(stream, kUVSpaceBlockTag, false);
    TaggedText::PutTokenLong(stream, kIDTag, info.id);
    WriteTaggedFixedVector2(stream, kMinTag, &info.min);
    WriteTaggedFixedVector2(stream, kMaxTag, &info.max);
    TaggedText::PutTokenBoolean(stream, kWrapUTag, info.wrapU != 0);
    TaggedText::PutTokenBoolean(stream, kWrapVTag, info.wrapV != 0);
    TaggedText::PutTokenBoolean(stream, kFlatTag, info.flat != 0);
    WriteTaggedFixedVector2(stream, kOffsetTag, &info.uvOffset);
    WriteTaggedFixedVector3(stream, kUAxisTag, &info.uAxis);
    WriteTaggedFixedVector3(stream, kVAxisTag, &info.vAxis);
    WriteTaggedFixedVector3(stream, kOriginTag, &info.origin);
    WriteTaggedFixedVector2(stream, kXTag, &info.xUV);
    WriteTaggedFixedVector2(stream, kYTag, &info.yUV);
    WriteTaggedFixedVector2(stream, kZTag, &info.zUV);
    TaggedText::PutEnd(stream);
}

void ReadUVSpaceBlock(RStream& stream, UVSpaceInfo* info) {
    // The caller's values are not cleared first, so a caller that wants defaults for absent fields
    // must set them beforehand.
    UVSpaceFields fields(*info);
    fields.ReadFrom(stream);
}

ShadingUVInfo ToShadingUVInfo(const UVSpaceInfo& info) {
    // bit_cast also demands equal sizes and trivially copyable types; a round trip through both
    // functions gives back the same bytes.
    return std::bit_cast<ShadingUVInfo>(info);
}

UVSpaceInfo ToUVSpaceInfo(const ShadingUVInfo& info) {
    return std::bit_cast<UVSpaceInfo>(info);
}
