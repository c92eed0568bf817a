/*
 * Records a path or group whose gradient or pattern paint the receiver cannot handle, then sends
 * it back through the port's own operations as a clipping group with a fill. BeginGroup and
 * BeginPath may start a recording, the segment calls feed it, and the matching EndPath or EndGroup
 * sets off the expansion. Pattern tiles are collected in the same recording_, and openPattern_
 * tells the two uses apart. Definitions are looked up when the element ends, so they must be
 * complete by then.
 */
#include "drawing2d/ports/TPaintExpandingPort.h"

#include "drawing2d/ports/TransformInverse.h"
#include "foundation/failure/Failure.h"

TPaintExpandingPort::TPaintExpandingPort() = default;
TPaintExpandingPort::~TPaintExpandingPort() = default;

int32_t TPaintExpandingPort::CountBands(int32_t stops) {
    // 3 stops give 48 bands. 2047 stops give 32752, but 2048 would give 32768, one over the limit,
    // and are cut to 32767. The 64-bit product keeps a huge stop count from overflowing before the
    // comparison.
    const int64_t bands = int64_t{16} * stops;
    return bands > kMostBands ? kMostBands : static_cast<int32_t>(bands);
}

// A non-empty name is what marks a style as using a gradient or pattern. One unsupported kind is
// enough to need expansion, even if the receiver supports the other.
bool TPaintExpandingPort::NeedsExpansion(const TPaintStyle& style) {
    const bool gradient =
        style.gradient.name.GetByteLength() > 0 && !SupportsPaintKind(kGradientFills);
    const bool pattern =
        style.pattern.name.GetByteLength() > 0 && !SupportsPaintKind(kPatternFills);
    return gradient || pattern;
}

void TPaintExpandingPort::StartRecording(const TPaintStyle& style) {
    // Elements inside an expansion being recorded are part of it.
    if (expansionStyle_.gradient.name.GetByteLength() > 0 ||
        expansionStyle_.pattern.name.GetByteLength() > 0)
        return;
    if (!NeedsExpansion(style)) return;
    // A pattern tile cannot hold expanded paint.
    if (recording_ != nullptr) return RaiseFailure(kFailGeneral);
    // The style is copied because it is needed again when the element ends, long after the
    // caller's reference may have gone. While it is set, it also marks an expansion as under way.
    expansionStyle_ = style;
    recording_ = std::make_unique<TRecordingPort>();
}

void TPaintExpandingPort::BeginGroup(const TShapeAttributes& attributes) {
    // Recording has to start before the next line, so that the group's own start becomes the first
    // recorded command and its end can complete the recording.
    StartRecording(attributes.style);
    if (recording_ != nullptr) recording_->BeginGroup(attributes);
    styleStack_.push_back(currentStyle_);
    currentStyle_ = attributes.style;
    transformStack_.push_back(currentTransform_);
    TTransform2D composed;
    // The group's transform goes inside the one already in force, so currentTransform_ leads from
    // the group's coordinates out to the drawing's.
    ComposeTransforms2D(&composed, &currentTransform_, &attributes.transform);
    currentTransform_.CopyFrom(&composed);
}

void TPaintExpandingPort::BeginPath(const FixedVector2& start, const TPaintStyle& style) {
    // Paths and groups share this stack, which works because they nest: each end restores what its
    // own start saved. A path has no transform to save.
    styleStack_.push_back(currentStyle_);
    currentStyle_ = style;
    StartRecording(style);
    if (recording_ != nullptr) recording_->BeginPath(start, style);
}

void TPaintExpandingPort::LineTo(const FixedVector2& end) {
    if (recording_ != nullptr) recording_->LineTo(end);
}

void TPaintExpandingPort::QuadraticTo(const FixedVector2& control, const FixedVector2& end) {
    if (recording_ != nullptr) recording_->QuadraticTo(control, end);
}

void TPaintExpandingPort::CubicTo(const FixedVector2& control1, const FixedVector2& control2,
                                  const FixedVector2& end) {
    if (recording_ != nullptr) recording_->CubicTo(control1, control2, end);
}

void TPaintExpandingPort::EndPath() {
    // The outer style comes back before the expansion starts, so the clipping group is sent in the
    // state that surrounded the path. An end without a start finds the stack empty and changes
    // nothing here.
    if (!styleStack_.empty()) {
        currentStyle_ = styleStack_.back();
        styleStack_.pop_back();
    }
    if (recording_ == nullptr) return;
    recording_->EndPath();
    ExpandWhenComplete();
}

void TPaintExpandingPort::EndGroup() {
    if (!styleStack_.empty()) {
        currentStyle_ = styleStack_.back();
        styleStack_.pop_back();
    }
    // Restoring the transform first matters to the expansion below: the recorded bounds already
    // include the group's own transform, so they must be read in the coordinates outside it.
    if (!transformStack_.empty()) {
        currentTransform_.CopyFrom(&transformStack_.back());
        transformStack_.pop_back();
    }
    if (recording_ == nullptr) return;
    recording_->EndGroup();
    ExpandWhenComplete();
}

void TPaintExpandingPort::BeginGradient(const TGradient& gradient) {
    if (openGradient_ != nullptr) return RaiseFailure(kFailGeneral);
    openGradient_ = std::make_unique<GradientDefinition>();
    openGradient_->gradient = gradient;
}

void TPaintExpandingPort::AddGradientStop(const TGradientStop& stop) {
    if (openGradient_ == nullptr) return RaiseFailure(kFailGeneral);
    openGradient_->stops.push_back(stop);
}

void TPaintExpandingPort::EndGradient() {
    if (openGradient_ == nullptr) return RaiseFailure(kFailGeneral);
    // The move leaves openGradient_ null, which is what lets the next BeginGradient through.
    gradients_.push_back(std::move(openGradient_));
}

void TPaintExpandingPort::BeginPattern(const TPattern& pattern) {
    // An element being recorded already occupies recording_, so a definition cannot open inside
    // it, nor inside another pattern.
    if (openPattern_ != nullptr || recording_ != nullptr) return RaiseFailure(kFailGeneral);
    openPattern_ = std::make_unique<PatternDefinition>();
    openPattern_->pattern = pattern;
    recording_ = std::make_unique<TRecordingPort>();
}

void TPaintExpandingPort::EndPattern() {
    if (openPattern_ == nullptr || recording_ == nullptr) return RaiseFailure(kFailGeneral);
    // Handing the tile over empties recording_, so later calls count as ordinary drawing again.
    openPattern_->tile = std::move(recording_);
    patterns_.push_back(std::move(openPattern_));
}

void TPaintExpandingPort::ExpandWhenComplete() {
    // Paths and groups inside an open tile arrive here too when they end; they must stay in the
    // recording until EndPattern collects it.
    if (openPattern_ != nullptr || !recording_->IsComplete()) return;
    const std::unique_ptr<TRecordingPort> recording = std::move(recording_);
    // Whatever ends the expansion, the next element starts from the default style.
    struct StyleReset {
        TPaintStyle& style;
        ~StyleReset() { style = TPaintStyle(); }
    } reset{expansionStyle_};
    // The definition is found before anything is sent, so that a failure leaves no group open.
    GradientDefinition gradient;
    const PatternDefinition* pattern = nullptr;
    const bool expandsGradient =
        expansionStyle_.gradient.name.GetByteLength() > 0 && !SupportsPaintKind(kGradientFills);
    // If a style names both a gradient that needs expansion and a pattern, the gradient wins and
    // the pattern is not looked up.
    if (expandsGradient ? !ResolveGradient(gradient) : (pattern = ResolvePattern()) == nullptr)
        return;
    TShapeAttributes clip;
    clip.type = TShapeAttributes::kClippingGroup;
    // recording_ is empty by now, so subclasses see the calls from here on as ordinary painting.
    // expansionStyle_ is still set, so the replayed element, which carries the same paint, meets
    // the early return in StartRecording instead of being recorded again without end.
    BeginGroup(clip);
    recording->Replay(*this);
    if (expandsGradient)
        FillGradient(gradient, recording->GetBoundsMin(), recording->GetBoundsMax());
    else
        FillPattern(*pattern, recording->GetBoundsMin(), recording->GetBoundsMax());
    EndGroup();
}

bool TPaintExpandingPort::ResolveGradient(GradientDefinition& definition) {
    if (gradients_.empty()) return RaiseFailure(kFailGeneral), false;
    const TGradient& reference = expansionStyle_.gradient;
    // Searching from the back lets the latest definition of a name win over earlier ones. A name
    // that matches nothing leaves the stops empty, which fails below when the type is 1 or 2.
    for (auto it = gradients_.rbegin(); it != gradients_.rend(); ++it) {
        if (!StringsEqual((*it)->gradient.name, reference.name)) continue;
        definition.gradient = (*it)->gradient;
        definition.stops = (*it)->stops;
        break;
    }
    TGradient& gradient = definition.gradient;
    // The definition's own type has priority; the reference's type only fills in for 0. The
    // geometry that follows comes from the reference in any case, so one definition can serve
    // differently placed fills.
    if (gradient.type == 0) gradient.type = reference.type;
    gradient.originH = reference.originH;
    gradient.originV = reference.originV;
    gradient.angle = reference.angle;
    gradient.length = reference.length;
    gradient.transform.CopyFrom(&reference.transform);
    const bool painted = gradient.type == 1 || gradient.type == 2;
    if (painted && definition.stops.empty()) return RaiseFailure(kFailGeneral), false;
    return true;
}

const TPaintExpandingPort::PatternDefinition* TPaintExpandingPort::ResolvePattern() {
    const TPattern& reference = expansionStyle_.pattern;
    for (auto it = patterns_.rbegin(); it != patterns_.rend(); ++it)
        if (StringsEqual((*it)->pattern.name, reference.name)) return it->get();
    RaiseFailure(kFailGeneral);
    return nullptr;
}

void TPaintExpandingPort::FillPattern(const PatternDefinition& definition,
                                      const FixedVector2& minimum, const FixedVector2& maximum) {
    const TTransform2D& reference = expansionStyle_.pattern.transform;
    TTransform2D inverseCurrent;
    TTransform2D inverseReference;
    // Without both inverses the area cannot be mapped to tiles, so nothing is filled; the caller
    // still closes the clipping group.
    if (!InvertTransform2D(currentTransform_, &inverseCurrent) ||
        !InvertTransform2D(reference, &inverseReference))
        return;
    TTransform2D transform;
    // The reference places tiles in the drawing's coordinates, regardless of group transforms, so
    // the current transform is undone here. If the group shifts by 10 and the reference by 3,
    // local 0 is drawing 10 and tile position 7; this transform takes 7 back to local 0.
    ComposeTransforms2D(&transform, &inverseCurrent, &reference);
    TTransform2D toTiles;
    ComposeTransforms2D(&toTiles, &inverseReference, &currentTransform_);
    FillTiles(definition, transform, ApplyTransform2D(&toTiles, &minimum),
              ApplyTransform2D(&toTiles, &maximum), inverseReference);
}
