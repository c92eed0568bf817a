/*
 * Applies, composes and stores a transform that multiplies a point by the R matrix and then adds
 * the translation. Two flags decide which parts count: with isTr 0 the transform is the identity
 * whatever the other members hold, with isTr alone only the translation is added, and with both
 * set the matrix is used as well. The R members can therefore hold old values while isRo is 0, so
 * code must test the flags before using them. isRo without isTr has no effect.
 */
#include "drawing2d/values/Transform2D.h"

#include "foundation/geometry/FixedStreams.h"

namespace {

constexpr uint32_t kIsTrTag = FourCharCode("isTr");
constexpr uint32_t kIsRoTag = FourCharCode("isRo");
constexpr uint32_t kTranslationTag = FourCharCode("T   ");
constexpr uint32_t kR11Tag = FourCharCode("R11 ");
constexpr uint32_t kR12Tag = FourCharCode("R12 ");
constexpr uint32_t kR21Tag = FourCharCode("R21 ");
constexpr uint32_t kR22Tag = FourCharCode("R22 ");

// a * x + b * y, with checked products.
int32_t Dot(int32_t a, int32_t x, int32_t b, int32_t y) {
    // Each product is brought back to fixed point before the two are added, and only the products
    // are checked, not the sum.
    return WrapAdd(FixedProduct(a, x), FixedProduct(b, y));
}

}  // namespace

TTransform2D::TTransform2D()
    : isTr(0), isRo(0), R11(kFixedOne), R12(0), R21(0), R22(kFixedOne), translation{0, 0} {}

void TTransform2D::Apply(const FixedVector2* in, FixedVector2* out) const {
    if (!isTr) {
        *out = *in;
        return;
    }
    // The copy lets in and out be the same vector; otherwise the new x would be used in computing
    // y.
    FixedVector2 p = *in;
    if (isRo) {
        // With R11 0, R12 -1, R21 1, R22 0 and translation (5, 0), the point (2, 3) gives x = -3 +
        // 5 = 2 and y = 2 + 0 = 2.
        out->x = WrapAdd(Dot(R11, p.x, R12, p.y), translation.x);
        out->y = WrapAdd(Dot(R21, p.x, R22, p.y), translation.y);
        return;
    }
    out->x = WrapAdd(p.x, translation.x);
    out->y = WrapAdd(p.y, translation.y);
}

void TTransform2D::ApplyInverse(const FixedVector2* in, FixedVector2* out) const {
    if (!isTr) {
        *out = *in;
        return;
    }
    // Apply adds the translation last, so it is taken off first here. Without a matrix that is the
    // whole inverse.
    const int32_t dx = WrapSubtract(in->x, translation.x);
    const int32_t dy = WrapSubtract(in->y, translation.y);
    if (!isRo) {
        out->Set(dx, dy);
        return;
    }
    out->Set(WrapSubtract(FixedProduct(R11, dx), FixedProduct(R21, dy)),
             WrapSubtract(FixedProduct(R22, dy), FixedProduct(R12, dx)));
}

void TTransform2D::SetTranslation(const FixedVector2* t) {
    translation = *t;
    // Any earlier matrix is switched off, though its R members stay as they were. A translation of
    // (0, 0) makes the transform the identity.
    isRo = 0;
    isTr = t->x != 0 || t->y != 0;
}

void TTransform2D::SetMatrix(const FixedNumber* r11, const FixedNumber* r12, const FixedNumber* r21,
                             const FixedNumber* r22, const FixedVector2* t) {
    // This must come first because it clears isRo; called after the flags are set, it would switch
    // the new matrix off.
    SetTranslation(t);
    // An identity matrix is not stored, which leaves a plain translation and spares Apply the
    // products.
    if (*r11 == kFixedOne && *r12 == 0 && *r21 == 0 && *r22 == kFixedOne) return;
    // Needed even when the translation is (0, 0), since Apply ignores the matrix while isTr is 0.
    isTr = 1;
    isRo = 1;
    R11 = *r11;
    R12 = *r12;
    R21 = *r21;
    R22 = *r22;
}

void TTransform2D::CopyFrom(const TTransform2D* other) {
    isTr = other->isTr;
    isRo = other->isRo;
    R11 = other->R11;
    R12 = other->R12;
    R21 = other->R21;
    R22 = other->R22;
    translation = other->translation;
}

void TTransform2D::ReadTag(uint32_t tag, RStream& stream) {
    switch (tag) {
        case kIsTrTag:
            isTr = TaggedText::GetBoolean(stream);
            break;
        case kIsRoTag:
            isRo = TaggedText::GetBoolean(stream);
            break;
        case kTranslationTag:
            ReadFixedPair(stream, &translation.x, &translation.y);
            break;
        case kR11Tag:
            ReadFixedValue(&R11, stream);
            break;
        case kR12Tag:
            ReadFixedValue(&R12, stream);
            break;
        case kR21Tag:
            ReadFixedValue(&R21, stream);
            break;
        case kR22Tag:
            ReadFixedValue(&R22, stream);
            break;
        default:
            RStreamable::ReadTag(tag, stream);
    }
}

// Each flag is written before the fields that depend on it. An identity stores 'isTr' alone, a
// translation adds 'T   ' and 'isRo', and only a matrix adds the four R fields.
void TTransform2D::WriteFields(RStream& stream) {
    TaggedText::PutTokenBoolean(stream, kIsTrTag, isTr);
    if (!isTr) return;
    WriteTaggedFixedPair(stream, kTranslationTag, translation.x, translation.y);
    TaggedText::PutTokenBoolean(stream, kIsRoTag, isRo);
    if (!isRo) return;
    WriteTaggedFixed(stream, kR11Tag, R11);
    WriteTaggedFixed(stream, kR12Tag, R12);
    WriteTaggedFixed(stream, kR21Tag, R21);
    WriteTaggedFixed(stream, kR22Tag, R22);
}

FixedVector2 ApplyTransform2D(const TTransform2D* transform, const FixedVector2* point) {
    FixedVector2 out;
    transform->Apply(point, &out);
    return out;
}

// The result applies b first and then a. If a doubles and then adds (1, 0), and b adds (3, 0), the
// translation is 2 * 3 + 1 = 7; the point (1, 0) goes to 2 + 7 = 9, just as b gives 4 and a then
// gives 9.
void ComposeTransforms2D(TTransform2D* result, const TTransform2D* a, const TTransform2D* b) {
    if (!a->isTr) return result->CopyFrom(b);
    if (!b->isTr) return result->CopyFrom(a);
    // Building in a local lets result be the same object as a or b.
    TTransform2D composed;
    // The flag stays 1 even if the translations cancel, as (3, 0) and (-3, 0) do.
    composed.isTr = 1;
    if (a->isRo) {
        composed.translation.x =
            WrapAdd(Dot(a->R11, b->translation.x, a->R12, b->translation.y), a->translation.x);
        composed.translation.y =
            WrapAdd(Dot(a->R21, b->translation.x, a->R22, b->translation.y), a->translation.y);
    } else {
        composed.translation.x = WrapAdd(a->translation.x, b->translation.x);
        composed.translation.y = WrapAdd(a->translation.y, b->translation.y);
    }
    if (a->isRo && b->isRo) {
        composed.isRo = 1;
        composed.R11 = Dot(a->R11, b->R11, a->R12, b->R21);
        composed.R12 = Dot(a->R11, b->R12, a->R12, b->R22);
        composed.R21 = Dot(a->R21, b->R11, a->R22, b->R21);
        composed.R22 = Dot(a->R21, b->R12, a->R22, b->R22);
    } else if (a->isRo || b->isRo) {
        // The other transform has no active matrix, so its R members may be stale and must not
        // enter a product. Copying the active matrix is exact.
        const TTransform2D* linear = a->isRo ? a : b;
        composed.isRo = 1;
        composed.R11 = linear->R11;
        composed.R12 = linear->R12;
        composed.R21 = linear->R21;
        composed.R22 = linear->R22;
    }
    result->CopyFrom(&composed);
}
