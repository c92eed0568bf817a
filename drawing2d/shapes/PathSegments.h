#pragma once
#include <cstddef>
#include <cstdint>

#include "drawing2d/shapes/PathPoint.h"
#include "foundation/geometry/FixedBezier.h"

class TDrawingPort;

// Where a point's selection mark goes: through the mapper when one is given, else at the
// point's mapped position.
FixedVector2 MarkPosition(const PathPoint* point, TPointMapper* mapper);
// A handle mark of the kind there (HandleMark kinds).
void DrawPointMark(TDrawingPort& port, const PathPoint* point, TPointMapper* mapper, int32_t kind);

// A segment of a path: a line, a quadratic or a cubic between two anchor points. The
// segment points to its points in the stored order start, end, then its controls; within
// a path consecutive segments share the point where they meet. The base holds those
// pointers and the operations that are the same for every kind; the kinds differ in what
// they send into a port and in their tangents.
class T2DSegment {
public:
    static constexpr int32_t kLine = 0;
    static constexpr int32_t kQuadratic = 1;
    static constexpr int32_t kCubic = 2;

    virtual ~T2DSegment() = default;
    static void* operator new(size_t size);
    static void operator delete(void* address);

    // A copy with cloned points.
    virtual T2DSegment* Clone() const;
    // Deletes and clears all its points; for segments that own their points alone.
    virtual void DeletePoints();
    virtual void EmitForward(TDrawingPort& port) const = 0;
    virtual void EmitBackward(TDrawingPort& port) const = 0;
    // The curve point at t = 0.5.
    virtual void MidPoint(FixedVector3* out) const;
    // Two new segments at t with all points new; the meeting point is made once and cloned
    // for the second half.
    virtual void SplitAt(T2DSegment** first, T2DSegment** second, FixedNumber t) const;
    virtual void StartTangent(FixedVector3* out) const;
    virtual void MiddleTangent(FixedVector3* out) const;
    virtual void EndTangent(FixedVector3* out) const;
    virtual void EmitMappedForward(TDrawingPort& port) const = 0;
    virtual void EmitMappedBackward(TDrawingPort& port) const = 0;
    // The marks of its selected controls, then the mark of its start point.
    virtual void DrawPointMarks(TDrawingPort& port, TPointMapper* mapper) const;
    // The far point (the start when backwards) and the controls through the transform and
    // the mapper at the depth, controls in travel order.
    virtual void EmitTransformed(TDrawingPort& port, const TTransform2D& transform,
                                 TPointMapper* mapper, FixedNumber depth, bool backwards) const;
    // The kind: the number of controls.
    virtual int32_t GetControlPoints(PathPoint** first, PathPoint** second) const;
    // Point by point PathPoint::Interpolate towards other's points (its own where other
    // has fewer).
    virtual T2DSegment* Blend(const T2DSegment* other, FixedNumber t) const;
    virtual void UnionMappedBounds(ShapeRect* rect) const;
    virtual void UnionPointBounds(ShapeRect* rect) const;
    virtual void ToMappedBezier(FixedBezier* out) const;
    // With collapse, a cubic whose controls equal their end points is a line.
    virtual void ToBezier(FixedBezier* out, bool collapse) const;
    virtual void Reverse();
    virtual void Length(FixedNumber* out) const;
    virtual void ApproxLength(FixedNumber* out) const;
    virtual void ParameterAtLength(FixedNumber* out, FixedNumber distance) const;
    virtual void ApproxParameterAtLength(FixedNumber* out, FixedNumber distance) const;
    // Widens by the start and the curve points at t = k/16 (a line by its two ends).
    virtual void UnionCurveBounds(ShapeRect* rect) const;
    virtual bool HasInflection() const;
    virtual bool IsStraight() const;
    virtual T2DSegment* OffsetCopy(const T2DSegment* previous, const T2DSegment* next,
                                   FixedNumber distance) const;

    int32_t Kind() const { return controlCount_; }
    PathPoint* GetStart() const { return points_[0]; }
    PathPoint* GetEnd() const { return points_[1]; }
    // Control i, from 1.
    PathPoint* GetControl(int32_t i) const {
        return i >= 1 && i <= controlCount_ ? points_[1 + i] : nullptr;
    }
    void SetStart(PathPoint* point) { points_[0] = point; }
    void SetEnd(PathPoint* point) { points_[1] = point; }
    void SetControl(int32_t i, PathPoint* point) { points_[1 + i] = point; }
    int32_t PointCount() const { return 2 + controlCount_; }
    // Point i of the stored order (start, end, controls), from 0.
    PathPoint* StoredPoint(int32_t i) const { return points_[i]; }

protected:
    T2DSegment(int32_t controlCount, PathPoint* start, PathPoint* end, PathPoint* control1,
               PathPoint* control2);
    // A segment of the same kind over the given points in stored order.
    virtual T2DSegment* MakeLike(PathPoint* const points[4]) const = 0;
    // Point i of the curve order (start, controls, end), from 0.
    PathPoint* CurvePoint(int32_t i) const;
    void ToBezierFrom(FixedBezier* out, bool mapped) const;

    PathPoint* points_[4];
    int32_t controlCount_;
};

class T2DLineSegment : public T2DSegment {
public:
    T2DLineSegment(PathPoint* start, PathPoint* end);

    void EmitForward(TDrawingPort& port) const override;
    void EmitBackward(TDrawingPort& port) const override;
    void EmitMappedForward(TDrawingPort& port) const override;
    void EmitMappedBackward(TDrawingPort& port) const override;

protected:
    T2DSegment* MakeLike(PathPoint* const points[4]) const override;
};

class T2DQuadSegment : public T2DSegment {
public:
    T2DQuadSegment(PathPoint* start, PathPoint* end, PathPoint* control);

    void EmitForward(TDrawingPort& port) const override;
    void EmitBackward(TDrawingPort& port) const override;
    void StartTangent(FixedVector3* out) const override;
    void EndTangent(FixedVector3* out) const override;
    void EmitMappedForward(TDrawingPort& port) const override;
    void EmitMappedBackward(TDrawingPort& port) const override;

protected:
    T2DSegment* MakeLike(PathPoint* const points[4]) const override;
};

class T2DCubicSegment : public T2DSegment {
public:
    T2DCubicSegment(PathPoint* start, PathPoint* end, PathPoint* control1, PathPoint* control2);

    void EmitForward(TDrawingPort& port) const override;
    void EmitBackward(TDrawingPort& port) const override;
    void StartTangent(FixedVector3* out) const override;
    void MiddleTangent(FixedVector3* out) const override;
    void EndTangent(FixedVector3* out) const override;
    void EmitMappedForward(TDrawingPort& port) const override;
    void EmitMappedBackward(TDrawingPort& port) const override;

protected:
    T2DSegment* MakeLike(PathPoint* const points[4]) const override;
};
