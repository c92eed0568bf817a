/*
 * Answers shading requests from a single stored number or colour, without looking at the request
 * or the shape. Each class derives the other form of its parameter on demand and keeps it while
 * valid_ is set. Code that changes the parameter therefore has to clear valid_, which the setters
 * and the block readers do themselves. The setters also mark the parameter as modified, whereas
 * reading a block does not.
 */
#include "scene/shading/ShValueElements.h"

#include <cstring>

#include "components/AnimationModule.h"
#include "foundation/geometry/FixedStreams.h"
#include "foundation/text/TaggedText.h"

namespace {

// The number goes by three tags: 'VALU' as an animatable parameter, 'valu' in GetParameter and
// SetParameter, and 'Val ' in a text block. Case and the trailing space count.
constexpr uint32_t kValueParamTag = FourCharCode("VALU");
constexpr uint32_t kColorParamTag = FourCharCode("COLO");
constexpr uint32_t kValueByTag = FourCharCode("valu");
constexpr uint32_t kColorByTag = FourCharCode("colr");
constexpr uint32_t kValueTextTag = FourCharCode("Val ");
// Has the same letters as kColorByTag, but names a field of the text block and not a parameter.
constexpr uint32_t kColorTextTag = FourCharCode("colr");
// Accepted when reading only; WriteBlockFields writes 'colr'.
constexpr uint32_t kOlderColorTextTag = FourCharCode("Kd  ");
constexpr int32_t kValueName = 18;
constexpr int32_t kColorName = 17;
// The element's one animatable parameter comes first among its parameters.
constexpr int16_t kOwnParam = 1;
constexpr int32_t kJustUnderOne = 0xFFFF;

}  // namespace

TShValue::TShValue() : TShElement(kElementType, kEditorView) {
    editorFlag_ = 1;
    outputKinds_ = kOutputsValue;
}

void TShValue::SetNumber(FixedNumber value) {
    // An unchanged number keeps the cached colour and is not marked as modified.
    if (value.raw == value_.raw) return;
    value_ = value;
    valid_ = 0;
    GetTimeBased().MarkModified(kOwnParam);
}

void TShValue::CopyTo(TShElement* target, int32_t mode) {
    TShElement::CopyTo(target, mode);
    // A target of another class gets only what the base copies, and copying onto itself stops
    // here.
    auto* value = dynamic_cast<TShValue*>(target);
    if (value == nullptr || value == this) return;
    // A whole copy goes through the setter, so the target is marked as modified if its number
    // differs; the other modes store the number without a mark.
    if (mode == kCopyWhole)
        value->SetNumber(value_);
    else
        value->value_ = value_;
    value->cachedColor_ = cachedColor_;
}

bool TShValue::IsEqualTo(TShElement* other) {
    auto* value = dynamic_cast<TShValue*>(other);
    // The raw numbers are compared, so a difference of the smallest fraction already makes two
    // elements unequal.
    return TShElement::IsEqualTo(other) && value != nullptr && value->value_.raw == value_.raw;
}

FixedNumber* TShValue::GetValue(FixedNumber* out, ShadingRequest*, ShadingShapePublic*) {
    *out = value_;
    return out;
}

ColorValue* TShValue::GetColor(ColorValue* out, ShadingRequest*, ShadingShapePublic*) {
    if (valid_ == 0) {
        // The same number in all three components makes a grey. value_ itself stays unlimited, so
        // GetValue can answer 2.5 while the colour is white.
        cachedColor_.SetRGB(&value_, &value_, &value_);
        valid_ = 1;
    }
    *out = cachedColor_;
    return out;
}

FixedVector3* TShValue::GetVector(FixedVector3* out, ShadingRequest*, ShadingShapePublic*) {
    // A constant does not change over the surface, so its slope is zero.
    out->Set(0, 0, 0);
    return out;
}

bool TShValue::GetParameter(uint32_t tag, void* out) {
    if (tag != kValueByTag) return TShElement::GetParameter(tag, out);
    // Copied as bytes, so out needs no particular alignment, only room for the raw number.
    std::memcpy(out, &value_.raw, sizeof value_.raw);
    return true;
}

bool TShValue::SetParameter(uint32_t tag, const void* in) {
    if (tag != kValueByTag) return TShElement::SetParameter(tag, in);
    FixedNumber value;
    std::memcpy(&value.raw, in, sizeof value.raw);
    SetNumber(value);
    return true;
}

// MarkModified refers to this parameter by its number, kOwnParam, so the place of this
// registration and that constant belong together.
void TShValue::SetupAnimatableParams() {
    TShElement::SetupAnimatableParams();
    GetTimeBased().SetParam(&value_.raw, GetParamName(kValueName).GetBuffer(), kValueParamTag,
                            FourCharCode("qfix"));
}

void TShValue::ReadBlockTag(uint32_t tag, RStream& stream) {
    if (tag != kValueTextTag) return TShElement::ReadBlockTag(tag, stream);
    ReadFixedValue(&value_, stream);
    // The number was stored without SetNumber, so the cached colour has to be dropped here.
    valid_ = 0;
}

void TShValue::WriteBlockFields(RStream& stream) {
    TShElement::WriteBlockFields(stream);
    WriteTaggedFixed(stream, kValueTextTag, value_);
}

TShPlainColor::TShPlainColor() : TShElement(kElementType, kEditorView) {
    editorFlag_ = 1;
    outputKinds_ = kOutputsColor;
}

void TShPlainColor::SetColorValue(const ColorValue& color) {
    if (color.Equals(&color_)) return;
    color_ = color;
    valid_ = 0;
    GetTimeBased().MarkModified(kOwnParam);
}

void TShPlainColor::CopyTo(TShElement* target, int32_t mode) {
    TShElement::CopyTo(target, mode);
    auto* plain = dynamic_cast<TShPlainColor*>(target);
    if (plain == nullptr || plain == this) return;
    if (mode == kCopyWhole)
        plain->SetColorValue(color_);
    else
        plain->color_ = color_;
    plain->cachedValue_ = cachedValue_;
}

bool TShPlainColor::IsEqualTo(TShElement* other) {
    auto* plain = dynamic_cast<TShPlainColor*>(other);
    return TShElement::IsEqualTo(other) && plain != nullptr && plain->color_.Equals(&color_);
}

// The weights 19, 10 and 3 add up to 32, so the shift by 5 divides by their sum and a grey keeps
// its own value. Pure red at 1.0 gives 19 * 0x10000 / 32 = 0x9800, about 0.594. Components are
// limited from above only.
void TShPlainColor::FillCache(int32_t limit) {
    FixedNumber rgb[3];
    color_.GetRGB(&rgb[0], &rgb[1], &rgb[2]);
    for (FixedNumber& component : rgb)
        if (component.raw > limit) component = limit;
    cachedValue_ = (19 * rgb[0].raw + 10 * rgb[1].raw + 3 * rgb[2].raw) >> 5;
    cachedColor_.SetRGB(&rgb[0], &rgb[1], &rgb[2]);
    // One flag covers both cached forms, so they have to be filled together.
    valid_ = 1;
}

ColorValue* TShPlainColor::GetColor(ColorValue* out, ShadingRequest*, ShadingShapePublic*) {
    if (valid_ == 0) FillCache(kJustUnderOne);
    *out = cachedColor_;
    return out;
}

FixedNumber* TShPlainColor::GetValue(FixedNumber* out, ShadingRequest*, ShadingShapePublic*) {
    if (valid_ == 0) FillCache(kFixedOne);
    *out = cachedValue_;
    return out;
}

FixedVector3* TShPlainColor::GetVector(FixedVector3* out, ShadingRequest*, ShadingShapePublic*) {
    out->Set(0, 0, 0);
    return out;
}

bool TShPlainColor::GetParameter(uint32_t tag, void* out) {
    if (tag != kColorByTag) return TShElement::GetParameter(tag, out);
    // Copies the whole ColorValue object, so out needs room for all of it and not just for three
    // components.
    std::memcpy(out, &color_, sizeof color_);
    return true;
}

bool TShPlainColor::SetParameter(uint32_t tag, const void* in) {
    if (tag != kColorByTag) return TShElement::SetParameter(tag, in);
    // A local copy lets SetColorValue compare with the old colour, and so clear the cache and mark
    // the change only if there is one.
    ColorValue color;
    std::memcpy(&color, in, sizeof color);
    SetColorValue(color);
    return true;
}

void TShPlainColor::SetupAnimatableParams() {
    TShElement::SetupAnimatableParams();
    GetTimeBased().SetParam(&color_, GetParamName(kColorName).GetBuffer(), kColorParamTag,
                            FourCharCode("colo"));
}

void TShPlainColor::ReadBlockTag(uint32_t tag, RStream& stream) {
    // Both tags are followed by the same three numbers: red, green, blue.
    if (tag != kColorTextTag && tag != kOlderColorTextTag)
        return TShElement::ReadBlockTag(tag, stream);
    FixedNumber rgb[3];
    ReadFixedTriple(stream, &rgb[0], &rgb[1], &rgb[2]);
    color_.SetRGB(&rgb[0], &rgb[1], &rgb[2]);
    valid_ = 0;
}

void TShPlainColor::WriteBlockFields(RStream& stream) {
    TShElement::WriteBlockFields(stream);
    FixedNumber rgb[3];
    // Takes the colour as set and not the cached one, so the limit just under 1.0 does not get
    // into the written block.
    color_.GetRGB(&rgb[0], &rgb[1], &rgb[2]);
    WriteTaggedFixedTriple(stream, kColorTextTag, rgb[0], rgb[1], rgb[2]);
}
