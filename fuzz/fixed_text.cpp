#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/failure/Failure.h"
#include "foundation/geometry/FixedMatrix.h"
#include "foundation/geometry/FixedQuaternion.h"
#include "foundation/geometry/FixedText.h"

// The fixed-point text readers on arbitrary text: each either reads within the text or
// raises one of its failures (no number, a bad character, a bad separator, an exponent
// that overflows); none may crash or read past the end.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto guarded = [](auto&& read) {
        CatchFrame frame;
        try {
            read();
        } catch (const FailureException& failure) {
            if (failure.code != kFailStreamNoNumber && failure.code != kFailStringTooLong &&
                failure.code != kFailIO && failure.code != kFailFixedOverflow)
                __builtin_trap();
        }
    };
    FixedNumber value;
    FixedMatrix3 matrix;
    FixedRotation rotation;
    int32_t ticks;
    guarded([&] {
        if (ParseFixedDecimal(text, &value) > text.size()) __builtin_trap();
    });
    guarded([&] {
        if (ParseFixedReal(text, &value) > text.size()) __builtin_trap();
    });
    guarded([&] {
        if (ParseFixedMatrix3Decimal(text, &matrix) > text.size()) __builtin_trap();
    });
    guarded([&] {
        if (ParseFixedRotationText(text, &rotation) > text.size()) __builtin_trap();
    });
    guarded([&] {
        if (ParseTickFraction(text, &ticks) > text.size()) __builtin_trap();
    });
    return 0;
}
