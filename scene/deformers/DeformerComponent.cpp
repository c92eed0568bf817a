#include "scene/deformers/DeformerComponent.h"

#include <algorithm>

#include "foundation/failure/Failure.h"

TDeformerComponent* TDeformerComponent::CloneDeformer(int32_t mode) {
    auto* copy = new TDeformerComponent;
    CopyDeformerInto(copy, mode);
    return copy;
}

void TDeformerComponent::DeformPoint(const FixedVector3&, FixedVector3&) {}

bool TDeformerComponent::IsEqualTo(TDeformerComponent* other) {
    return ParamBlocksEqual(this, other);
}

void TDeformerComponent::SetBox(const FixedVector3& min, const FixedVector3& max) {
    boxMin_ = min;
    boxMax_ = max;
    // Extents are computed wide: a box may span more than the fixed-point range.
    const int64_t side =
        std::max({int64_t{max.x} - min.x, int64_t{max.y} - min.y, int64_t{max.z} - min.z});
    largestSide_ = static_cast<FixedNumber>(std::clamp<int64_t>(side, INT32_MIN, INT32_MAX));
}

void TDeformerComponent::CopyDeformerInto(TDeformerComponent* copy, int32_t mode) {
    if (std::optional<CaughtFailure> failure =
            CatchFailure([&] { TAnimParamComponent::CopyFrom(this, mode, copy); })) {
        delete copy;
        RaiseFailure(failure->code, failure->message);
        return;
    }
    copy->boxMin_ = boxMin_;
    copy->boxMax_ = boxMax_;
    copy->largestSide_ = largestSide_;
}

TFramedDeformerComponent::TFramedDeformerComponent(const FixedMatrix3& matrix,
                                                   const FixedVector3& translation) {
    frame_.m = matrix;
    frame_.t = translation;
}

TDeformerComponent* TFramedDeformerComponent::CloneDeformer(int32_t mode) {
    auto* copy = new TFramedDeformerComponent(frame_.m, frame_.t);
    CopyDeformerInto(copy, mode);
    return copy;
}

void TFramedDeformerComponent::DeformPoint(const FixedVector3& in, FixedVector3& out) {
    FixedAffineTransformApply(&out, &frame_, &in);
}

bool TFramedDeformerComponent::IsEqualTo(TDeformerComponent* other) {
    const auto* framed = dynamic_cast<const TFramedDeformerComponent*>(other);
    return framed != nullptr && framed->frame_.Equal(&frame_);
}
