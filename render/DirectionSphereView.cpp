/*
 * Shows a direction as a small cap on a disc and turns mouse positions back into directions.
 * FinishCreate must run before drawing or tracking, since it sizes the ball and builds the cap's
 * ring. GetCapOutline turns that ring towards a direction, and DirectionAt goes the other way
 * through TrackballVector. MouseDown posts a tracker that previews caps without touching the
 * view's direction, then commits through SetDirectionAndNotify, which undo and the radios use too.
 * View and tracker point at each other, and each clears the other's pointer when it goes.
 */
#include "render/DirectionSphereView.h"

#include <algorithm>

#include "foundation/geometry/Integer64.h"
#include "foundation/utilities/UISettings.h"
#include "framework/dialogitems/RGroupView.h"
#include "platform/ports/RGDPort.h"
#include "scene/transform/Transform.h"

namespace {

constexpr uint16_t kWhite = 0xFFFF;
// The face colour: the user interface's first colour.
constexpr int kFaceColorIndex = 0;

FixedNumber FixedOf(double value) {
    FixedNumber out;
    FixedFromDouble(&out, &value);
    return out;
}

// Whole pixels to 16.16, so 50 becomes raw 50 * 65536 = 3276800; values outside the signed 16-bit
// range wrap.
FixedNumber FixedOfInteger(int32_t value) {
    return WrapShiftLeft(value, 16);
}

FixedVector3 Vector(FixedNumber x, FixedNumber y, FixedNumber z) {
    FixedVector3 v;
    v.Set(x, y, z);
    return v;
}

RGroupView* GroupOf(RView* view) {
    return dynamic_cast<RGroupView*>(view->FindSubview(TDirectionSphereView::kGroupIdentifier));
}

// A source that is no view gives 0, which matches neither radio, so DoEvent passes such events
// straight on.
uint32_t IdentifierOf(RObject* source) {
    auto* view = dynamic_cast<RView*>(source);
    return view != nullptr ? view->GetViewIdentifier() : 0;
}

}  // namespace

FixedVector3 TrackballVector(const FixedVector2& point, const FixedVector2& centre,
                             FixedNumber radius) {
    const FixedNumber dx = WrapSubtract(point.x, centre.x);
    const FixedNumber dy = WrapSubtract(point.y, centre.y);
    // Each square is below 2^62, so the exact sum fits unsigned 64 bits.
    const uint64_t offset =
        static_cast<uint64_t>(int64_t{dx} * dx) + static_cast<uint64_t>(int64_t{dy} * dy);
    const uint64_t ball = static_cast<uint64_t>(int64_t{radius} * radius);
    FixedNumber z;
    // Beyond the rim the unsigned difference would wrap, so the root is taken only inside it. The
    // difference carries 32 fraction bits, so its root carries 16 and is a FixedNumber as it
    // stands. Radius 5 and offset (3, 0) give height 4 and the result (0.6, 0, 0.8).
    if (offset <= ball) {
        const Integer64 height = Integer64::FromInt64(static_cast<int64_t>(ball - offset));
        Integer64SquareRoot(&z, &height);
    }
    const FixedVector3 v = Vector(dx, dy, z);
    FixedNumber length;
    FixedVector3 unit;
    v.Normalized(&length, &unit);
    return unit;
}

TDirectionSphereView::TDirectionSphereView() = default;

TDirectionSphereView::~TDirectionSphereView() {
    if (tracker_ != nullptr) tracker_->ForgetView();
}

void TDirectionSphereView::FinishCreate(RDocument* document) {
    RView::FinishCreate(document);
    // The group's height comes off, and the smaller side gives the radius: a view 100 wide and 120
    // high with a group 20 high has sphereRadius_ 50.
    int32_t usable = GetSize().v;
    if (RView* group = FindSubview(kGroupIdentifier)) usable -= group->GetSize().v;
    usableHeight_ = static_cast<int16_t>(usable);
    sphereRadius_ = static_cast<int16_t>(std::min<int32_t>(usableHeight_, GetSize().h) / 2);

    // The ball's radius is sphereRadius_ / sqrt(2), about 35.36 for 50, while sphereRadius_ stays
    // the local coordinate of the centre.
    const FixedNumber two = FixedOf(2.0);
    FixedNumber root;
    FixedSquareRoot(&root, &two);
    const FixedNumber r = FixedOfInteger(sphereRadius_);
    FixedDivide(&trackballRadius_, &r, &root);
    // The ring's radius is a fifth of the ball's; asin(1/5) is the cap's 11.5 degrees.
    const FixedNumber five = FixedOf(5.0);
    FixedNumber m;
    FixedDivide(&m, &trackballRadius_, &five);
    const FixedNumber twelve = FixedOf(12.0);
    FixedNumber step;
    FixedDivide(&step, &kFixedTwoPi, &twelve);

    // A ring of 12 points about 11.5 degrees around +z, on the ball's surface.
    for (int32_t i = 0; i < kCapPointCount - 1; ++i) {
        FixedNumber sinValue, cosValue;
        FixedSinCos(
            static_cast<int32_t>(static_cast<uint32_t>(step.raw) * static_cast<uint32_t>(i)),
            &sinValue, &cosValue);
        FixedVector2 point;
        point.Set(FixedProduct(m, cosValue), FixedProduct(m, sinValue));
        // Lifting the flat ring point onto the ball gives it a z of about 0.98 of the radius; the
        // unit vector is then scaled back to the ball's size.
        const FixedVector3 unit = TrackballVector(point, FixedVector2{}, trackballRadius_);
        unit.Scaled(&capPoints_[i], &trackballRadius_);
    }
    capPoints_[kCapPointCount - 1] = capPoints_[0];
}

void TDirectionSphereView::GetCapOutline(const FixedVector3& direction,
                                         ShortPoint (&points)[kCapPointCount]) const {
    // The ring was built around capAxis_, so the rotation that takes this axis to the target
    // carries the whole cap with it.
    const FixedVector3 target = Vector(WrapNegate(direction.x), direction.z, direction.y);
    TTransform turn;
    turn.RotateFromTo(trackballCentre_, capAxis_, target, upVector_, kFixedZero);
    for (int32_t i = 0; i < kCapPointCount; ++i) {
        const FixedVector3 p = turn.MapPoint(capPoints_[i]);
        // The shift rounds down, so an offset of -0.5 becomes -1.
        points[i] = {static_cast<int16_t>(sphereRadius_ + (p.x.raw >> 16)),
                     static_cast<int16_t>(sphereRadius_ - (p.y.raw >> 16))};
    }
}

// Undoes the mapping of GetCapOutline. With sphereRadius_ 50, the point h 50, v 25 has offset (0,
// -25) and height 25, so the front gives about (0, 0.71, 0.71) and the back (0, -0.71, 0.71).
// Points off the disc have height 0 and so give y 0. On false, direction is left unwritten.
bool TDirectionSphereView::DirectionAt(const LongPoint& localPoint, FixedVector3* direction) const {
    if (localPoint.h == sphereRadius_ && localPoint.v == sphereRadius_) return false;
    FixedVector2 point, centre;
    point.Set(FixedOfInteger(localPoint.h), FixedOfInteger(localPoint.v));
    centre.Set(FixedOfInteger(sphereRadius_), FixedOfInteger(sphereRadius_));
    const FixedVector3 u = TrackballVector(point, centre, trackballRadius_);
    const FixedNumber out = ShowsBack() ? FixedNumber{WrapNegate(u.z)} : u.z;
    *direction = Vector(WrapNegate(u.x), out, WrapNegate(u.y));
    return true;
}

void TDirectionSphereView::Draw(const LongRect&) {
    DrawSphere();
}

void TDirectionSphereView::DrawSphere() {
    RGDPort* port = GetPort();
    if (port == nullptr) return;
    const RGB16 face = GetUISettings().colors[kFaceColorIndex];
    // Stopping at usableHeight_ keeps the fill off the strip reserved for the radios.
    ShortRect area;
    LocalToWindowRect({0, 0, usableHeight_, GetSize().h}, &area);
    port->FillRectWithColor(area, face.red, face.green, face.blue);

    // The disc fills the square of the trackball's diameter.
    const int32_t half = trackballRadius_.raw >> 16;
    ShortRect disc;
    LocalToWindowRect(
        {sphereRadius_ - half, sphereRadius_ - half, sphereRadius_ + half, sphereRadius_ + half},
        &disc);
    port->FillOvalWithColor(disc, kWhite, kWhite, kWhite);
    port->ResetPen();
    port->FrameOval(disc);

    ShortPoint cap[kCapPointCount];
    GetCapOutline(direction_, cap);
    DrawCap(cap, RGDPort::kPenCopy);
}

void TDirectionSphereView::DrawCap(const ShortPoint (&points)[kCapPointCount], int32_t penMode) {
    RGDPort* port = GetPort();
    if (port == nullptr) return;
    PolygonBuffer polygon;
    polygon.Init(kCapPointCount);
    for (int32_t i = 0; i < kCapPointCount; ++i) {
        ShortPoint at;
        LocalToWindowPoint({points[i].v, points[i].h}, &at);
        if (i == 0)
            polygon.Start(at.h, at.v);
        else
            polygon.AddPoint(at.h, at.v);
    }
    // In front the cap is as white as the disc and only its frame shows; on the back the face
    // colour sets it apart.
    const RGB16 fill =
        ShowsBack() ? GetUISettings().colors[kFaceColorIndex] : RGB16{kWhite, kWhite, kWhite};
    port->FillPolygonWithColor(polygon, fill.red, fill.green, fill.blue);
    port->ResetPen();
    // The mode reaches the frame alone, as the fill is already done. The reset afterwards keeps an
    // inverting pen out of later drawing.
    port->SetPen(penMode, RGDPort::kPenSolid, 1, 0, 0, 0);
    port->FramePolygon(polygon);
    port->ResetPen();
}

void TDirectionSphereView::SetDirection(const FixedVector3& direction, bool fromParameter) {
    if (fromParameter && direction.y.raw < 0) {
        // The flag changes before the radio, so that if the selection leads back to DoEvent, the
        // two already agree and y is not negated.
        backHemisphere_ = 1;
        if (RGroupView* group = GroupOf(this)) group->SelectRadioByID(kBackIdentifier);
    }
    direction_ = direction;
    if (Focus(true)) Redraw();
}

void TDirectionSphereView::SetDirectionAndNotify(const FixedVector3& direction) {
    SetDirection(direction, false);
    DoEvent(kDirectionChangedEvent, this, nullptr);
}

void* TDirectionSphereView::DoEvent(int32_t number, RObject* source, void* data) {
    const uint32_t identifier = IdentifierOf(source);
    RGroupView* group =
        identifier == kFrontIdentifier || identifier == kBackIdentifier ? GroupOf(this) : nullptr;
    if (group != nullptr) {
        const uint32_t chosen = group->GetSelectedID();
        if ((ShowsBack() && chosen == kFrontIdentifier) ||
            (!ShowsBack() && chosen == kBackIdentifier)) {
            // The flag flips first because the notification enters DoEvent again. Negating y alone
            // leaves the cap at the same place on the disc: (0, 0.71, 0.71) becomes (0, -0.71,
            // 0.71).
            backHemisphere_ = ShowsBack() ? 0 : 1;
            SetDirectionAndNotify(Vector(direction_.x, WrapNegate(direction_.y), direction_.z));
        }
    }
    return RView::DoEvent(number, source, data);
}

void TDirectionSphereView::MouseDown(const LongPoint& localPoint, REvent*, void*) {
    PostCommand(new TDirectionSphereTracker(this, localPoint));
}

TDirectionSphereTracker::TDirectionSphereTracker(TDirectionSphereView* view, const LongPoint& point)
    : RMouseAction(0, view->GetCommandContext(), true, false, nullptr, view, nullptr, point),
      tracked_(view->GetDirection()),
      sphere_(view) {
    // The view knows one tracker at a time. An earlier one loses its view here, so its DoIt and
    // UndoIt do nothing from now on.
    if (view->tracker_ != nullptr) view->tracker_->ForgetView();
    view->tracker_ = this;
}

TDirectionSphereTracker::~TDirectionSphereTracker() {
    if (sphere_ != nullptr && sphere_->tracker_ == this) sphere_->tracker_ = nullptr;
}

void TDirectionSphereTracker::DrawFeedback(int32_t, const LongPoint&, const LongPoint&,
                                           const LongPoint& current, bool moved, bool on) {
    // Only a new point draws: the sphere goes under each new cap, so a resting mouse needs
    // nothing drawn.
    if (!on || !moved || sphere_ == nullptr) return;
    FixedVector3 direction;
    if (!sphere_->DirectionAt(current, &direction)) return;
    // Stored before the focus test, so the release commits this point even if it could not be
    // drawn. The view's direction_ stays unchanged during the drag, so DrawSphere still paints the
    // starting cap.
    tracked_ = direction;
    if (!sphere_->Focus(true)) return;
    // The sphere again first, so that the cap of the previous point goes.
    if (hasCap_) sphere_->DrawSphere();
    sphere_->GetCapOutline(tracked_, cap_);
    hasCap_ = true;
    sphere_->DrawCap(cap_, RGDPort::kPenInverting);
}

void TDirectionSphereTracker::DoIt() {
    if (sphere_ == nullptr) return;
    // Read before the next call overwrites it; RedoIt comes through here too and takes it afresh.
    remembered_ = sphere_->GetDirection();
    sphere_->SetDirectionAndNotify(tracked_);
}

void TDirectionSphereTracker::UndoIt() {
    if (sphere_ != nullptr) sphere_->SetDirectionAndNotify(remembered_);
}
