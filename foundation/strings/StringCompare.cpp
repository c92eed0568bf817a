// Comparisons and concatenation of string objects.
#include <cstring>

#include "foundation/strings/CharCase.h"
#include "foundation/strings/DoubleByte.h"
#include "foundation/strings/FixedStrings.h"

namespace {

// Bytes that EqualsIgnoringCase compares at most; CompareStringsIgnoringCase passes INT32_MAX and
// so runs to the first difference or the NUL.
constexpr int32_t kCompareLimit = 1023;

// The byte at text under the case-insensitive order: single-byte characters upper-cased,
// bytes of double-byte characters as they are.
struct FoldedBytes {
    const char* p;
    int32_t left = 0;  // bytes of the current double-byte character still to come

    uint8_t Next() {
        uint8_t byte = static_cast<uint8_t>(*p);
        if (left == 0) left = CharBytesAt(p);
        bool single = left == 1;
        // p stays on the NUL once it is reached, so a further call answers 0 again instead of
        // reading past the text.
        if (byte != 0) {
            ++p;
            --left;
        }
        return single ? UpperCaseByte(byte) : byte;
    }
};

// Answers -1, 0 or 1 from the first differing folded byte. The NUL takes part in the comparison,
// so a text that is a prefix of the other sorts first: "ab" against "abc" meets 0 against 'C' and
// gives -1.
int32_t CompareFolded(const char* a, const char* b, int32_t limit) {
    FoldedBytes x{a}, y{b};
    for (int32_t i = 0; i < limit; ++i) {
        uint8_t ca = x.Next(), cb = y.Next();
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
    return 0;
}

}  // namespace

bool StringsEqual(const RString& a, const RString& b) {
    // The lengths are compared first, so memcmp reads no more than either text holds.
    return a.GetByteLength() == b.GetByteLength() &&
           std::memcmp(a.GetBuffer(), b.GetBuffer(), static_cast<size_t>(a.GetByteLength())) == 0;
}

int32_t CompareStrings(const RString& a, const RString& b) {
    int result = std::strcmp(a.GetBuffer(), b.GetBuffer());  // compares as unsigned bytes
    // strcmp promises only the sign of its result, so it is reduced to -1, 0 or 1 here.
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

int32_t CompareStringsIgnoringCase(const RString& a, const RString& b) {
    return CompareFolded(a.GetBuffer(), b.GetBuffer(), INT32_MAX);
}

bool LessIgnoringCase(const RString& a, const RString& b) {
    return CompareStringsIgnoringCase(a, b) < 0;
}

bool GreaterIgnoringCase(const RString& a, const RString& b) {
    return CompareStringsIgnoringCase(a, b) > 0;
}

bool NotLessIgnoringCase(const RString& a, const RString& b) {
    return CompareStringsIgnoringCase(a, b) >= 0;
}

bool EqualsIgnoringCase(const RString& a, const RString& b) {
    return CompareFolded(a.GetBuffer(), b.GetBuffer(), kCompareLimit) == 0;
}

// Append cuts at the capacity, so a sum that is too long loses its end and raises no failure.
RString1023 ConcatStrings(const RString& a, const RString& b) {
    RString1023 result;
    result.Append(a);
    result.Append(b);
    return result;
}
