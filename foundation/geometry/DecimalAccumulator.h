#pragma once
#include <algorithm>
#include <cstdint>

#include "foundation/failure/Failure.h"
#include "foundation/geometry/FixedMath.h"

// A decimal number text taken one character at a time, so that readers feed the
// characters straight from their source in one pass: an optional "-", the integer digits
// (clamped to 32767) and, after "." or ",", the fraction, rounded to the nearest raw unit.
// A character other than a digit, "." or "," after the first integer digit makes the text
// no number (failure -7 for the caller to raise); the characters after it change nothing.
class DecimalAccumulator {
public:
    // False once the text is no number.
    bool Add(char c) {
        if (failed_) return false;
        if (c >= '0' && c <= '9') {
            if (inFraction_) {
                AddFractionDigit(static_cast<uint32_t>(c - '0'));
            } else {
                whole_ = ClampWhole(whole_ * 10 + (c - '0'));
                sawIntegerDigit_ = true;
            }
        } else if (c == '.' || c == ',') {
            inFraction_ = true;
        } else if (sawIntegerDigit_) {
            failed_ = true;
        } else if (c == '-') {
            negative_ = true;
        }
        return !failed_;
    }
    // Add as the number readers collect a number: its first kCollectedCharacters count and
    // the rest are passed over.
    void AddCollected(char c) {
        if (collected_ >= kCollectedCharacters) return;
        ++collected_;
        Add(c);
    }
    bool Failed() const { return failed_; }
    // The number, or failure -7 and 0 when the text is none.
    FixedNumber Result() const {
        if (failed_) RaiseFailure(kFailStringTooLong, 0);
        return Value();
    }
    // The number so far (0 when it is none).
    FixedNumber Value() const {
        if (failed_) return kFixedZero;
        return Compose(whole_, FractionRaw(), negative_);
    }

    // The parts of a number as the accumulator keeps them, for readers that take a short
    // number's digits themselves: the integer digits' value, clamped to 32767 ...
    static int64_t ClampWhole(int64_t whole) { return std::min<int64_t>(whole, 32767); }
    // ... the fraction of up to kExactDigits digits in raw units, halves rounded up ...
    static int64_t ExactFractionRaw(uint64_t numerator, int32_t digits) {
        if (digits == 0) return 0;
        const uint64_t denominator = kPowersOfTen[digits];
        return static_cast<int64_t>((numerator * 0x20000 + denominator) / (2 * denominator));
    }
    // ... and the number they make.
    static FixedNumber Compose(int64_t whole, int64_t fractionRaw, bool negative) {
        // 32767 with a fraction that rounds up to a whole unit would pass the top of 32 bits.
        int64_t magnitude = std::min<int64_t>((whole << 16) + fractionRaw, INT32_MAX);
        return static_cast<int32_t>(negative ? -magnitude : magnitude);
    }
    // Up to this many fraction digits the nearest raw unit is never a tie and lies farther
    // from a half unit than double rounding reaches, so integers give the double quotient's
    // result; longer fractions keep the double quotient they have always had.
    static constexpr int32_t kExactDigits = 10;
    // The characters of a number that count, as a 15-character string holds them.
    static constexpr int32_t kCollectedCharacters = 15;

private:
    // Powers of ten are exact doubles this far; later digits lie far below a raw unit, and
    // counting them all would take a long fraction to infinity over infinity.
    static constexpr int32_t kMostFractionDigits = 22;
    static constexpr uint64_t kPowersOfTen[kExactDigits + 1] = {
        1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000, 10000000000};

    void AddFractionDigit(uint32_t digit) {
        if (digits_ >= kMostFractionDigits) return;
        ++digits_;
        if (digits_ <= kExactDigits) {
            exactNumerator_ = exactNumerator_ * 10 + digit;
            return;
        }
        AddInexactDigit(digit);
    }
    void AddInexactDigit(uint32_t digit) {
        // Up to here the quotient's terms are integers below 2^53, exact as doubles.
        if (digits_ == kExactDigits + 1) {
            numerator_ = static_cast<double>(exactNumerator_);
            denominator_ = static_cast<double>(kPowersOfTen[kExactDigits]);
        }
        numerator_ = numerator_ * 10.0 + digit;
        denominator_ *= 10.0;
    }
    // The fraction in raw units, halves rounded up: 0 to 0x10000.
    int64_t FractionRaw() const {
        if (digits_ == 0) return 0;
        if (digits_ > kExactDigits) return InexactFractionRaw();
        return ExactFractionRaw(exactNumerator_, digits_);
    }
    int64_t InexactFractionRaw() const {
        double part = numerator_ / denominator_;
        FixedNumber fraction;
        FixedFromDouble(&fraction, &part);
        return fraction.raw;
    }

    int32_t collected_ = 0;
    int64_t whole_ = 0;
    bool negative_ = false;
    bool inFraction_ = false;
    bool sawIntegerDigit_ = false;
    bool failed_ = false;
    int32_t digits_ = 0;
    uint64_t exactNumerator_ = 0;
    // Past kExactDigits digits: the fraction as a quotient of doubles.
    double numerator_ = 0.0;
    double denominator_ = 1.0;
};
