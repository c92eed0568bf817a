/*
 * Pins down how the two flags, the matrix and the translation of a 2D transform work together when
 * it is set, applied, inverted and composed. isTr guards the whole transform, while isRo guards
 * only the matrix. Tables pair each transform with its expected flags and the image of one point
 * in 16.16 fixed point, and a composed transform must also agree with its two parts applied in
 * turn.
 */
#include <gtest/gtest.h>

#include "drawing2d/values/Transform2D.h"

namespace {

constexpr int32_t kOne = 0x10000;

struct Matrix {
    int32_t r11, r12, r21, r22, h, v;
};

TTransform2D Full(const Matrix& m) {
    TTransform2D t;
    // SetMatrix takes each element by address, so the fields of the const struct are copied into
    // locals first.
    FixedNumber r11 = m.r11, r12 = m.r12, r21 = m.r21, r22 = m.r22;
    FixedVector2 offset{m.h, m.v};
    t.SetMatrix(&r11, &r12, &r21, &r22, &offset);
    return t;
}

struct Flags {
    int32_t isTr, isRo;
    friend bool operator==(const Flags&, const Flags&) = default;
};

Flags FlagsOf(const TTransform2D& t) {
    return {t.isTr, t.isRo};
}

FixedVector2 Applied(const TTransform2D& t, int32_t x, int32_t y, bool inverse = false) {
    FixedVector2 in{x, y}, out;
    inverse ? t.ApplyInverse(&in, &out) : t.Apply(&in, &out);
    return out;
}

}  // namespace

TEST(Transform2D, ApplyAndInverse) {
    struct Case {
        const char* name;
        Matrix m;
        Flags flags;
        FixedVector2 of12;  // the image of (1, 2)
        bool inverseExact;  // ApplyInverse undoes Apply
    };
    // Each matrix row is multiplied by the point: the quarter turn sends (1, 2) to x = 0 x 1 - 1 x
    // 2 = -2 and y = 1 x 1 + 0 x 2 = 1.
    const Case cases[] = {
        {"identity", {kOne, 0, 0, kOne, 0, 0}, {0, 0}, {kOne, 2 * kOne}, true},
        {"translation", {kOne, 0, 0, kOne, 3 * kOne, -kOne}, {1, 0}, {4 * kOne, kOne}, true},
        {"mirror", {-kOne, 0, 0, kOne, kOne, 0}, {1, 1}, {0, 2 * kOne}, true},
        {"half turn", {-kOne, 0, 0, -kOne, 0, 0}, {1, 1}, {-kOne, -2 * kOne}, true},
        {"quarter turn", {0, -kOne, kOne, 0, 0, 0}, {1, 1}, {-2 * kOne, kOne}, false},
        {"scale", {2 * kOne, 0, 0, 2 * kOne, 0, 0}, {1, 1}, {2 * kOne, 4 * kOne}, false},
    };
    for (const Case& c : cases) {
        const TTransform2D t = Full(c.m);
        EXPECT_EQ(FlagsOf(t), c.flags) << c.name;
        const FixedVector2 image = Applied(t, kOne, 2 * kOne);
        EXPECT_EQ(image.x, c.of12.x) << c.name;
        EXPECT_EQ(image.y, c.of12.y) << c.name;
        const FixedVector2 back = Applied(t, image.x, image.y, true);
        // The comparison holds in both directions: a row marked false must not come back to (1,
        // 2). The rows marked true are those whose matrix part is its own inverse.
        EXPECT_EQ(back.x == kOne && back.y == 2 * kOne, c.inverseExact) << c.name;
    }
    // A flag, not the values, says whether the matrix counts.
    TTransform2D stale = Full({0, -kOne, kOne, 0, kOne, 0});
    stale.isTr = 0;
    // With isTr clear the point passes through unchanged, although isRo is still set; the turn and
    // shift would have given kOne - 6.
    EXPECT_EQ(Applied(stale, 5, 6).x, 5);
    stale.isTr = 1, stale.isRo = 0;
    // Now the translation counts and the matrix does not.
    EXPECT_EQ(Applied(stale, 5, 6).x, kOne + 5);
}

TEST(Transform2D, SettersDecideTheFlags) {
    TTransform2D t = Full({kOne, 0, 0, kOne, 7, 7});
    FixedVector2 zero{0, 0};
    t.SetTranslation(&zero);
    EXPECT_EQ(FlagsOf(t), (Flags{0, 0}));
    // The identity matrix with no translation is the identity, whatever came before.
    t = Full({0, kOne, kOne, 0, 7, 7});
    t = Full({kOne, 0, 0, kOne, 0, 0});
    EXPECT_EQ(FlagsOf(t), (Flags{0, 0}));
    t = Full({0, -kOne, kOne, 0, 0, 0});
    // The matrix alone sets isTr, even with a zero translation, since a clear isTr would switch
    // the matrix off as well.
    EXPECT_EQ(FlagsOf(t), (Flags{1, 1}));
    EXPECT_EQ(t.translation.x, 0);
}

TEST(Transform2D, Compose) {
    const TTransform2D identity;
    const TTransform2D right = Full({kOne, 0, 0, kOne, kOne, 0});
    const TTransform2D left = Full({kOne, 0, 0, kOne, -kOne, 0});
    const TTransform2D turn = Full({0, -kOne, kOne, 0, 0, 0});
    struct Case {
        const char* name;
        const TTransform2D &a, &b;
        Flags flags;
        FixedVector2 of10;  // a(b((1, 0)))
    };
    const Case cases[] = {
        {"identity first", identity, turn, {1, 1}, {0, kOne}},
        {"identity second", right, identity, {1, 0}, {2 * kOne, 0}},
        // Opposite translations keep isTr: the flags are not recomputed.
        {"opposite translations", right, left, {1, 0}, {kOne, 0}},
        {"turn after translation", turn, right, {1, 1}, {0, 2 * kOne}},
        {"translation after turn", right, turn, {1, 1}, {kOne, kOne}},
        {"two turns", turn, turn, {1, 1}, {-kOne, 0}},
    };
    for (const Case& c : cases) {
        TTransform2D result;
        ComposeTransforms2D(&result, &c.a, &c.b);
        EXPECT_EQ(FlagsOf(result), c.flags) << c.name;
        const FixedVector2 point{kOne, 0};
        const FixedVector2 image = ApplyTransform2D(&result, &point);
        EXPECT_EQ(image.x, c.of10.x) << c.name;
        EXPECT_EQ(image.y, c.of10.y) << c.name;
        // The second argument acts first. For the turn after the translation, (1, 0) moves to (2,
        // 0) and then turns to (0, 2); the other order gives (1, 1).
        const FixedVector2 inner = ApplyTransform2D(&c.b, &point);
        const FixedVector2 twice = ApplyTransform2D(&c.a, &inner);
        EXPECT_EQ(twice.x, image.x) << c.name;
        EXPECT_EQ(twice.y, image.y) << c.name;
    }
}
