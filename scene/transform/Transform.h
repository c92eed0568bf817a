#pragma once
#include <cstdint>

#include "components/TimeBased.h"
#include "foundation/geometry/FixedMatrix.h"
#include "foundation/geometry/FixedPlane.h"
#include "foundation/geometry/FixedVector.h"
#include "foundation/text/RStreamable.h"
#include "scene/animation/PositionParam.h"
#include "scene/transform/TransformMath.h"

class ElementArray;

// Places a node, camera, light, named position or view in its parent's space: a local
// point p maps to position + scale * (R * (p - hot point)), so the hot point lands on the
// position and rotation and scale act about it. R is stored by rows and applied to column
// vectors; a mirror is a determinant of R at or below 0. All arithmetic is 16.16 fixed
// point: products are truncated term by term and summed with wrap-around, unchecked
// unless an operation says otherwise. The position, hot point, scale and rotation are
// animatable (parameters 1 'POSI', 2 'HOTP', 3 'SCAL', 4 'ORIE'; the position is a
// parameter group of its own).
//
// The scale must not be 0. A stored scale of 0 is refused on reading, and the divisions
// by the scale saturate to +-32767.0 where the scale is 0 or the quotient leaves 32 bits,
// so that a product of tiny scales cannot make them fault.
class TTransform : public RStreamable, public TTimeBased {
public:
    TTransform();
    TTransform(const TTransform& other);
    TTransform& operator=(const TTransform&) = delete;
    ~TTransform() override = default;

    void Assign(const TTransform& other);
    void SetIdentity();
    bool IsIdentity() const;
    bool IsEqual(const TTransform& other) const;

    const FixedMatrix3& GetRotation() const { return rotation_; }
    FixedVector3 GetPosition() const { return position_.GetPosition(); }
    FixedNumber GetScale() const { return scale_; }
    const FixedVector3& GetHotPoint() const { return hotPoint_; }
    TPositionParam& GetPositionParam() { return position_; }

    // Each changes nothing when the value is equal.
    void SetPosition(const FixedVector3& position) { position_.SetPosition(position); }
    void SetRotation(const FixedMatrix3& rotation);
    void SetScale(FixedNumber scale);
    void SetHotPoint(const FixedVector3& hotPoint);

    FixedVector3 MapDirection(const FixedVector3& v) const;
    // Inline: scenes map points by the million.
    FixedVector3 MapPoint(const FixedVector3& p) const {
        using namespace TransformMath;
        return Add(GetPosition(), Scale(Turn(rotation_, Subtract(p, hotPoint_)), scale_));
    }
    void MapPointInPlace(FixedVector3& p) const { p = MapPoint(p); }
    FixedVector3 InverseMapDirection(const FixedVector3& v) const;
    FixedVector3 InverseMapPoint(const FixedVector3& q) const;
    FixedVector3 GetOriginInParent() const;
    // The columns scale * R, and the image of the origin.
    void GetLinearPart(FixedMatrix3& matrixOut, FixedVector3& originOut) const;
    // The plane through the position whose normal is the mapped z axis.
    void GetZPlane(FixedPlane& planeOut) const;

    // result := this after b (b maps first).
    void Multiply(TTransform& result, const TTransform& b) const;
    void PostMultiply(const TTransform& o);
    void PreMultiply(const TTransform& d);
    void PreMultiplyInverse(const TTransform& d);
    void ApplyDelta(const TTransform& o);
    void GetInverse(TTransform& result) const;

    void TranslateBy(const FixedVector3& v);
    // v in parent coordinates; d in local coordinates. The object stays where it is.
    void MoveHotPointBy(const FixedVector3& v);
    void MoveHotPointByLocal(const FixedVector3& d);
    void Rotate(const FixedMatrix3& m);
    // Turns the whole transform about the line through centre along axis, by the angle
    // of the sine and cosine, snapped to whole multiples of stepDegrees when that is not 0.
    // Products are overflow-tested (32000); setters done before a failure stay done.
    void RotateAboutAxis(const FixedVector3& centre, FixedNumber sinValue, FixedNumber cosValue,
                         const FixedVector3& axis, FixedNumber stepDegrees);
    void RotateFromTo(const FixedVector3& centre, const FixedVector3& from, const FixedVector3& to,
                      const FixedVector3& fallbackAxis, FixedNumber step);
    // Local -z towards the target, local x level.
    void AimAt(const FixedVector3& target);
    void RemoveRoll();
    void Orthonormalize();
    void SnapToAxes();

    // R = Rz(a) Ry(b) Rx(g), computed in double; rightHanded false negates the third row.
    void SetAngles(FixedNumber a, FixedNumber b, FixedNumber g, bool rightHanded);
    void GetAngles(FixedNumber& aOut, FixedNumber& bOut, FixedNumber& gOut,
                   bool& rightHandedOut) const;
    bool IsRightHanded() const;

    void ReadTag(uint32_t tag, RStream& stream) override;
    void WriteFields(RStream& stream) override;
    // Rows of R with the position as the fourth column, then 1.0, 1.0, 1.0 and the scale.
    void WriteMatrix16(RStream& stream, uint32_t tag) const;
    // Stores directly and clears the hot point; -36 for a short list or a scale of 0.
    void ReadMatrix16(RStream& stream);
    void WriteHotPoint(RStream& stream, uint32_t tag) const;
    void ReadHotPoint(RStream& stream);

    void DescribeParams() override;
    // A new transform with copies of the values and (mode 1) of the animation data.
    TTransform* CloneWithData(int32_t mode);
    void GetPathSamples(ElementArray& outX, ElementArray& outY, ElementArray& outZ,
                        ElementArray& outTimes, int32_t begin, int32_t end, int32_t step,
                        ElementArray& outKeyX, ElementArray& outKeyY, ElementArray& outKeyZ,
                        ElementArray& outKeyTimes) {
        position_.GetPathSamples(outX, outY, outZ, outTimes, begin, end, step, outKeyX,
                                 outKeyY, outKeyZ, outKeyTimes);
    }
    void GetKeyTimes(ElementArray& outTimes, int32_t begin, int32_t end) {
        position_.GetKeyTimes(outTimes, begin, end);
    }

private:
    // Sets each part in this order, as Assign does.
    void Store(const FixedMatrix3& rotation, const FixedVector3& position, FixedNumber scale,
               const FixedVector3& hotPoint);

    FixedMatrix3 rotation_;
    TPositionParam position_;
    FixedNumber scale_ = kFixedOne;
    FixedVector3 hotPoint_{};
};

// The host callbacks of transforms.
extern "C" void ZTXTransformInvert(const TTransform* source, TTransform* result);
extern "C" void ZTXTransformMultiply(const TTransform* a, const TTransform* b,
                                     TTransform* result);
