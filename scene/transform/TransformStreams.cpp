// The transform in the tagged text format, its 16-number matrix form, and its animation
// parameters.

#include "components/AnimationModule.h"
#include "foundation/failure/Failure.h"
#include "foundation/failure/FailureCodes.h"
#include "foundation/utilities/ValueRecords.h"
#include "foundation/geometry/FixedStreams.h"
#include "scene/transform/Transform.h"

namespace {

// These tags are the stored format: WriteFields writes them and ReadTag matches them, so changing
// one makes existing data unreadable under it.
constexpr uint32_t kPositionTag = FourCharCode("po  ");
constexpr uint32_t kPositionAnimationTag = FourCharCode("APos");
constexpr uint32_t kMatrixTag = FourCharCode("mat ");
constexpr uint32_t kScaleTag = FourCharCode("Scal");
constexpr uint32_t kHotPointTag = FourCharCode("hp  ");
constexpr uint32_t kTransformAnimationTag = FourCharCode("ATra");
constexpr int32_t kMatrix16Count = 16;

// A scale of 0 would make every inverse mapping divide by 0.
void FailIfZeroScale(FixedNumber scale) {
    if (scale.raw == 0) RaiseFailure(kFailIO, 0);
}

}  // namespace

// The position is written even when zero, but an identity rotation, a scale of 1.0 and a zero hot
// point are left out. A missing tag leaves the reader's value as it is, so the fields restore the
// transform only when read into one that holds those defaults.
void TTransform::WriteFields(RStream& stream) {
    FixedVector3 position = GetPosition();
    WriteTaggedFixedVector3(stream, kPositionTag, &position);
    position_.WriteWithKeyword(stream, kPositionAnimationTag);
    if (!rotation_.IsIdentity()) WriteTaggedFixedMatrix3(stream, kMatrixTag, &rotation_);
    if (scale_.raw != kFixedOne.raw) WriteTaggedFixed(stream, kScaleTag, scale_);
    FixedVector3 zero{};
    if (!hotPoint_.Equal(&zero)) WriteTaggedFixedVector3(stream, kHotPointTag, &hotPoint_);
    WriteWithKeyword(stream, kTransformAnimationTag);
}

// Each value is read whole before it is stored, so that a short list leaves the
// transform as it was.
void TTransform::ReadTag(uint32_t tag, RStream& stream) {
    switch (tag) {
        case kPositionAnimationTag:
            position_.Read(stream);
            return;
        case kTransformAnimationTag:
            Read(stream);
            return;
        case kScaleTag: {
            FixedNumber scale;
            ReadFixedValue(&scale, stream);
            // Must come before SetScale, so that a refused scale never reaches the transform.
            FailIfZeroScale(scale);
            SetScale(scale);
            return;
        }
        case kHotPointTag:
            ReadHotPoint(stream);
            return;
        case kMatrixTag: {
            FixedMatrix3 rotation;
            ReadFixedMatrix3(stream, &rotation);
            SetRotation(rotation);
            return;
        }
        case kPositionTag: {
            FixedVector3 position{};
            ReadFixedVector3(stream, &position);
            SetPosition(position);
            return;
        }
        default:
            RStreamable::ReadTag(tag, stream);
    }
}

// The hot point is not among the 16 values, so a caller that needs it must write it separately
// with WriteHotPoint.
void TTransform::WriteMatrix16(RStream& stream, uint32_t tag) const {
    const auto& m = rotation_.m;
    const FixedVector3 p = GetPosition();
    const FixedNumber values[kMatrix16Count] = {
        m[0][0], m[0][1], m[0][2], p.x, m[1][0], m[1][1],  m[1][2],  p.y,
        m[2][0], m[2][1], m[2][2], p.z, kFixedOne, kFixedOne, kFixedOne, scale_};
    WriteTaggedFixedArray(stream, tag, kMatrix16Count, values);
}

// The list is read and its scale tested before the first store, so a failure leaves the transform
// unchanged. Storing past the setters means that no modification is reported. Because the hot
// point is cleared at the end, a separately stored one has to be read after this call.
void TTransform::ReadMatrix16(RStream& stream) {
    FixedNumber values[kMatrix16Count] = {};
    ReadFixedArray(stream, kMatrix16Count, values);
    FailIfZeroScale(values[15]);
    // Each row takes four values, the fourth being a position coordinate: r = 1, c = 2 reads value
    // 6, and value 7 is y. Values 12 to 14 are ignored.
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t c = 0; c < 3; ++c) rotation_.m[r][c] = values[r * 4 + c];
    position_.x = values[3];
    position_.y = values[7];
    position_.z = values[11];
    scale_ = values[15];
    hotPoint_ = FixedVector3{};
}

void TTransform::WriteHotPoint(RStream& stream, uint32_t tag) const {
    WriteTaggedFixedVector3(stream, tag, &hotPoint_);
}

void TTransform::ReadHotPoint(RStream& stream) {
    FixedVector3 hotPoint{};
    ReadFixedVector3(stream, &hotPoint);
    SetHotPoint(hotPoint);
}

// The order of registration fixes the parameter numbers that the setters pass to MarkModified: hot
// point 2, scale 3, rotation 4. The arguments of GetParamName index the names and are not those
// numbers.
void TTransform::DescribeParams() {
    SetType(FourCharCode("TRAN"), nullptr);
    SetParamGroup(&position_, GetParamName(1).GetBuffer(), FourCharCode("POSI"));
    SetParam(&hotPoint_, GetParamName(5).GetBuffer(), FourCharCode("HOTP"), FourCharCode("VEC3"));
    SetParam(&scale_, GetParamName(6).GetBuffer(), FourCharCode("SCAL"), FourCharCode("qfix"));
    SetParam(&rotation_, GetParamName(7).GetBuffer(), FourCharCode("ORIE"), FourCharCode("ROTA"));
}

// The caller owns the result. The position goes through its own CopyTo because it is a parameter
// group with its own data; the other values are stored directly, so the clone's setters report no
// modification.
TTransform* TTransform::CloneWithData(int32_t mode) {
    auto* clone = new TTransform;
    CopyData(mode, clone);
    position_.CopyTo(mode, &clone->position_);
    clone->rotation_ = rotation_;
    clone->scale_ = scale_;
    clone->hotPoint_ = hotPoint_;
    return clone;
}
