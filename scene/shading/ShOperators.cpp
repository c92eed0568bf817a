/*
 * Evaluates the inner nodes of a shader tree, which turn their children's colours, values and bump
 * vectors into one result. Each Get method fills local operands with presets, lets the children in
 * slots 1 and 2 (and 3 for a mixer) overwrite them, then passes them to a virtual Combine or Mix
 * method that holds the arithmetic. A missing child is therefore no error: its preset takes part
 * in the result. Vector requests fetch the children's values too, because the slope of a product
 * or a mix depends on both. Nothing is kept between calls.
 */
#include "scene/shading/ShOperators.h"

#include <algorithm>

#include "scene/shading/ChannelSlots.h"

namespace {

constexpr uint32_t kLeftTag = FourCharCode("LEFT");
constexpr uint32_t kRightTag = FourCharCode("RGHT");
constexpr uint32_t kMixTag = FourCharCode("MIX ");
constexpr int32_t kWhite = 10;

constexpr ShChildGroup kOperandGroups[] = {{FourCharCode("ope1"), 37}, {FourCharCode("ope2"), 38}};
constexpr ShChildGroup kMixGroups[] = {
    {FourCharCode("chaA"), 39}, {FourCharCode("chaB"), 40}, {FourCharCode("mixf"), 41}};

// Each RGB component of the result is the function of the components of a and b.
template <typename Function>
ColorValue* CombineComponents(ColorValue* out, const ColorValue* a, const ColorValue* b,
                              Function function) {
    // All six components are read into locals before out is written, so out may be the same object
    // as a or b.
    FixedNumber ar, ag, ab, br, bg, bb;
    a->GetRGB(&ar, &ag, &ab);
    b->GetRGB(&br, &bg, &bb);
    const FixedNumber r = function(ar, br), g = function(ag, bg), blue = function(ab, bb);
    out->SetRGB(&r, &g, &blue);
    return out;
}

// Clamped at 0 so that a colour component or a value does not turn negative: 0.25 - 0.75 gives 0,
// while 0.75 - 0.25 gives 0.5.
FixedNumber Difference(FixedNumber a, FixedNumber b) {
    return std::max(WrapSubtract(a, b), 0);
}
FixedNumber Product(FixedNumber a, FixedNumber b) {
    return FixedProduct(a, b);
}
// m * b + (1.0 - m) * a.
FixedNumber Mix(FixedNumber a, FixedNumber b, FixedNumber m) {
    // m is not limited here. m 0 gives a, m 1.0 gives b, and m 0.25 between 0 and 1.0 gives 0.25;
    // an m of 1.5 goes past b, to 1.5 * b - 0.5 * a.
    return WrapAdd(FixedProduct(m, b), FixedProduct(WrapSubtract(kFixedOne, m), a));
}

FixedVector3 ScaledVector(const FixedVector3* v, FixedNumber k) {
    FixedVector3 result;
    v->Scaled(&result, &k);
    return result;
}

}  // namespace

TShOperator::TShOperator(uint32_t elementType)
    : TShOperator(elementType, kEditorView, kOperandGroups, 2) {}

// For operators that bring their own child groups. slotCount has to match the number of entries
// behind groups, since only a pointer is passed on.
TShOperator::TShOperator(uint32_t elementType, int32_t editorView, const ShChildGroup* groups,
                         int32_t slotCount)
    : TShComplex(elementType, editorView, groups, slotCount) {
    outputKinds_ = kOutputsOperator;
}

FixedNumber* TShOperator::GetValue(FixedNumber* out, ShadingRequest* request,
                                   ShadingShapePublic* shape) {
    // A missing child counts as 0, so a sum passes the other operand through and a product becomes
    // 0.
    FixedNumber a = 0, b = 0;
    if (TShElement* child = GetChild(1)) child->GetValue(&a, request, shape);
    if (TShElement* child = GetChild(2)) child->GetValue(&b, request, shape);
    return CombineValue(out, a, b);
}

ColorValue* TShOperator::GetColor(ColorValue* out, ShadingRequest* request,
                                  ShadingShapePublic* shape) {
    // The presets differ, so a missing child shows: without A, TShSubtract takes B from white and
    // so inverts it; without B, TShMultiply answers black and TShAdd answers A at half brightness.
    ColorValue a(kWhite), b;
    if (TShElement* child = GetChild(1)) child->GetColor(&a, request, shape);
    if (TShElement* child = GetChild(2)) child->GetColor(&b, request, shape);
    return CombineColor(out, &a, &b);
}

FixedVector3* TShOperator::GetVector(FixedVector3* out, ShadingRequest* request,
                                     ShadingShapePublic* shape) {
    // Here b starts at 1.0 and not at 0 as in GetValue. A product without its second child then
    // keeps A's bump: A * 1.0 + 0 * a = A.
    FixedNumber a = 0, b = kFixedOne;
    FixedVector3 aVector{}, bVector{};
    GetOperandVector(1, &a, &aVector, request, shape);
    GetOperandVector(2, &b, &bVector, request, shape);
    return CombineVector(out, a, &aVector, b, &bVector);
}

// Asks one child for both its value and its vector, so the child is evaluated twice for each
// vector request. Without a child neither output is touched and the caller's presets stand.
void TShOperator::GetOperandVector(int32_t i, FixedNumber* value, FixedVector3* vector,
                                   ShadingRequest* request, ShadingShapePublic* shape) {
    TShElement* child = GetChild(i);
    if (child == nullptr) return;
    child->GetValue(value, request, shape);
    child->GetVector(vector, request, shape);
}

// The tag makes no difference, as both children are operands; TShMixerBase overrides this for its
// third child.
int32_t TShOperator::GetChildKind(uint32_t) {
    return kDataKindOperand;
}

// Serves an operator that does not override this combination. A mixer's Get methods do not come
// here: TShMixerBase overrides all three and calls the Mix methods instead.
ColorValue* TShOperator::CombineColor(ColorValue* out, const ColorValue* a, const ColorValue*) {
    *out = *a;
    return out;
}

FixedNumber* TShOperator::CombineValue(FixedNumber* out, FixedNumber a, FixedNumber) {
    *out = a;
    return out;
}

FixedVector3* TShOperator::CombineVector(FixedVector3* out, FixedNumber,
                                         const FixedVector3* aVector, FixedNumber,
                                         const FixedVector3*) {
    *out = *aVector;
    return out;
}

// Slots count from 1, which leaves 0 to say that the tag names no operand.
int32_t TShOperator::SlotOfChildTag(uint32_t tag) {
    if (tag == kLeftTag) return 1;
    if (tag == kRightTag) return 2;
    return 0;
}

TShAdd::TShAdd() : TShOperator(kElementType) {}

// The halving keeps the sum of two components in range: 1.0 and 0.5 add up to 1.5 and give 0.75.
ColorValue* TShAdd::CombineColor(ColorValue* out, const ColorValue* a, const ColorValue* b) {
    return CombineComponents(
        out, a, b, [](FixedNumber x, FixedNumber y) { return FixedNumber(WrapAdd(x, y) >> 1); });
}

// Values are not halved as the colours are, so 1.0 and 0.5 give 1.5 here.
FixedNumber* TShAdd::CombineValue(FixedNumber* out, FixedNumber a, FixedNumber b) {
    *out = WrapAdd(a, b);
    return out;
}

// The slope of a + b. It follows CombineValue and so is not halved either.
FixedVector3* TShAdd::CombineVector(FixedVector3* out, FixedNumber, const FixedVector3* aVector,
                                    FixedNumber, const FixedVector3* bVector) {
    return FixedVector3Add(out, aVector, bVector);
}

TShSubtract::TShSubtract() : TShOperator(kElementType) {}

// Each component is clamped on its own: (0.5, 0.5, 0.5) less (1.0, 0.25, 0) gives (0, 0.25, 0.5),
// which can shift the hue.
ColorValue* TShSubtract::CombineColor(ColorValue* out, const ColorValue* a, const ColorValue* b) {
    return CombineComponents(out, a, b, Difference);
}

FixedNumber* TShSubtract::CombineValue(FixedNumber* out, FixedNumber a, FixedNumber b) {
    *out = Difference(a, b);
    return out;
}

// Vector components may be negative, since a slope has a direction, so there is no clamp as in
// CombineValue.
FixedVector3* TShSubtract::CombineVector(FixedVector3* out, FixedNumber,
                                         const FixedVector3* aVector, FixedNumber,
                                         const FixedVector3* bVector) {
    return FixedVector3Subtract(out, aVector, bVector);
}

TShMultiply::TShMultiply() : TShOperator(kElementType) {}

ColorValue* TShMultiply::CombineColor(ColorValue* out, const ColorValue* a, const ColorValue* b) {
    return CombineComponents(out, a, b, Product);
}

FixedNumber* TShMultiply::CombineValue(FixedNumber* out, FixedNumber a, FixedNumber b) {
    *out = Product(a, b);
    return out;
}

FixedVector3* TShMultiply::CombineVector(FixedVector3* out, FixedNumber a,
                                         const FixedVector3* aVector, FixedNumber b,
                                         const FixedVector3* bVector) {
    // The scaling is crosswise: each vector is multiplied by the other operand's value. With a 0.5
    // and b 0.25 the result is A * 0.25 + B * 0.5.
    const FixedVector3 left = ScaledVector(aVector, b), right = ScaledVector(bVector, a);
    return FixedVector3Add(out, &left, &right);
}

TShMixerBase::TShMixerBase(uint32_t elementType, int32_t editorView)
    : TShOperator(elementType, editorView, kMixGroups, 3) {}

// The result is not limited to 0 .. 1.0. GetVector does not use this method because it needs the
// mix child's vector along with its value.
FixedNumber TShMixerBase::GetMix(ShadingRequest* request, ShadingShapePublic* shape) {
    FixedNumber m = 0;
    if (TShElement* child = GetChild(kMixSlot)) child->GetValue(&m, request, shape);
    return m;
}

FixedNumber* TShMixerBase::GetValue(FixedNumber* out, ShadingRequest* request,
                                    ShadingShapePublic* shape) {
    const FixedNumber m = GetMix(request, shape);
    // With only a mix child these presets pass m through: m * 1.0 + (1.0 - m) * 0 = m. The plain
    // operator's b of 0 would give 0 instead.
    FixedNumber a = 0, b = kFixedOne;
    if (TShElement* child = GetChild(1)) child->GetValue(&a, request, shape);
    if (TShElement* child = GetChild(2)) child->GetValue(&b, request, shape);
    return MixValue(out, a, b, m);
}

ColorValue* TShMixerBase::GetColor(ColorValue* out, ShadingRequest* request,
                                   ShadingShapePublic* shape) {
    const FixedNumber m = GetMix(request, shape);
    // The reverse of TShOperator::GetColor. With only a mix child, TShMixer runs from black at m 0
    // to white at m 1.0, matching the presets in GetValue.
    ColorValue a, b(kWhite);
    if (TShElement* child = GetChild(1)) child->GetColor(&a, request, shape);
    if (TShElement* child = GetChild(2)) child->GetColor(&b, request, shape);
    return MixColor(out, &a, &b, m);
}

FixedVector3* TShMixerBase::GetVector(FixedVector3* out, ShadingRequest* request,
                                      ShadingShapePublic* shape) {
    // With only a mix child the bump is M * (1.0 - 0) = M, which agrees with GetValue answering m.
    FixedNumber m = 0, a = 0, b = kFixedOne;
    FixedVector3 mVector{}, aVector{}, bVector{};
    GetOperandVector(kMixSlot, &m, &mVector, request, shape);
    GetOperandVector(1, &a, &aVector, request, shape);
    GetOperandVector(2, &b, &bVector, request, shape);
    return MixVector(out, a, &aVector, b, &bVector, m, &mVector);
}

// Answers by tag what GetChildKindAt answers by slot. The two and SlotOfChildTag have to agree
// that 'MIX ' is slot 3.
int32_t TShMixerBase::GetChildKind(uint32_t tag) {
    return tag == kMixTag ? kDataKindValue : kDataKindOperand;
}

int32_t TShMixerBase::GetChildKindAt(int32_t i) {
    return i == kMixSlot ? kDataKindValue : TShOperator::GetChildKindAt(i);
}

ColorValue* TShMixerBase::MixColor(ColorValue* out, const ColorValue* a, const ColorValue*,
                                   FixedNumber) {
    *out = *a;
    return out;
}

FixedNumber* TShMixerBase::MixValue(FixedNumber* out, FixedNumber a, FixedNumber, FixedNumber) {
    *out = a;
    return out;
}

FixedVector3* TShMixerBase::MixVector(FixedVector3* out, FixedNumber, const FixedVector3* aVector,
                                      FixedNumber, const FixedVector3*, FixedNumber,
                                      const FixedVector3*) {
    *out = *aVector;
    return out;
}

int32_t TShMixerBase::SlotOfChildTag(uint32_t tag) {
    return tag == kMixTag ? kMixSlot : TShOperator::SlotOfChildTag(tag);
}

TShMixer::TShMixer() : TShMixerBase(kElementType, kEditorView) {}

ColorValue* TShMixer::MixColor(ColorValue* out, const ColorValue* a, const ColorValue* b,
                               FixedNumber m) {
    return CombineComponents(out, a, b, [m](FixedNumber x, FixedNumber y) { return Mix(x, y, m); });
}

FixedNumber* TShMixer::MixValue(FixedNumber* out, FixedNumber a, FixedNumber b, FixedNumber m) {
    *out = Mix(a, b, m);
    return out;
}

// The slope of m * b + (1.0 - m) * a by the product rule, where m varies over the surface too.
// With a 0.25, b 0.75 and m 0.5 it is A * 0.5 + B * 0.5 + M * 0.5.
FixedVector3* TShMixer::MixVector(FixedVector3* out, FixedNumber a, const FixedVector3* aVector,
                                  FixedNumber b, const FixedVector3* bVector, FixedNumber m,
                                  const FixedVector3* mVector) {
    const FixedVector3 fromA = ScaledVector(aVector, WrapSubtract(kFixedOne, m));
    const FixedVector3 fromB = ScaledVector(bVector, m);
    // The share that comes from the mix itself changing. It vanishes where a equals b, because
    // moving between equal operands changes nothing.
    const FixedVector3 fromM = ScaledVector(mVector, WrapSubtract(b, a));
    FixedVector3Add(out, &fromA, &fromB);
    return out->AddInPlace(&fromM);
}
