#include "foundation/geometry/FixedBBox.h"

#include <algorithm>

namespace {

FixedNumber Lower(FixedNumber a, FixedNumber b) {
    return std::min(a.raw, b.raw);
}
FixedNumber Higher(FixedNumber a, FixedNumber b) {
    return std::max(a.raw, b.raw);
}
FixedNumber Middle(FixedNumber a, FixedNumber b) {
    return WrapAdd(a, b) >> 1;
}

}  // namespace

FixedBBox2* FixedBBox2::SetEmpty() {
    min.Set(kFixedMax, kFixedMax);
    max.Set(kFixedMin, kFixedMin);
    return this;
}

FixedBBox2* FixedBBox2::Set(const FixedVector2* newMin, const FixedVector2* newMax) {
    min = *newMin;
    max = *newMax;
    return this;
}

FixedVector2* FixedBBox2::GetCenter(FixedVector2* out) const {
    return out->Set(Middle(min.x, max.x), Middle(min.y, max.y));
}

FixedVector2* FixedBBox2::GetSize(FixedVector2* out) const {
    return FixedVector2Subtract(out, &max, &min);
}

FixedNumber* FixedBBox2::GetLargerSide(FixedNumber* out) const {
    FixedVector2 size;
    GetSize(&size);
    *out = Higher(size.x, size.y);
    return out;
}

bool FixedBBox2::IsEmpty() const {
    return max.x <= min.x && max.y <= min.y;
}

FixedBBox2* FixedBBox2::ExtendToPoint(const FixedVector2* point) {
    min.Set(Lower(min.x, point->x), Lower(min.y, point->y));
    max.Set(Higher(max.x, point->x), Higher(max.y, point->y));
    return this;
}

bool FixedBBox2::SegmentOutside(const FixedVector2* p, const FixedVector2* q) const {
    return (p->x < min.x && q->x < min.x) || (p->x > max.x && q->x > max.x) ||
           (p->y > max.y && q->y > max.y) || (p->y < min.y && q->y < min.y);
}

FixedBBox3* FixedBBox3::SetEmpty() {
    min.Set(kFixedMax, kFixedMax, kFixedMax);
    max.Set(kFixedMin, kFixedMin, kFixedMin);
    return this;
}

FixedBBox3* FixedBBox3::Set(const FixedVector3* newMin, const FixedVector3* newMax) {
    min = *newMin;
    max = *newMax;
    return this;
}

FixedBBox3* FixedBBox3::SetSymmetric(const FixedVector3* half) {
    max = *half;
    half->Negated(&min);
    return this;
}

FixedVector3* FixedBBox3::GetCenter(FixedVector3* out) const {
    return out->Set(Middle(min.x, max.x), Middle(min.y, max.y), Middle(min.z, max.z));
}

FixedVector3* FixedBBox3::GetSize(FixedVector3* out) const {
    return FixedVector3Subtract(out, &max, &min);
}

FixedNumber* FixedBBox3::GetLargestSide(FixedNumber* out) const {
    FixedVector3 size;
    GetSize(&size);
    *out = Higher(Higher(size.x, size.y), size.z);
    return out;
}

bool FixedBBox3::IsEmpty() const {
    return max.x <= min.x && max.y <= min.y && max.z <= min.z;
}

FixedBBox3* FixedBBox3::ExtendToPoint(const FixedVector3* point) {
    min.Set(Lower(min.x, point->x), Lower(min.y, point->y), Lower(min.z, point->z));
    max.Set(Higher(max.x, point->x), Higher(max.y, point->y), Higher(max.z, point->z));
    return this;
}

FixedBBox3* FixedBBox3::Union(const FixedBBox3* other) {
    min.Set(Lower(min.x, other->min.x), Lower(min.y, other->min.y), Lower(min.z, other->min.z));
    max.Set(Higher(max.x, other->max.x), Higher(max.y, other->max.y), Higher(max.z, other->max.z));
    return this;
}

FixedBBox3* FixedBBox3::ClearInvertedAxes() {
    auto clear = [](FixedNumber* low, FixedNumber* high) {
        if (high->raw < low->raw) *low = *high = kFixedZero;
    };
    clear(&min.x, &max.x);
    clear(&min.y, &max.y);
    clear(&min.z, &max.z);
    return this;
}

FixedVector3* FixedBBox3::GetCorner(FixedVector3* out, int16_t index) const {
    if (index == 8) return GetCenter(out);
    if (index < 0 || index > 7) return out->Set(kFixedZero, kFixedZero, kFixedZero);
    return out->Set((index & 1) ? max.x : min.x, (index & 4) ? max.y : min.y,
                    (index & 2) ? max.z : min.z);
}
