/*
 * Moves fixed-point values between memory and a stream, in a tagged decimal form and a real-number
 * form. Tagged output from scalars, vectors and matrices is gathered into a small array for
 * WriteTaggedList; decimal input comes back through ReadDecimal, which tries PlainDecimalEnd on
 * the bytes in the window and otherwise falls back to ReadDecimalByCharacters. The real form runs
 * value by value through WriteFixedText and ReadFixedText. A WindowReader and direct stream calls
 * share one read position, so Sync must come before the stream is used itself and Reload after it.
 */
#include "foundation/geometry/FixedStreams.h"

#include <string>

#include "foundation/failure/Failure.h"
#include "foundation/geometry/DecimalAccumulator.h"
#include "foundation/geometry/FixedMatrix.h"
#include "foundation/geometry/FixedQuaternion.h"
#include "foundation/geometry/FixedText.h"
#include "foundation/geometry/FixedVector.h"
#include "foundation/streams/RStream.h"
#include "foundation/streams/WindowReader.h"
#include "foundation/text/FieldLine.h"
#include "foundation/text/TaggedText.h"
#include "foundation/text/TextBytes.h"

namespace {

constexpr int32_t kMatrixEntries = 9;

// The next byte, or -1 when the data ended.
int32_t NextByte(RStream& stream) {
    return WindowReader(stream).Next();
}

// Takes an int32_t so that the -1 for the end of the data tests false and ends the collecting
// loop. A comma is not included, since it separates the values of a list.
bool IsDecimalChar(int32_t c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '.';
}

void WriteText(RStream& stream, const std::string& text) {
    stream.Write(text.data(), static_cast<int32_t>(text.size()));
}

void WriteTaggedList(RStream& stream, uint32_t tag, int32_t count, const FixedNumber* values) {
    if (count < 1) return;
    TaggedText::FieldLine line(stream, tag);
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0) line.Put(',');
        line.Advance(FormatFixedDecimal(values[i], line.Room(kFixedTextCapacity)));
    }
    line.End();
}

bool IsDigit(uint8_t c) {
    return c >= '0' && c <= '9';
}

// A byte that a number's text goes on with: a decimal character or an exponent's letter,
// one bit each from '-' on.
bool ContinuesDecimal(uint8_t c) {
    // Bit 0 is '-', bit 1 '.', bits 3 to 12 the digits, bit 24 'E' and bit 56 'e'; the slash would
    // be bit 2 and stays clear.
    constexpr uint64_t kContinuing = [] {
        uint64_t bits = 0;
        for (char byte : {'-', '.', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'e', 'E'})
            bits |= uint64_t{1} << (byte - '-');
        return bits;
    }();
    // Unsigned subtraction wraps for bytes below '-': a comma gives 4294967295, which fails the
    // range test. That test also keeps the shift below 64.
    const unsigned offset = static_cast<unsigned>(c) - '-';
    return offset < 64 && (kContinuing >> offset & 1) != 0;
}

// The common short numbers: an optional "-", up to 5 integer digits, and "." with up to 8
// fraction digits or none; every character counts.
constexpr int32_t kPlainWholeDigits = 5;
constexpr int32_t kPlainFractionDigits = 8;
// Sign, digits and point come to 1 + 5 + 1 + 8 = 15 characters. With limits beyond what the
// accumulator collects, the two reading paths could give different values for one text.
static_assert(1 + kPlainWholeDigits + 1 + kPlainFractionDigits <=
                  DecimalAccumulator::kCollectedCharacters &&
              kPlainFractionDigits <= DecimalAccumulator::kExactDigits);

// The longest short number and the byte after it.
constexpr int64_t kPlainNumberBytes = 1 + kPlainWholeDigits + 1 + kPlainFractionDigits + 1;

// The digits from p on, up to count of them, as a number; p stops after the last one taken.
[[gnu::always_inline]] inline uint64_t TakeDigits(const uint8_t*& p, int32_t count) {
    // Stops at count even when more digits follow, which the caller must notice. No end of data is
    // checked, so count bytes from p have to be readable.
    const uint8_t* const limit = p + count;
    uint64_t value = 0;
    for (; p != limit && IsDigit(*p); ++p) value = value * 10 + (*p - '0');
    return value;
}

// The end of a short number after blanks, with the window holding the longest one and the
// byte after it, and its value as the accumulator gives it; else null. Taken straight from
// the window, so that the common numbers pay no call, state or bounds check per character.
[[gnu::always_inline]] inline const uint8_t* PlainDecimalEnd(const WindowReader& in,
                                                             FixedNumber* out) {
    // Works on a copy of the position and leaves the reader alone, so after null the caller can
    // start again from the same byte, blanks included.
    const uint8_t* p = in.Here();
    const uint8_t* const end = in.End();
    while (p != end && *p <= ' ' && text_bytes::IsBlank(*p)) ++p;
    // From here no read is checked against the end: 16 bytes cover the longest short number and
    // the byte tested after it. A short number close to the window's end therefore takes the
    // slower path.
    if (end - p < kPlainNumberBytes) return nullptr;
    const bool negative = *p == '-';
    if (negative) ++p;
    const uint8_t* const whole = p;
    const uint64_t wholeValue = TakeDigits(p, kPlainWholeDigits);
    if (p == whole) return nullptr;
    uint64_t fraction = 0;
    int32_t fractionDigits = 0;
    if (*p == '.') {
        const uint8_t* const first = ++p;
        fraction = TakeDigits(p, kPlainFractionDigits);
        // The count preserves leading zeros: ".25" gives 25 with 2 digits, ".025" gives 25 with 3.
        // A bare point as in "5." gives 0 with 0 digits.
        fractionDigits = static_cast<int32_t>(p - first);
    }
    // A sixth integer digit, a ninth fraction digit, a second point or an exponent means that only
    // the front of a longer number was taken. For "123456" the scan stops at the 6 and answers
    // null.
    if (ContinuesDecimal(*p)) return nullptr;
    *out = DecimalAccumulator::Compose(
        DecimalAccumulator::ClampWhole(static_cast<int64_t>(wholeValue)),
        DecimalAccumulator::ExactFractionRaw(fraction, fractionDigits), negative);
    return p;
}

// A number that is not short, character by character through a reader of its own; kept
// apart, so that the short numbers' loop needs no room for it.
[[gnu::noinline]] void ReadDecimalByCharacters(RStream& stream, FixedNumber* out) {
    WindowReader in(stream);
    int32_t c = in.Next();
    while (text_bytes::IsBlank(c)) c = in.Next();
    if (c < 0 && in.Stream().AtEnd()) return FailIfError(kFailGeneral);
    DecimalAccumulator number;
    for (; IsDecimalChar(c); c = in.Next()) number.AddCollected(static_cast<char>(c));
    const bool exponent = c == 'e' || c == 'E';
    // The ending byte, such as a list's comma, goes back for the next read; an exponent letter
    // stays consumed, as ReadLong must start behind it.
    if (c >= 0 && !exponent) in.Back(static_cast<uint8_t>(c));
    *out = number.Result();
    if (exponent) {
        in.Sync();
        // With n at 0, an exponent that ReadLong does not store leaves the number as it is, since
        // 10^0 multiplies by one. In "2.5e1" the accumulator has 2.5, n becomes 1 and the result
        // is 25.
        int32_t n = 0;
        in.Stream().ReadLong(n);
        in.Reload();
        ApplyDecimalExponent(out, n);
    }
}

// ReadFixedDecimal through the caller's reader, so that a list of numbers takes its bytes
// through one; inline, so that the reader's cursor stays in registers.
[[gnu::always_inline]] inline void ReadDecimal(WindowReader& in, FixedNumber* out) {
    if (const uint8_t* end = PlainDecimalEnd(in, out)) return in.Skip(end);
    // The fallback opens a second reader on the same stream, so this one gives up its position
    // before and takes up the new one after. Without Reload it would go on from bytes already
    // consumed.
    in.Sync();
    ReadDecimalByCharacters(in.Stream(), out);
    in.Reload();
}

// Values that are not reached (after a failure that returned) keep what they held.
void ReadDecimalList(RStream& stream, int32_t count, FixedNumber* values) {
    WindowReader in(stream);
    for (int32_t i = 0; i < count; ++i) {
        // The separator must follow directly: "1, 2" is read, because ReadDecimal skips blanks,
        // but "1 ,2" fails at the blank.
        if (i > 0 && in.Next() != ',') return TaggedText::FailSyntax();
        ReadDecimal(in, &values[i]);
    }
}

void WriteRealList(RStream& stream, int32_t count, const FixedNumber* values) {
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0) stream.Write(",", 1);
        WriteFixedText(stream, values[i]);
    }
}

void ReadRealList(RStream& stream, int32_t count, FixedNumber* values) {
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0) NextByte(stream);
        ReadFixedText(stream, &values[i]);
    }
}

void MatrixEntries(const FixedMatrix3* m, FixedNumber* entries) {
    // Entry 5 is row 1, column 2. ReadFixedMatrix3 stores with the same mapping, and the two must
    // stay alike.
    for (int32_t i = 0; i < kMatrixEntries; ++i) entries[i] = m->m[i / 3][i % 3];
}

}  // namespace

void WriteFixedText(RStream& stream, FixedNumber x) {
    double value;
    stream.WriteDouble(*FixedToDouble(&x, &value));
}

void ReadFixedText(RStream& stream, FixedNumber* out) {
    // Starting at 0.0 gives a defined value to convert if ReadDouble stores nothing.
    double value = 0.0;
    stream.ReadDouble(value);
    FixedFromDouble(out, &value);
}

void WriteFixedDecimal(RStream& stream, FixedNumber x) {
    char text[kFixedTextCapacity];
    stream.Write(text, FormatFixedDecimal(x, text));
}

void ReadFixedDecimal(RStream& stream, FixedNumber* out) {
    WindowReader in(stream);
    ReadDecimal(in, out);
}

void ReadFixedValue(FixedNumber* out, RStream& stream) {
    ReadFixedDecimal(stream, out);
}

void WriteTaggedFixed(RStream& stream, uint32_t tag, FixedNumber x) {
    WriteTaggedList(stream, tag, 1, &x);
}

void WriteTaggedFixedPair(RStream& stream, uint32_t tag, FixedNumber x, FixedNumber y) {
    const FixedNumber values[] = {x, y};
    WriteTaggedList(stream, tag, 2, values);
}

void WriteTaggedFixedTriple(RStream& stream, uint32_t tag, FixedNumber x, FixedNumber y,
                            FixedNumber z) {
    const FixedNumber values[] = {x, y, z};
    WriteTaggedList(stream, tag, 3, values);
}

void WriteTaggedFixedQuad(RStream& stream, uint32_t tag, FixedNumber a, FixedNumber b,
                          FixedNumber c, FixedNumber d) {
    const FixedNumber values[] = {a, b, c, d};
    WriteTaggedList(stream, tag, 4, values);
}

void WriteTaggedFixedArray(RStream& stream, uint32_t tag, int32_t count,
                           const FixedNumber* values) {
    WriteTaggedList(stream, tag, count, values);
}

void WriteTaggedFixedMatrix3(RStream& stream, uint32_t tag, const FixedMatrix3* m) {
    FixedNumber entries[kMatrixEntries];
    MatrixEntries(m, entries);
    WriteTaggedList(stream, tag, kMatrixEntries, entries);
}

void WriteTaggedFixedVector2(RStream& stream, uint32_t tag, const FixedVector2* v) {
    WriteTaggedFixedPair(stream, tag, v->x, v->y);
}

void WriteTaggedFixedVector3(RStream& stream, uint32_t tag, const FixedVector3* v) {
    WriteTaggedFixedTriple(stream, tag, v->x, v->y, v->z);
}

void ReadFixedPair(RStream& stream, FixedNumber* x, FixedNumber* y) {
    // The list starts with the present values so that the copy back changes nothing for those not
    // reached: with "1;2" and a failure that returns, x becomes 1 and y stays.
    FixedNumber values[] = {*x, *y};
    ReadDecimalList(stream, 2, values);
    *x = values[0];
    *y = values[1];
}

void ReadFixedTriple(RStream& stream, FixedNumber* x, FixedNumber* y, FixedNumber* z) {
    FixedNumber values[] = {*x, *y, *z};
    ReadDecimalList(stream, 3, values);
    *x = values[0];
    *y = values[1];
    *z = values[2];
}

void ReadFixedQuad(RStream& stream, FixedNumber* a, FixedNumber* b, FixedNumber* c,
                   FixedNumber* d) {
    FixedNumber values[] = {*a, *b, *c, *d};
    ReadDecimalList(stream, 4, values);
    *a = values[0];
    *b = values[1];
    *c = values[2];
    *d = values[3];
}

void ReadFixedArray(RStream& stream, int32_t count, FixedNumber* values) {
    // Reads straight into the caller's array, so values before a failure are already stored there.
    ReadDecimalList(stream, count, values);
}

void ReadFixedMatrix3(RStream& stream, FixedMatrix3* m) {
    FixedNumber entries[kMatrixEntries];
    // Filled first as in ReadFixedPair, so that entries behind a failed separator go back
    // unchanged.
    MatrixEntries(m, entries);
    ReadDecimalList(stream, kMatrixEntries, entries);
    for (int32_t i = 0; i < kMatrixEntries; ++i) m->m[i / 3][i % 3] = entries[i];
}

void ReadFixedVector2(RStream& stream, FixedVector2* v) {
    ReadFixedPair(stream, &v->x, &v->y);
}

void ReadFixedVector3(RStream& stream, FixedVector3* v) {
    ReadFixedTriple(stream, &v->x, &v->y, &v->z);
}

void WriteFixedVector2Text(RStream& stream, const FixedVector2* v) {
    const FixedNumber values[] = {v->x, v->y};
    WriteRealList(stream, 2, values);
}

void WriteFixedVector3Text(RStream& stream, const FixedVector3* v) {
    const FixedNumber values[] = {v->x, v->y, v->z};
    WriteRealList(stream, 3, values);
}

void ReadFixedVector2Text(RStream& stream, FixedVector2* v) {
    FixedNumber values[] = {v->x, v->y};
    ReadRealList(stream, 2, values);
    v->Set(values[0], values[1]);
}

void ReadFixedVector3Text(RStream& stream, FixedVector3* v) {
    FixedNumber values[] = {v->x, v->y, v->z};
    ReadRealList(stream, 3, values);
    v->Set(values[0], values[1], values[2]);
}

void WriteFixedQuaternionText(RStream& stream, const FixedQuaternion* q) {
    const FixedNumber values[] = {q->w, q->x, q->y, q->z};
    WriteRealList(stream, 4, values);
}

void ReadFixedQuaternionText(RStream& stream, FixedQuaternion* q) {
    FixedNumber values[] = {q->w, q->x, q->y, q->z};
    ReadRealList(stream, 4, values);
    q->w = values[0];
    q->x = values[1];
    q->y = values[2];
    q->z = values[3];
}

void WriteFixedRotationText(RStream& stream, const FixedRotation* r) {
    WriteFixedQuaternionText(stream, &r->quaternion);
    stream.Write(r->mirrored ? ",1" : ",0", 2);
}

void ReadFixedRotationText(RStream& stream, FixedRotation* r) {
    ReadFixedQuaternionText(stream, &r->quaternion);
    // The columns kept from an earlier matrix no longer belong to this quaternion.
    r->matrixExact = 0;
    WindowReader in(stream);
    int32_t c = in.Next();
    if (c == ',') {
        int32_t flag = in.Next();
        // A flag byte other than '1' counts as not mirrored; if the data ends right after the
        // comma, mirrored keeps its value.
        if (flag >= 0) r->mirrored = flag == '1' ? 1 : 0;
    } else if (c >= 0) {
        in.Back(static_cast<uint8_t>(c));
    }
}

void WriteTaggedTickFraction(RStream& stream, uint32_t tag, int32_t ticks) {
    TaggedText::PutIndent(stream);
    TaggedText::PutTagText(stream, tag);
    stream.Write(" ", 1);
    WriteText(stream, FormatTickFraction(ticks));
    StreamNewline(stream);
}

int32_t ReadTickFraction(RStream& stream) {
    int32_t numerator = 0;
    // If no denominator gets stored, 1800 stands and the numerator is taken as whole ticks. "3,2"
    // gives 3 * 1800 / 2 = 2700 ticks.
    int32_t denominator = kTicksPerSecond;
    stream.ReadLong(numerator);
    NextByte(stream);
    stream.ReadLong(denominator);
    return TicksFromFraction(numerator, denominator);
}
