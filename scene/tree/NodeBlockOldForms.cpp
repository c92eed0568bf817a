// The old forms in a node block: the placement of files of version 3 and below ('ma  ',
// 'hp  ') and the old scale block that current files still write for old readers.
#include <cstdlib>
#include <memory>

#include "components/ComponentBlocks.h"
#include "components/ParamComponentInstance.h"
#include "foundation/failure/Failure.h"
#include "foundation/geometry/FixedStreams.h"
#include "foundation/streams/RStream.h"
#include "foundation/text/TaggedText.h"
#include "scene/animation/PositionParam.h"
#include "scene/animation/TimeManager.h"
#include "scene/masters/ReadWarningAlert.h"
#include "scene/tree/NodeBlockForms.h"
#include "scene/tree/NodeConversion.h"
#include "scene/tree/TreeNode.h"

using namespace NodeBlockTags;

namespace {

constexpr int32_t kMatrixCount = 16;
// Old files place nodes within half of the fixed-point range, 16383.5.
constexpr int64_t kFarthestOldPosition = (int64_t{32767} << 16) / 2;

constexpr uint32_t kScaleTags[3] = {FourCharCode("ScaX"), FourCharCode("ScaY"),
                                    FourCharCode("ScaZ")};
constexpr uint32_t kTracksTag = FourCharCode("ACom");

struct FixedField {
    uint32_t tag;
    FixedNumber value;
};

// The identity frame of the old scale block, after the scales.
constexpr FixedField kIdentityFrame[] = {
    {FourCharCode("R1,1"), kFixedOne},  {FourCharCode("R1,2"), kFixedZero},
    {FourCharCode("R1,3"), kFixedZero}, {FourCharCode("R2,1"), kFixedZero},
    {FourCharCode("R2,2"), kFixedOne},  {FourCharCode("R2,3"), kFixedZero},
    {FourCharCode("R3,1"), kFixedZero}, {FourCharCode("R3,2"), kFixedZero},
    {FourCharCode("R3,3"), kFixedOne},  {FourCharCode("Tra1"), kFixedZero},
    {FourCharCode("Tra2"), kFixedZero}, {FourCharCode("Tra3"), kFixedZero}};

bool IsFar(FixedNumber coordinate) {
    return std::llabs(int64_t{coordinate.raw}) > kFarthestOldPosition;
}

// 1 to 3 for the scale track tags, else 0.
int16_t ScaleComponentOf(uint32_t tag) {
    for (int16_t i = 0; i < 3; ++i)
        if (kScaleTags[i] == tag) return static_cast<int16_t>(i + 1);
    return 0;
}

template <typename Coordinates>
FixedNumber& CoordinateOf(Coordinates& value, int16_t component) {
    return component == 1 ? value.x : component == 2 ? value.y : value.z;
}

// False at the "}" that closes the current list (consumed); the data may not end first.
bool MoreInList(RStream& stream) {
    const uint8_t byte = stream.SkipWhite();
    if (stream.AtEnd()) {
        RaiseFailure(kFailGeneral, 0);
        return false;
    }
    if (byte == '}') return false;
    stream.PutBack(byte);
    return true;
}

// The next field's tag, or false at the "}" closing the block; the data may not end first.
bool NextTag(RStream& stream, uint32_t& tag) {
    const TaggedText::TokenKind kind = TaggedText::ReadTagToken(stream, tag);
    if (kind == TaggedText::TokenKind::kEndOfData) RaiseFailure(kFailGeneral, 0);
    return kind != TaggedText::TokenKind::kEndOfData && kind != TaggedText::TokenKind::kEnd;
}

// The time manager the scale parameter follows while one track's keys are read; deleted
// with this, also when a key fails.
class TrackTimeManager {
public:
    explicit TrackTimeManager(TScaleParam& scale) : scale_(scale), manager_(NewTimeManager()) {
        scale_.EnsureData(true);
        scale_.SetTimeManager(manager_.get());
    }
    ~TrackTimeManager() { scale_.SetTimeManager(nullptr); }
    TrackTimeManager(const TrackTimeManager&) = delete;
    TrackTimeManager& operator=(const TrackTimeManager&) = delete;

    TComponentInstance* Get() const { return manager_.get(); }

private:
    TScaleParam& scale_;
    std::unique_ptr<TComponentInstance> manager_;
};

// { time value tweener ... }: each key sets the component at its time.
void ReadScaleKeys(RStream& stream, TScaleParam& scale, int16_t component) {
    TrackTimeManager manager(scale);
    TaggedText::GetBegin(stream);
    while (MoreInList(stream)) {
        const int32_t time = TaggedText::GetLong(stream);
        FixedNumber value;
        ReadFixedValue(&value, stream);
        std::unique_ptr<TComponentInstance> tweener(ReadComponentBlock(stream, 0, 0));
        TimeManager::SetTime(manager.Get(), time);
        CoordinateOf(scale, component) = value;
        scale.MarkModified(component);
        // The animation module keeps the tweener of a key it recorded.
        if (scale.HasAnimData()) scale.SetTweener(time, component, tweener.release());
    }
}

void ReadScaleTracks(RStream& stream, TScaleParam& scale) {
    TaggedText::GetBegin(stream);
    for (uint32_t tag = 0; NextTag(stream, tag);) {
        const int16_t component = ScaleComponentOf(tag);
        if (component == 0) {
            TaggedText::SkipValue(stream);
            continue;
        }
        ReadScaleKeys(stream, scale, component);
    }
}

// The record's transform, or the node's local transform copied into scratch without one.
TTransform& OldTransformOf(TTree& node, TTransform& scratch) {
    TConversionRecord* record = node.GetConversionRecord();
    if (record != nullptr) return record->transform;
    scratch.Assign(node.GetStoredLocalTransform());
    return scratch;
}

void PlaceByOldTransform(TTree& node, const TTransform& transform) {
    node.StoreLocalTransform(transform);
    node.InvalidateGlobalTransform();
}

}  // namespace

void WriteOldPlacement(RStream& stream, TTree& node) {
    TTransform scratch;
    const TTransform& transform = OldTransformOf(node, scratch);
    FixedVector3 oldScale;
    if (const TConversionRecord* record = node.GetConversionRecord())
        oldScale = record->oldScale;
    else
        node.GetXYZScaling(oldScale);
    const auto& m = transform.GetRotation().m;
    const FixedVector3 p = transform.GetPosition();
    const FixedNumber values[kMatrixCount] = {
        m[0][0], m[0][1], m[0][2], p.x, m[1][0],    m[1][1],    m[1][2],    p.y,
        m[2][0], m[2][1], m[2][2], p.z, oldScale.x, oldScale.y, oldScale.z, transform.GetScale()};
    WriteTaggedFixedArray(stream, kOldMatrixTag, kMatrixCount, values);
    transform.WriteHotPoint(stream, kHotPointTag);
}

void ReadOldMatrix(RStream& stream, TTree& node) {
    FixedNumber v[kMatrixCount] = {};
    ReadFixedArray(stream, kMatrixCount, v);
    if (v[15].raw == 0) return RaiseFailure(kFailIO, 0);
    TTransform scratch;
    TTransform& transform = OldTransformOf(node, scratch);
    FixedMatrix3 rotation;
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t c = 0; c < 3; ++c) rotation.m[r][c] = v[r * 4 + c];
    FixedVector3 position{v[3], v[7], v[11]};
    transform.SetRotation(rotation);
    transform.SetScale(v[15]);
    transform.Orthonormalize();
    if (TConversionRecord* record = node.GetConversionRecord())
        record->oldScale = FixedVector3{v[12], v[13], v[14]};
    if (IsFar(position.x) || IsFar(position.y) || IsFar(position.z)) {
        if (!ShowFarNodeAlert()) return RaiseFailure(kFailReadRefused, 0);
        position = FixedVector3{};
    }
    transform.SetPosition(position);
    PlaceByOldTransform(node, transform);
}

void ReadOldHotPoint(RStream& stream, TTree& node) {
    FixedVector3 hotPoint{};
    ReadFixedVector3(stream, &hotPoint);
    TTransform scratch;
    TTransform& transform = OldTransformOf(node, scratch);
    transform.SetHotPoint(hotPoint);
    PlaceByOldTransform(node, transform);
}

void WriteOldScaleBlock(RStream& stream, const FixedVector3& scale, TScaleParam& scaleParam) {
    TaggedText::PutTokenAndBegin(stream, kDeformerTag, false);
    TaggedText::PutTokenAndBegin(stream, kOldScaleTag, false);
    WriteTaggedFixed(stream, kScaleTags[0], scale.x);
    WriteTaggedFixed(stream, kScaleTags[1], scale.y);
    WriteTaggedFixed(stream, kScaleTags[2], scale.z);
    for (const FixedField& field : kIdentityFrame) WriteTaggedFixed(stream, field.tag, field.value);
    scaleParam.WriteWithKeyword(stream, kTracksTag);
    TaggedText::PutEnd(stream);
    TaggedText::PutEnd(stream);
}

void WriteParameterBlockUnder(RStream& stream, uint32_t tag, TParamComponentInstance* component) {
    TaggedText::PutTokenAndBegin(stream, tag, false);
    component->GetBlock().WriteTo(stream);
    TaggedText::PutEnd(stream);
}

// Without a conversion record nothing tells whether a current scale came first, and
// current writers always put one there: the block is skipped.
void ReadOldScaleBlock(RStream& stream, TTree& node) {
    const TConversionRecord* record = node.GetConversionRecord();
    if (record == nullptr || record->newScaleRead != 0) return TaggedText::SkipValue(stream);
    TScaleParam& scale = node.GetXYZScaleParam();
    TaggedText::GetBegin(stream);
    for (uint32_t tag = 0; NextTag(stream, tag);) {
        const int16_t component = ScaleComponentOf(tag);
        if (component != 0) {
            FixedVector3 value = scale.GetScale();
            ReadFixedValue(&CoordinateOf(value, component), stream);
            node.SetXYZScaling(value);
        } else if (tag == kTracksTag) {
            ReadScaleTracks(stream, scale);
        } else {
            TaggedText::SkipValue(stream);
        }
    }
}
