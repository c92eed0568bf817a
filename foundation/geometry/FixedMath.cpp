#include "foundation/geometry/FixedMath.h"

#include <cmath>

#include "foundation/failure/Failure.h"

void RaiseFixedOverflow() {
    RaiseFailure(kFailFixedOverflow, 0);
}

FixedNumber FixedClamp(int32_t value, int32_t low, int32_t high) {
    if (value < low) return low;
    if (value > high) return high;
    return value;
}

FixedNumber* FixedNumber::SquareRoot(FixedNumber* out) const {
    return FixedSquareRoot(out, this);
}

void FixedNumber::GetSinCos(FixedNumber* sinOut, FixedNumber* cosOut) const {
    FixedSinCos(*this, sinOut, cosOut);
}

void FixedNumber::GetSinCosDegrees(FixedNumber* sinOut, FixedNumber* cosOut) const {
    FixedSinCos(FixedProductUnchecked(raw, kFixedRadiansPerDegree), sinOut, cosOut);
}

FixedNumber FixedNumber::SetAtan2(const FixedNumber* y, const FixedNumber* x) {
    return *this = FixedAtan2(*y, *x);
}

FixedNumber FixedNumber::SetAtan2Degrees(const FixedNumber* y, const FixedNumber* x) {
    return *this = FixedProductUnchecked(FixedAtan2(*y, *x), kFixedDegreesPerRadian);
}

FixedNumber* FixedMultiplyByInteger(FixedNumber* out, const int16_t* n, const FixedNumber* b) {
    int64_t p = static_cast<int64_t>(*n) * b->raw;
    if (p != static_cast<int32_t>(p)) RaiseFixedOverflow();
    *out = static_cast<int32_t>(static_cast<uint64_t>(p));
    return out;
}

FixedNumber* FixedDivideByInteger(FixedNumber* out, const FixedNumber* a, const int16_t* n) {
    *out = FixedQuotient(*a, WrapShiftLeft(*n, 16));
    return out;
}

int32_t TruncateToInt32(double x) {
    if (std::isnan(x)) return 0;
    if (x >= 2147483647.0) return INT32_MAX;
    if (x <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(x);
}

FixedNumber* FixedSquareRoot(FixedNumber* out, const FixedNumber* x) {
    if (x->raw < 0) {
        *out = kFixedZero;
        return out;
    }
    *out = TruncateToInt32(std::sqrt(x->raw / 65536.0) * 65536.0);
    return out;
}

FixedNumber* FixedSquareRootClamped(FixedNumber* out, const FixedNumber* x) {
    if (x->raw <= kFixedZero) {
        *out = kFixedZero;
        return out;
    }
    if (x->raw >= kFixedOne) {
        *out = kFixedOne;
        return out;
    }
    return FixedSquareRoot(out, x);
}

FixedNumber* FixedHypotenuse(FixedNumber* out, const FixedNumber* a, const FixedNumber* b) {
    double da = a->raw;
    double db = b->raw;
    *out = TruncateToInt32(std::sqrt(da * da + db * db));
    return out;
}

FixedNumber* FixedFloor(FixedNumber* out, const FixedNumber* x) {
    // Clearing the fraction of a two's-complement value already rounds toward minus infinity.
    *out = static_cast<int32_t>(static_cast<uint32_t>(x->raw) & 0xFFFF0000u);
    return out;
}

FixedNumber* FixedCeiling(FixedNumber* out, const FixedNumber* x) {
    int32_t whole = static_cast<int32_t>(static_cast<uint32_t>(x->raw) & 0xFFFF0000u);
    *out = whole == x->raw ? whole : WrapAdd(whole, kFixedOne);
    return out;
}

FixedNumber* FixedRadiansToDegrees(FixedNumber* out, const FixedNumber* r) {
    *out = FixedProductUnchecked(*r, kFixedDegreesPerRadian);
    return out;
}

FixedNumber* FixedDegreesToRadians(FixedNumber* out, const FixedNumber* d) {
    *out = FixedProductUnchecked(*d, kFixedRadiansPerDegree);
    return out;
}

FixedNumber FixedSin(FixedNumber r) {
    return FixedFromDoubleUnchecked(std::sin(r.raw / 65536.0));
}

FixedNumber FixedCos(FixedNumber r) {
    return FixedFromDoubleUnchecked(std::cos(r.raw / 65536.0));
}

FixedNumber FixedAtan2(FixedNumber y, FixedNumber x) {
    double angle = std::atan2(static_cast<double>(y.raw), static_cast<double>(x.raw));
    if (angle < 0) angle += 6.283185307;
    return FixedFromDoubleUnchecked(angle);
}

void FixedSinCos(FixedNumber angle, FixedNumber* sinOut, FixedNumber* cosOut) {
    *sinOut = FixedSin(angle);
    *cosOut = FixedCos(angle);
}

FixedNumber* FixedFromDouble(FixedNumber* out, const double* x) {
    double value = *x;
    if (std::isnan(value)) {
        RaiseFailure(kFailFixedOverflow, 0);
        *out = kFixedZero;
        return out;
    }
    if (value > 32767.0 || value < -32767.0) {
        RaiseFailure(kFailFixedOverflow, 0);
        *out = value > 0 ? kFixedMax : kFixedMin;
        return out;
    }
    *out = FixedFromDoubleUnchecked(value);
    return out;
}

FixedNumber FixedFromDoubleUnchecked(double x) {
    double scaled = x * 65536.0;
    return TruncateToInt32(x > 0 ? scaled + 0.5 : scaled - 0.5);
}

double* FixedToDouble(const FixedNumber* x, double* out) {
    *out = x->raw / 65536.0;
    return out;
}
