/*
 * Inverts a 2D affine map held in 16.16 numbers, taking shortcuts for the identity and for a pure
 * translation. The result is reset to the identity before the input is read, so the two arguments
 * must be different objects.
 */
#include "drawing2d/ports/TransformInverse.h"

namespace {

// A 16.16 value from a 64-bit one, wrapped as the 2D sums wrap.
FixedNumber Wrapped(int64_t value) {
    return static_cast<int32_t>(static_cast<uint64_t>(value));
}

}  // namespace

bool InvertTransform2D(const TTransform2D& transform, TTransform2D* inverse) {
    *inverse = TTransform2D();
    if (!transform.isTr) return true;
    const FixedVector2& t = transform.translation;
    if (!transform.isRo) {
        const FixedVector2 back{WrapNegate(t.x), WrapNegate(t.y)};
        inverse->SetTranslation(&back);
        return true;
    }
    // Products have 32 fraction bits; the shift brings them back to 16. Scaling by 2 on both axes
    // gives 0x40000, which is 4.0.
    const int64_t determinant =
        (int64_t{transform.R11} * transform.R22 - int64_t{transform.R12} * transform.R21) >> 16;
    if (determinant == 0 || determinant != static_cast<int32_t>(determinant)) return false;
    const auto det = static_cast<int32_t>(determinant);
    const FixedNumber r11 = FixedQuotient(transform.R22, det);
    const FixedNumber r12 = FixedQuotient(WrapNegate(transform.R12), det);
    const FixedNumber r21 = FixedQuotient(WrapNegate(transform.R21), det);
    const FixedNumber r22 = FixedQuotient(transform.R11, det);
    // The old translation goes through the new matrix and is negated.
    const FixedVector2 back{Wrapped(-((int64_t{r11} * t.x + int64_t{r12} * t.y) >> 16)),
                            Wrapped(-((int64_t{r21} * t.x + int64_t{r22} * t.y) >> 16))};
    inverse->SetMatrix(&r11, &r12, &r21, &r22, &back);
    return true;
}
