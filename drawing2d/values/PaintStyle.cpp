/*
 * Gives gradient stops, gradients, patterns and paint styles their defaults and moves them to and
 * from tagged fields. ReadTag handles one field per call in whatever order they arrive, lets
 * ColorValue read its own nested block, and passes unknown tags to RStreamable. An absent field
 * leaves its member as it was, so the constructors supply what WriteFields leaves out. For a paint
 * style that depends on its flags: fill and stroke details are written only when the matching flag
 * is set.
 */
#include "drawing2d/values/PaintStyle.h"

#include "foundation/geometry/FixedStreams.h"

namespace {

constexpr uint32_t kColourTag = FourCharCode("colo");
constexpr uint32_t kMidpointTag = FourCharCode("midP");
constexpr uint32_t kRampTag = FourCharCode("ramp");
constexpr uint32_t kOriginHTag = FourCharCode("oriX");
constexpr uint32_t kOriginVTag = FourCharCode("oriY");
constexpr uint32_t kAngleTag = FourCharCode("angl");
constexpr uint32_t kLengthTag = FourCharCode("leng");
constexpr uint32_t kTypeTag = FourCharCode("type");
constexpr uint32_t kNameTag = FourCharCode("name");
constexpr uint32_t kMinimumTag = FourCharCode("min ");
constexpr uint32_t kMaximumTag = FourCharCode("max ");
constexpr uint32_t kHasFillTag = FourCharCode("hasF");
constexpr uint32_t kFillColourTag = FourCharCode("colF");
constexpr uint32_t kFillRuleTag = FourCharCode("fill");
constexpr uint32_t kHasStrokeTag = FourCharCode("hasS");
constexpr uint32_t kStrokeColourTag = FourCharCode("colS");
constexpr uint32_t kWidthTag = FourCharCode("widt");
constexpr uint32_t kCapTag = FourCharCode("cap ");
constexpr uint32_t kJoinTag = FourCharCode("join");
constexpr uint32_t kMiterTag = FourCharCode("mitL");

// The one join for which the miter limit is stored. New styles start with join 1, so they store no
// limit until the join changes.
constexpr int16_t kMitredJoin = 0;

// These fields are written as longs from int16_t members. The cast keeps the low 16 bits, so 65537
// would arrive as 1.
int16_t GetShort(RStream& stream) {
    return static_cast<int16_t>(TaggedText::GetLong(stream));
}

}  // namespace

TGradientStop::TGradientStop() : colour(0), midpoint(0), rampPosition(0) {}

void TGradientStop::ReadTag(uint32_t tag, RStream& stream) {
    switch (tag) {
        case kColourTag:
            colour.ReadTagged(stream);
            break;
        case kMidpointTag:
            ReadFixedValue(&midpoint, stream);
            break;
        case kRampTag:
            ReadFixedValue(&rampPosition, stream);
            break;
        default:
            RStreamable::ReadTag(tag, stream);
    }
}

void TGradientStop::WriteFields(RStream& stream) {
    colour.WriteTagged(stream, kColourTag);
    WriteTaggedFixed(stream, kMidpointTag, midpoint);
    WriteTaggedFixed(stream, kRampTag, rampPosition);
}

// The initial type 0 is neither linear nor radial, and the initial length is 1.0 rather than 0.
TGradient::TGradient() : originH(0), originV(0), angle(0), length(kFixedOne), type(0) {}

void TGradient::ReadTag(uint32_t tag, RStream& stream) {
    switch (tag) {
        case kOriginHTag:
            ReadFixedValue(&originH, stream);
            break;
        case kOriginVTag:
            ReadFixedValue(&originV, stream);
            break;
        case kAngleTag:
            ReadFixedValue(&angle, stream);
            break;
        case kLengthTag:
            ReadFixedValue(&length, stream);
            break;
        case kTypeTag:
            type = TaggedText::GetLong(stream);
            break;
        case kNameTag:
            TaggedText::GetStringInto(stream, name);
            break;
        default:
            RStreamable::ReadTag(tag, stream);
    }
}

void TGradient::WriteFields(RStream& stream) {
    WriteTaggedFixed(stream, kOriginHTag, originH);
    WriteTaggedFixed(stream, kOriginVTag, originV);
    WriteTaggedFixed(stream, kAngleTag, angle);
    WriteTaggedFixed(stream, kLengthTag, length);
    TaggedText::PutTokenString(stream, kNameTag, name);
    TaggedText::PutTokenLong(stream, kTypeTag, type);
}

// The default tile is the unit square from (0, 0) to (1.0, 1.0).
TPattern::TPattern() : tileMinimum{0, 0}, tileMaximum{kFixedOne, kFixedOne} {}

void TPattern::ReadTag(uint32_t tag, RStream& stream) {
    switch (tag) {
        case kNameTag:
            TaggedText::GetStringInto(stream, name);
            break;
        case kMinimumTag:
            // Both coordinates belong to one field and are read x first, the order in which
            // WriteFields passes them.
            ReadFixedPair(stream, &tileMinimum.x, &tileMinimum.y);
            break;
        case kMaximumTag:
            ReadFixedPair(stream, &tileMaximum.x, &tileMaximum.y);
            break;
        default:
            RStreamable::ReadTag(tag, stream);
    }
}

void TPattern::WriteFields(RStream& stream) {
    WriteTaggedFixedPair(stream, kMinimumTag, tileMinimum.x, tileMinimum.y);
    WriteTaggedFixedPair(stream, kMaximumTag, tileMaximum.x, tileMaximum.y);
    TaggedText::PutTokenString(stream, kNameTag, name);
}

// A new style paints nothing, as both flags are 0. The remaining values matter once a flag is set,
// or when a field is absent on reading. The miter limit 0xA0000 is 10 * 0x10000, or 10.0 with 16
// fraction bits.
TPaintStyle::TPaintStyle()
    : fillColour(10),
      strokeColour(0),
      strokeWidth(0),
      miterLimit(0xA0000),
      hasStroke(0),
      hasFill(0),
      lineCap(1),
      lineJoin(1),
      fillRule(1),
      dotted(0) {}

void TPaintStyle::ReadTag(uint32_t tag, RStream& stream) {
    switch (tag) {
        case kHasFillTag:
            hasFill = TaggedText::GetBoolean(stream);
            break;
        // Reading a fill colour does not turn the fill on; only 'hasF' sets hasFill. The stroke
        // fields and 'hasS' work the same way.
        case kFillColourTag:
            fillColour.ReadTagged(stream);
            break;
        case kFillRuleTag:
            fillRule = GetShort(stream);
            break;
        case kHasStrokeTag:
            hasStroke = TaggedText::GetBoolean(stream);
            break;
        case kStrokeColourTag:
            strokeColour.ReadTagged(stream);
            break;
        case kWidthTag:
            ReadFixedValue(&strokeWidth, stream);
            break;
        case kCapTag:
            lineCap = GetShort(stream);
            break;
        case kJoinTag:
            lineJoin = GetShort(stream);
            break;
        case kMiterTag:
            ReadFixedValue(&miterLimit, stream);
            break;
        default:
            RStreamable::ReadTag(tag, stream);
    }
}

void TPaintStyle::WriteFields(RStream& stream) {
    // The flag is written even when 0, so reading it turns off a fill that the receiving style
    // had. A filled style without a stroke gives 'hasF', 'colF', 'fill', 'hasS'.
    TaggedText::PutTokenBoolean(stream, kHasFillTag, hasFill);
    // The colour and rule of an unfilled style are not kept: a rule of 0 with hasFill 0 reads back
    // into a new style as 1.
    if (hasFill) {
        fillColour.WriteTagged(stream, kFillColourTag);
        TaggedText::PutTokenLong(stream, kFillRuleTag, fillRule);
    }
    TaggedText::PutTokenBoolean(stream, kHasStrokeTag, hasStroke);
    // Anything written below this return is stored for stroked styles only.
    if (!hasStroke) return;
    strokeColour.WriteTagged(stream, kStrokeColourTag);
    WriteTaggedFixed(stream, kWidthTag, strokeWidth);
    TaggedText::PutTokenLong(stream, kCapTag, lineCap);
    TaggedText::PutTokenLong(stream, kJoinTag, lineJoin);
    // With another join the limit is dropped, and a new style reading the block keeps its default
    // limit.
    if (lineJoin == kMitredJoin) WriteTaggedFixed(stream, kMiterTag, miterLimit);
}
