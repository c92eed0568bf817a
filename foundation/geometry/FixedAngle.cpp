#include "foundation/geometry/FixedAngle.h"

namespace {

constexpr int32_t kDegreesPerTurn = 0x1680000;  // 360.0

FixedNumber ClampToUnit(FixedNumber v) {
    return FixedClamp(v, kFixedMinusOne, kFixedOne);
}

}  // namespace

FixedAngle::FixedAngle() : cos(kFixedOne), sin(kFixedZero), turns(0) {}

void FixedAngle::GetSinCos(FixedNumber* sinOut, FixedNumber* cosOut) const {
    *sinOut = sin;
    *cosOut = cos;
}

FixedAngle* FixedAngle::SetSinCos(const FixedNumber* newSin, const FixedNumber* newCos) {
    sin = *newSin;
    cos = *newCos;
    return this;
}

FixedAngle* FixedAngle::SetDegrees(const FixedNumber* degrees) {
    degrees->GetSinCosDegrees(&sin, &cos);
    return this;
}

FixedNumber* FixedAngle::GetDegrees(FixedNumber* out) const {
    FixedNumber direction;
    direction.SetAtan2Degrees(&sin, &cos);
    uint32_t whole = static_cast<uint32_t>(turns) * static_cast<uint32_t>(kDegreesPerTurn);
    *out = WrapAdd(direction, static_cast<int32_t>(whole));
    return out;
}

FixedAngle* FixedAngle::AddInPlace(const FixedAngle* other) {
    FixedNumber newCos = WrapSubtract(FixedProduct(cos, other->cos), FixedProduct(sin, other->sin));
    FixedNumber newSin = WrapAdd(FixedProduct(cos, other->sin), FixedProduct(sin, other->cos));
    if (sin >= 0 && other->sin >= 0 && newSin < 0) ++turns;
    if (sin < 0 && other->sin < 0 && newSin >= 0) --turns;
    cos = newCos;
    sin = newSin;
    return this;
}

FixedAngle* FixedAngle::Halved(FixedAngle* result) const {
    FixedNumber c = ClampToUnit(cos);
    FixedNumber plus = WrapAdd(kFixedOne, c) >> 1;
    FixedNumber minus = WrapSubtract(kFixedOne, c) >> 1;
    FixedNumber halfCos;
    FixedNumber halfSin;
    FixedSquareRoot(&halfCos, &plus);
    FixedSquareRoot(&halfSin, &minus);
    result->cos = ClampToUnit(halfCos);
    result->sin = ClampToUnit(halfSin);
    if (sin < 0) result->sin = -result->sin;
    result->turns = 0;
    return result;
}

FixedAngle* FixedAngleSubtract(FixedAngle* out, const FixedAngle* a, const FixedAngle* b) {
    FixedAngle result;
    result.cos = WrapAdd(FixedProduct(a->cos, b->cos), FixedProduct(a->sin, b->sin));
    result.sin = WrapSubtract(FixedProduct(a->sin, b->cos), FixedProduct(a->cos, b->sin));
    result.turns = static_cast<int32_t>(static_cast<uint32_t>(a->turns) - b->turns);
    *out = result;
    return out;
}
