#include "foundation/geometry/DecimalAccumulator.h"

void DecimalAccumulator::AddInexactDigit(uint32_t digit) {
    // Up to here the quotient's terms are integers below 2^53, exact as doubles.
    if (digits_ == kExactDigits + 1) {
        numerator_ = static_cast<double>(exactNumerator_);
        denominator_ = static_cast<double>(kPowersOfTen[kExactDigits]);
    }
    numerator_ = numerator_ * 10.0 + digit;
    denominator_ *= 10.0;
}

int64_t DecimalAccumulator::InexactFractionRaw() const {
    double part = numerator_ / denominator_;
    FixedNumber fraction;
    FixedFromDouble(&fraction, &part);
    return fraction.raw;
}
