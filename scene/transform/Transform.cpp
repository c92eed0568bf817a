/*
 * Composes, inverts and applies transforms in fixed point. Most operations work out new parts from
 * the rotation, position, scale and hot point and pass them to the setters, which report a
 * modification only when the raw value differs. Reads and setter calls are ordered so that a
 * mapping still sees the old parts it needs. The inverse operations use the transposed rotation in
 * place of a true inverse, which holds only while R is orthonormal.
 */
#include "scene/transform/Transform.h"

#include "foundation/failure/ExtensionBoundary.h"
#include "scene/transform/TransformMath.h"

using namespace TransformMath;

TTransform::TTransform() {
    rotation_.SetIdentity();
}

// Takes the four values but not the animation data of other. The identity comes first because
// SetRotation compares with the current matrix before it stores.
TTransform::TTransform(const TTransform& other) : RStreamable(other), TTimeBased() {
    rotation_.SetIdentity();
    Assign(other);
}

void TTransform::Assign(const TTransform& other) {
    Store(other.rotation_, other.GetPosition(), other.scale_, other.hotPoint_);
}

void TTransform::Store(const FixedMatrix3& rotation, const FixedVector3& position,
                       FixedNumber scale, const FixedVector3& hotPoint) {
    SetRotation(rotation);
    SetPosition(position);
    SetScale(scale);
    SetHotPoint(hotPoint);
}

void TTransform::SetIdentity() {
    FixedMatrix3 identity;
    identity.SetIdentity();
    SetPosition(FixedVector3{});
    SetRotation(identity);
    SetScale(kFixedOne);
    SetHotPoint(FixedVector3{});
}

// Compares the stored parts, not the mapping: with no rotation, scale 1.0 and an equal nonzero
// position and hot point, points map to themselves, yet this returns false.
bool TTransform::IsIdentity() const {
    FixedVector3 zero{};
    FixedVector3 position = GetPosition();
    return rotation_.IsIdentity() && position.Equal(&zero) && hotPoint_.Equal(&zero) &&
           scale_.raw == kFixedOne.raw;
}

bool TTransform::IsEqual(const TTransform& other) const {
    FixedVector3 position = GetPosition();
    FixedVector3 otherPosition = other.GetPosition();
    return rotation_.Equal(&other.rotation_) && position.Equal(&otherPosition) &&
           scale_.raw == other.scale_.raw && hotPoint_.Equal(&other.hotPoint_);
}

void TTransform::SetRotation(const FixedMatrix3& rotation) {
    if (rotation_.Equal(&rotation)) return;
    rotation_ = rotation;
    // The number is the parameter's place in the order in which DescribeParams registers them; the
    // two must change together.
    MarkModified(4);
}

void TTransform::SetScale(FixedNumber scale) {
    if (scale_.raw == scale.raw) return;
    scale_ = scale;
    MarkModified(3);
}

void TTransform::SetHotPoint(const FixedVector3& hotPoint) {
    if (hotPoint_.Equal(&hotPoint)) return;
    hotPoint_ = hotPoint;
    MarkModified(2);
}

FixedVector3 TTransform::MapDirection(const FixedVector3& v) const {
    return Scale(Turn(rotation_, v), scale_);
}

FixedVector3 TTransform::InverseMapDirection(const FixedVector3& v) const {
    return DivideByScale(TurnBack(rotation_, v), scale_);
}

// Runs MapPoint backwards. With no rotation, scale 2, position x 10 and hot point x 1, x = 3 maps
// to 10 + 2 * 2 = 14, and (14 - 10) / 2 + 1 gives 3 again.
FixedVector3 TTransform::InverseMapPoint(const FixedVector3& q) const {
    return Add(hotPoint_, DivideByScale(TurnBack(rotation_, Subtract(q, GetPosition())), scale_));
}

FixedVector3 TTransform::GetOriginInParent() const {
    // Scales before turning, where MapPoint turns first, so the truncated low bits can differ from
    // MapPoint at the origin.
    return Subtract(GetPosition(), Turn(rotation_, Scale(hotPoint_, scale_)));
}

void TTransform::GetLinearPart(FixedMatrix3& matrixOut, FixedVector3& originOut) const {
    FixedVector3 c0 = MapDirection(Vector(kFixedOne, 0, 0));
    FixedVector3 c1 = MapDirection(Vector(0, kFixedOne, 0));
    FixedVector3 c2 = MapDirection(Vector(0, 0, kFixedOne));
    matrixOut.SetColumns(&c0, &c1, &c2);
    originOut = MapPoint(FixedVector3{});
}

void TTransform::GetZPlane(FixedPlane& planeOut) const {
    FixedVector3 normal = MapDirection(Vector(0, 0, kFixedOne));
    FixedNumber offset = kFixedZero;
    planeOut.Set(&normal, &offset);
    FixedVector3 position = GetPosition();
    planeOut.PassThrough(&position);
}

void TTransform::Multiply(TTransform& result, const TTransform& b) const {
    // Whole before it is stored: the result may be this or b.
    const FixedMatrix3 rotation = Product(rotation_, b.rotation_);
    // Expanding this(b(p)) leaves (p - b's hot point) as the innermost term, so b's hot point
    // passes through and this one's is absorbed into the position.
    const FixedVector3 position = MapPoint(b.GetPosition());
    const FixedVector3 hotPoint = b.hotPoint_;
    result.Store(rotation, position, FixedProductUnchecked(scale_, b.scale_), hotPoint);
}

// MapPoint needs the old rotation, scale and hot point, so it runs before the first setter.
void TTransform::PostMultiply(const TTransform& o) {
    FixedMatrix3 rotation = Product(rotation_, o.rotation_);
    FixedVector3 position = MapPoint(o.GetPosition());
    FixedNumber scale = scale_;
    SetRotation(rotation);
    SetPosition(position);
    SetHotPoint(o.hotPoint_);
    SetScale(FixedProduct(scale, o.scale_));
}

// The hot point stays, since this transform maps first. d must be another object: its rotation is
// read again after SetRotation has run.
void TTransform::PreMultiply(const TTransform& d) {
    SetRotation(Product(d.rotation_, rotation_));
    SetPosition(d.MapPoint(GetPosition()));
    SetScale(FixedProductUnchecked(d.scale_, scale_));
}

void TTransform::PreMultiplyInverse(const TTransform& d) {
    SetRotation(Product(Transposed(d.rotation_), rotation_));
    SetPosition(d.InverseMapPoint(GetPosition()));
    SetScale(FixedQuotient(scale_, d.scale_));
}

// Unlike PreMultiply, adds the positions without turning or scaling: position x 5 and a delta of x
// 1 with scale 2 give 6, not 1 + 2 * 5 = 11.
void TTransform::ApplyDelta(const TTransform& o) {
    SetRotation(Product(o.rotation_, rotation_));
    SetPosition(Add(GetPosition(), o.GetPosition()));
    SetScale(FixedProductUnchecked(o.scale_, scale_));
}

// Solving the mapping for p swaps the roles of position and hot point and turns scale 4 into 0.25.
// The local copy lets result be this transform.
void TTransform::GetInverse(TTransform& result) const {
    TTransform inverse;
    inverse.rotation_ = Transposed(rotation_);
    inverse.scale_ = FixedQuotient(kFixedOne, scale_);
    FixedVector3 position = GetPosition();
    inverse.position_.x = hotPoint_.x;
    inverse.position_.y = hotPoint_.y;
    inverse.position_.z = hotPoint_.z;
    inverse.hotPoint_ = position;
    result.Assign(inverse);
}

void TTransform::TranslateBy(const FixedVector3& v) {
    SetPosition(Add(GetPosition(), v));
}

// Both moves cancel in the mapping: with no rotation and scale 2, v = 4 along x moves the hot
// point by 2 and the position by 4, and -2 * 2 + 4 = 0.
void TTransform::MoveHotPointBy(const FixedVector3& v) {
    SetHotPoint(Add(hotPoint_, DivideByScale(TurnBack(rotation_, v), scale_)));
    SetPosition(Add(GetPosition(), v));
}

void TTransform::MoveHotPointByLocal(const FixedVector3& d) {
    SetPosition(Add(GetPosition(), Turn(rotation_, Scale(d, scale_))));
    SetHotPoint(Add(hotPoint_, d));
}

void TTransform::Rotate(const FixedMatrix3& m) {
    SetRotation(Product(m, rotation_));
}

extern "C" void ZTXTransformInvert(const TTransform* source, TTransform* result) {
    RunHostEntry([&] {
        TTransform inverse;
        source->GetInverse(inverse);
        result->Assign(inverse);
    });
}

extern "C" void ZTXTransformMultiply(const TTransform* a, const TTransform* b,
                                     TTransform* result) {
    RunHostEntry([&] {
        TTransform product;
        a->Multiply(product, *b);
        result->Assign(product);
    });
}
