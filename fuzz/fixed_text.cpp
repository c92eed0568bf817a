/*
 * Runs one input through two families of fixed-point readers: parsers that take a string_view and
 * answer how many characters they used, and readers that advance a stream. Guarded turns a raised
 * failure into false, so a refused input simply moves on to the next reader, while a broken check
 * traps and ends the run. Most results go into shared variables that are overwritten and not
 * looked at; only the round trip and the comparison of the two decimal readers examine values.
 */
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/failure/Failure.h"
#include "foundation/geometry/FixedMatrix.h"
#include "foundation/geometry/FixedQuaternion.h"
#include "foundation/geometry/FixedStreams.h"
#include "foundation/geometry/FixedText.h"
#include "foundation/geometry/FixedVector.h"
#include "foundation/streams/RMemoryStream.h"

namespace {

// Answers true only when the callable ran to its end, so callers may use its results only then.
// Any failure code counts as a refusal; an exception of another type is not caught here.
template <typename Read>
bool Guarded(Read&& read) {
    CatchFrame frame;
    try {
        read();
    } catch (const FailureException&) {
        return false;
    }
    return true;
}

// A readable stream over a NUL-terminated copy of the input (an empty size would
// otherwise mean "up to the first NUL").
class Source {
public:
    explicit Source(std::string_view text)
        : bytes_(text),
          stream_(bytes_.data(), static_cast<int32_t>(bytes_.size()), RStream::kReadable) {}
    RMemoryStream& stream() { return stream_; }
    // A negative offset would become a huge size_t, so the one upper-bound check in OnStream
    // catches it too.
    size_t Offset() const { return static_cast<size_t>(stream_.GetOffset()); }

private:
    // Must stay declared before stream_: members are initialised in declaration order, and the
    // stream is built on this string's buffer.
    std::string bytes_;
    RMemoryStream stream_;
};

// Each stream reader on the whole input: it reads within the data or raises a failure.
template <typename Read>
void OnStream(std::string_view text, Read&& read) {
    Source source(text);
    Guarded([&] { read(source.stream()); });
    // Checked after a failure as well, so a reader that raises must also leave the stream within
    // the input.
    if (source.Offset() > text.size()) __builtin_trap();
}

}  // namespace

// The fixed-point text readers on arbitrary text: each either reads within the text or
// raises a failure; none may crash or read past the end. The decimal reader of streams
// and that of plain text must agree wherever both succeed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    FixedNumber value;
    FixedNumber values[5];
    FixedMatrix3 matrix;
    FixedVector3 vector;
    FixedQuaternion quaternion;
    FixedRotation rotation;
    int32_t ticks;
    Guarded([&] {
        // When the parser raises, the comparison is skipped. The trap is not an exception, so
        // Guarded cannot swallow it.
        if (ParseFixedDecimal(text, &value) > text.size()) __builtin_trap();
    });
    Guarded([&] {
        if (ParseFixedReal(text, &value) > text.size()) __builtin_trap();
    });
    Guarded([&] {
        if (ParseFixedMatrix3Decimal(text, &matrix) > text.size()) __builtin_trap();
    });
    Guarded([&] {
        if (ParseFixedRotationText(text, &rotation) > text.size()) __builtin_trap();
    });
    Guarded([&] {
        if (ParseTickFraction(text, &ticks) > text.size()) __builtin_trap();
    });
    Guarded([&] {
        if (ParseLongText(text, &ticks) > text.size()) __builtin_trap();
    });
    Guarded([&] {
        // The count 5 must not exceed the size of the values array, here and in the other list and
        // array reads.
        if (ParseFixedDecimalList(text, 5, values) > text.size()) __builtin_trap();
    });
    Guarded([&] {
        if (ParseFixedRealList(text, 5, values) > text.size()) __builtin_trap();
    });
    FixedVector2 vector2;
    Guarded([&] {
        if (ParseFixedVector2Decimal(text, &vector2) > text.size()) __builtin_trap();
    });
    Guarded([&] {
        if (ParseFixedVector3Decimal(text, &vector) > text.size()) __builtin_trap();
    });
    Guarded([&] {
        if (ParseFixedVector2Real(text, &vector2) > text.size()) __builtin_trap();
    });
    Guarded([&] {
        if (ParseFixedVector3Real(text, &vector) > text.size()) __builtin_trap();
    });
    Guarded([&] { value = FixedFromDecimalText(text); });

    // The decimal form read back gives the value it was written from.
    if (Guarded([&] { ParseFixedDecimal(text, &value); })) {
        char written[kFixedTextCapacity];
        FormatFixedDecimal(value, written);
        FixedNumber back;
        // Raw values are compared rather than texts, since different spellings can give one
        // number. A failure to parse the written form traps as well.
        if (!Guarded([&] { ParseFixedDecimal(written, &back); }) || back.raw != value.raw)
            __builtin_trap();
    }

    FixedNumber fromText, fromStream;
    size_t used = 0;
    Source source(text);
    // The && order matters: the stream is read only after the text parsed, and results are
    // compared only when both succeeded. Consumption must match too: if the parser used 4
    // characters, the stream must stand at offset 4.
    if (Guarded([&] { used = ParseFixedDecimal(text, &fromText); }) &&
        Guarded([&] { ReadFixedDecimal(source.stream(), &fromStream); }) &&
        (fromText.raw != fromStream.raw || used != source.Offset()))
        __builtin_trap();

    // Each call builds its own Source, so every reader starts at offset 0 whatever the one before
    // it consumed.
    OnStream(text, [&](RStream& s) { ReadFixedText(s, &value); });
    OnStream(text, [&](RStream& s) { ReadFixedArray(s, 5, values); });
    OnStream(text, [&](RStream& s) { ReadFixedMatrix3(s, &matrix); });
    OnStream(text,
             [&](RStream& s) { ReadFixedQuad(s, &values[0], &values[1], &values[2], &values[3]); });
    OnStream(text, [&](RStream& s) { ReadFixedVector3Text(s, &vector); });
    OnStream(text, [&](RStream& s) { ReadFixedQuaternionText(s, &quaternion); });
    OnStream(text, [&](RStream& s) { ReadFixedRotationText(s, &rotation); });
    OnStream(text, [&](RStream& s) { ticks = ReadTickFraction(s); });
    OnStream(text, [&](RStream& s) { ReadFixedValue(&value, s); });
    OnStream(text, [&](RStream& s) { ReadFixedPair(s, &values[0], &values[1]); });
    OnStream(text, [&](RStream& s) { ReadFixedTriple(s, &values[0], &values[1], &values[2]); });
    OnStream(text, [&](RStream& s) { ReadFixedVector2(s, &vector2); });
    OnStream(text, [&](RStream& s) { ReadFixedVector3(s, &vector); });
    OnStream(text, [&](RStream& s) { ReadFixedVector2Text(s, &vector2); });
    return 0;
}
