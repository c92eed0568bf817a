#pragma once
#include <cstdint>
#include <vector>

#include "drawing2d/ports/TDrawingPort.h"
#include "foundation/containers/PointerList.h"

// Keeps the group and path calls it receives as a display list, with the bounds of every
// point seen (through the transforms of the recorded groups), and sends them again into
// any port. The commands keep their points as they came. Feedback, text, layer and
// definition calls are not recorded.
class TRecordingPort : public TDrawingPort {
public:
    TRecordingPort();
    ~TRecordingPort() override;
    TRecordingPort(const TRecordingPort&) = delete;
    TRecordingPort& operator=(const TRecordingPort&) = delete;

    void BeginGroup(const TShapeAttributes& attributes) override;
    void BeginPath(const FixedVector2& start, const TPaintStyle& style) override;
    void LineTo(const FixedVector2& end) override;
    void QuadraticTo(const FixedVector2& control, const FixedVector2& end) override;
    void CubicTo(const FixedVector2& control1, const FixedVector2& control2,
                 const FixedVector2& end) override;
    void EndPath() override;
    void EndGroup() override;

    // Nothing is open: every group and path recorded has ended.
    bool IsComplete() const { return openDepth_ <= 0; }
    // Inverted (+32767.0 minimum, -32767.0 maximum) until a point is recorded.
    FixedVector2 GetBoundsMin() const { return boundsMin_; }
    FixedVector2 GetBoundsMax() const { return boundsMax_; }

    void Replay(TDrawingPort& port) const;
    // The replay inside a plain group (type 3) that carries the transform.
    void ReplayTransformed(TDrawingPort& port, const TTransform2D& transform) const;

private:
    class Command;
    class GroupStart;
    class PathStart;
    class Segment;
    class End;

    void Append(Command* command);
    void Include(const FixedVector2& point);

    PointerList commands_;
    int32_t openDepth_ = 0;
    FixedVector2 boundsMin_{kFixedMax, kFixedMax};
    FixedVector2 boundsMax_{kFixedMin, kFixedMin};
    TTransform2D current_;
    std::vector<TTransform2D> transforms_;
};
