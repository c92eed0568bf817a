/*
 * Stores a stream of path and group calls as a list of command objects and can send it, in the
 * same order, into another port. Each start, segment and end call appends one command and, where
 * it carries points, widens a bounding box. openDepth_ counts the starts still waiting for their
 * end. Replaying leaves the list untouched, so one recording can be sent many times, as a repeated
 * pattern tile needs.
 */
#include "drawing2d/ports/TRecordingPort.h"

#include "foundation/memory/PooledObject.h"

// One recorded call; it sends itself again into a port.
class TRecordingPort::Command : public PooledObject {
public:
    // The recorder deletes commands through this base type, so the destructor must be virtual for
    // the copied styles and attributes to be released.
    virtual ~Command() = default;
    virtual void Replay(TDrawingPort& port) const = 0;
};

class TRecordingPort::GroupStart : public Command {
public:
    // The attributes are copied because the replay may come after the caller's object is gone.
    explicit GroupStart(const TShapeAttributes& attributes) { attributes_.CopyFrom(&attributes); }
    void Replay(TDrawingPort& port) const override { port.BeginGroup(attributes_); }

private:
    TShapeAttributes attributes_;
};

class TRecordingPort::PathStart : public Command {
public:
    PathStart(const FixedVector2& start, const TPaintStyle& style) : start_(start), style_(style) {}
    void Replay(TDrawingPort& port) const override { port.BeginPath(start_, style_); }

private:
    FixedVector2 start_;
    TPaintStyle style_;
};

// A line, quadratic or cubic: one, two or three points, the end last.
class TRecordingPort::Segment : public Command {
public:
    // The count must be 1 to 3, since points_ has room for three; Replay picks the call from it
    // alone.
    Segment(int32_t count, const FixedVector2* points) : count_(count) {
        for (int32_t i = 0; i < count; ++i) points_[i] = points[i];
    }
    void Replay(TDrawingPort& port) const override {
        if (count_ == 1) return port.LineTo(points_[0]);
        if (count_ == 2) return port.QuadraticTo(points_[0], points_[1]);
        port.CubicTo(points_[0], points_[1], points_[2]);
    }

private:
    int32_t count_;
    FixedVector2 points_[3];
};

class TRecordingPort::End : public Command {
public:
    explicit End(bool group) : group_(group) {}
    void Replay(TDrawingPort& port) const override {
        if (group_) return port.EndGroup();
        port.EndPath();
    }

private:
    bool group_;
};

TRecordingPort::TRecordingPort() = default;

// The recorder owns its commands. Each is taken off the list before it is deleted, and a null from
// PopLast ends the loop.
TRecordingPort::~TRecordingPort() {
    while (auto* command = static_cast<Command*>(commands_.PopLast())) delete command;
}

void TRecordingPort::Append(Command* command) {
    commands_.Append(command);
}

void TRecordingPort::Include(const FixedVector2& point) {
    // Points arrive in the coordinates of the innermost open group, so they are carried out to
    // those of the recording before they are compared.
    const FixedVector2 p = ApplyTransform2D(&current_, &point);
    if (p.x < boundsMin_.x) boundsMin_.x = p.x;
    if (p.y < boundsMin_.y) boundsMin_.y = p.y;
    if (p.x > boundsMax_.x) boundsMax_.x = p.x;
    if (p.y > boundsMax_.y) boundsMax_.y = p.y;
}

void TRecordingPort::BeginGroup(const TShapeAttributes& attributes) {
    // The command keeps the group's own transform, not the composed one: the port that receives
    // the replay composes the nesting itself. current_ serves the bounding box alone.
    Append(new GroupStart(attributes));
    ++openDepth_;
    transforms_.push_back(current_);
    TTransform2D composed;
    ComposeTransforms2D(&composed, &current_, &attributes.transform);
    current_.CopyFrom(&composed);
}

void TRecordingPort::BeginPath(const FixedVector2& start, const TPaintStyle& style) {
    Append(new PathStart(start, style));
    ++openDepth_;
    Include(start);
}

void TRecordingPort::LineTo(const FixedVector2& end) {
    Append(new Segment(1, &end));
    Include(end);
}

void TRecordingPort::QuadraticTo(const FixedVector2& control, const FixedVector2& end) {
    const FixedVector2 points[] = {control, end};
    Append(new Segment(2, points));
    // Control points count toward the box, which therefore covers the curve but may be larger.
    // From (0, 0) by control (10, 20) to (20, 0) the curve rises only to 10, yet the box reaches
    // 20.
    for (const FixedVector2& p : points) Include(p);
}

void TRecordingPort::CubicTo(const FixedVector2& control1, const FixedVector2& control2,
                             const FixedVector2& end) {
    const FixedVector2 points[] = {control1, control2, end};
    Append(new Segment(3, points));
    for (const FixedVector2& p : points) Include(p);
}

void TRecordingPort::EndPath() {
    Append(new End(false));
    --openDepth_;
}

void TRecordingPort::EndGroup() {
    Append(new End(true));
    --openDepth_;
    // The end is recorded and counted even when there is no saved transform to return to.
    if (transforms_.empty()) return;
    current_.CopyFrom(&transforms_.back());
    transforms_.pop_back();
}

void TRecordingPort::Replay(TDrawingPort& port) const {
    // List positions run from 1 up to and including Count().
    for (int32_t i = 1; i <= commands_.Count(); ++i)
        static_cast<const Command*>(commands_.At(i))->Replay(port);
}

void TRecordingPort::ReplayTransformed(TDrawingPort& port, const TTransform2D& transform) const {
    TShapeAttributes attributes;
    attributes.transform.CopyFrom(&transform);
    attributes.type = 3;
    // One enclosing group carries the transform for the whole recording, so the stored commands
    // need no change and the port's earlier state returns at EndGroup.
    port.BeginGroup(attributes);
    Replay(port);
    port.EndGroup();
}
