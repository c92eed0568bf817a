#pragma once
#include <cstdint>

#include "foundation/geometry/FixedMath.h"

class RStream;
struct FixedVector2;
struct FixedVector3;
struct FixedMatrix3;
struct FixedQuaternion;
struct FixedRotation;

// Fixed-point values on streams, in the two text forms of FixedText.h.
//
// Real form: the stream's own real numbers (RStream::WriteDouble with the stream's count
// of decimals, RStream::ReadDouble), converted by FixedFromDouble on the way in (failure
// 32000 outside +-32767). Lists of them separate their values by ","; their readers pass
// over one separator byte without looking at it.
//
// Decimal form (tagged text): at most five decimals, as RString::SetFixed writes them.
// A tagged line is the indentation, the tag, a blank, the values separated by "," and
// CR LF. The list readers take each separator as one byte that must be ","; any other
// byte, or the end of the data, is failure -36.
//
// With no catch frame installed a failure returns and the reader stops, storing nothing
// further.

void WriteFixedText(RStream& stream, FixedNumber x);
void ReadFixedText(RStream& stream, FixedNumber* out);

void WriteFixedDecimal(RStream& stream, FixedNumber x);
// Blanks skipped; "-", "." and digits collected (the first 15 kept), then an optional
// decimal exponent ("2.5e1"). The byte that ends the number stays in the stream. The end
// of the data before the number is failure -1, as for a missing token.
void ReadFixedDecimal(RStream& stream, FixedNumber* out);
void ReadFixedValue(FixedNumber* out, RStream& stream);

void WriteTaggedFixed(RStream& stream, uint32_t tag, FixedNumber x);
void WriteTaggedFixedPair(RStream& stream, uint32_t tag, FixedNumber x, FixedNumber y);
void WriteTaggedFixedTriple(RStream& stream, uint32_t tag, FixedNumber x, FixedNumber y,
                            FixedNumber z);
void WriteTaggedFixedQuad(RStream& stream, uint32_t tag, FixedNumber a, FixedNumber b,
                          FixedNumber c, FixedNumber d);
// A count below 1 writes nothing: a tag without a value could not be read back.
void WriteTaggedFixedArray(RStream& stream, uint32_t tag, int32_t count, const FixedNumber* values);
// The nine entries row by row.
void WriteTaggedFixedMatrix3(RStream& stream, uint32_t tag, const FixedMatrix3* m);
void WriteTaggedFixedVector2(RStream& stream, uint32_t tag, const FixedVector2* v);
void WriteTaggedFixedVector3(RStream& stream, uint32_t tag, const FixedVector3* v);

void ReadFixedPair(RStream& stream, FixedNumber* x, FixedNumber* y);
void ReadFixedTriple(RStream& stream, FixedNumber* x, FixedNumber* y, FixedNumber* z);
void ReadFixedQuad(RStream& stream, FixedNumber* a, FixedNumber* b, FixedNumber* c, FixedNumber* d);
// A count below 1 reads nothing.
void ReadFixedArray(RStream& stream, int32_t count, FixedNumber* values);
// Also the value reader of the rotation parameter type 'ROTA'.
void ReadFixedMatrix3(RStream& stream, FixedMatrix3* m);
void ReadFixedVector2(RStream& stream, FixedVector2* v);
void ReadFixedVector3(RStream& stream, FixedVector3* v);

void WriteFixedVector2Text(RStream& stream, const FixedVector2* v);
void WriteFixedVector3Text(RStream& stream, const FixedVector3* v);
void ReadFixedVector2Text(RStream& stream, FixedVector2* v);
void ReadFixedVector3Text(RStream& stream, FixedVector3* v);

// Real form: "w,x,y,z", and for a rotation the quaternion, "," and "1" when mirrored or
// "0". Older rotation text has no flag: a byte other than "," after the quaternion stays
// in the stream and mirrored keeps its value.
void WriteFixedQuaternionText(RStream& stream, const FixedQuaternion* q);
void ReadFixedQuaternionText(RStream& stream, FixedQuaternion* q);
void WriteFixedRotationText(RStream& stream, const FixedRotation* r);
void ReadFixedRotationText(RStream& stream, FixedRotation* r);

// A time of the animation time base as the tagged line "tag ticks,1800" (the scene's
// 'begT' and 'endT').
void WriteTaggedTickFraction(RStream& stream, uint32_t tag, int32_t ticks);
// Numerator, one separator byte (not checked), denominator: the whole ticks of
// n * 1800 / d (TicksFromFraction).
int32_t ReadTickFraction(RStream& stream);
