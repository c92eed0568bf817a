/*
 * Gives RString a buffer of fixed size inside the object. Each constructor that takes text passes
 * the capacity to the base and then calls InitBuffer from its own body, where the virtual
 * GetBuffer already reaches this class's buffer. A text longer than the capacity leaves the string
 * empty and raises a failure.
 */
#pragma once
#include <cstdint>
#include <cstring>

#include "foundation/strings/RString.h"

// Strings whose buffer lives inside the object; they never grow.
template <int32_t Capacity>
class RFixedString : public RString {
public:
    RFixedString() : RString(Capacity) { InitBuffer(nullptr, 0); }
    explicit RFixedString(const char* text) : RString(Capacity) {
        InitBuffer(text, text != nullptr ? static_cast<int32_t>(std::strlen(text)) : 0);
    }
    explicit RFixedString(const RString& other) : RString(Capacity) {
        InitBuffer(other.GetBuffer(), other.GetByteLength());
    }
    // Offered only for capacities up to 255.
    RFixedString(const void* bytes, int32_t length) requires(Capacity <= 255) : RString(Capacity) {
        InitBuffer(bytes, length);
    }
    RFixedString(const RFixedString&) = default;
    RFixedString& operator=(const RFixedString&) = default;

    char* GetBuffer() const override { return const_cast<char*>(buffer_); }

private:
    // The extra byte holds the NUL of a text that fills the whole capacity.
    char buffer_[Capacity + 1];
};

using RString15 = RFixedString<15>;
using RString31 = RFixedString<31>;
using RString63 = RFixedString<63>;
using RString255 = RFixedString<255>;
using RString1023 = RFixedString<1023>;

// a followed by b, cut at 1023 bytes.
RString1023 ConcatStrings(const RString& a, const RString& b);
