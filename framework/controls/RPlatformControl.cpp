/*
 * Keeps a view and its native control in step. CreateNativeControl comes first: until it has run
 * native_ is null, and the native setters return at once while the 32-bit fields still change.
 * Values travel down from SetMaximum, SetMinimum and SetValue to their native counterparts,
 * shifted right by scaleShift_. Bounds travel down through UpdateNativeBounds when the frame, the
 * port mapping or the inset changes. In the other direction, a press reaches native tracking
 * through MouseDown, which first saves the native value for later comparison.
 */
#include "framework/controls/RPlatformControl.h"

#include "foundation/failure/Failure.h"
#include "foundation/hooks/FoundationHooks.h"
#include "framework/drawers/RDrawer.h"

namespace {

constexpr uint32_t kOutlineAdorner = 0x6F75746C;  // 'outl'
constexpr int32_t kNativeLimit = 0x7FFF;

// The result fits 16 bits for values from 0 to the maximum from which the shift was worked out.
int16_t Native(int32_t value, int16_t shift) {
    return static_cast<int16_t>(value >> shift);
}

}  // namespace

// The native control is used without a test, so callers check native_ before they make a guard. A
// control already visible is left alone by both ends of the guard.
NativeControlUpdate::NativeControlUpdate(RPlatformControl* control, bool show)
    : control_(control), wasVisible_(control->GetNativeControl()->IsVisible()) {
    if (!wasVisible_ && show && control->Focus(true))
        control->GetNativeControl()->AttachToView(control->GetNativeWindow());
}

NativeControlUpdate::~NativeControlUpdate() {
    // The native control is fetched again and tested, as it may be gone by the time the guarded
    // work ends.
    if (!wasVisible_ && control_->GetNativeControl() != nullptr)
        control_->GetNativeControl()->AttachToView(nullptr);
}

RPlatformControl::RPlatformControl() {
    // RScrollBar turns this off again in its own constructor.
    SetKeyboardTarget(true);
}

RPlatformControl::~RPlatformControl() {
    delete native_;
}

void RPlatformControl::InitPlatformControl(RPlatformControl* control, RView* superview,
                                           const LongPoint& location, const LongPoint& size,
                                           int32_t horizontalDeterminer, int32_t verticalDeterminer,
                                           const RString& title, int32_t value, int32_t minimum,
                                           int32_t maximum, int32_t kind) {
    // Stays outside the try: by its contract InitControl deletes the control when it fails, and
    // catching that here would delete it twice.
    InitControl(control, superview, location, size, horizontalDeterminer, verticalDeterminer);
    CatchFrame frame;
    try {
        control->CreateNativeControl(title, value, minimum, maximum, kind);
    } catch (const FailureException& failure) {
        delete control;
        RaiseFailure(failure.code, failure.message);
    }
}

void RPlatformControl::CreateNativeControl(const RString& title, int32_t value, int32_t minimum,
                                           int32_t maximum, int32_t kind) {
    nativeKind_ = kind;
    ShortRect rect;
    GetControlExtentInWindow(&rect);
    delete native_;
    // Cleared before the factory runs, so that a failure there leaves no stale pointer for the
    // destructor to delete again.
    native_ = nullptr;
    native_ = NewNativeControl(GetNativeWindow(), rect, title, 0, 0, 0, kind, this);
    if (native_ == nullptr) RaiseFailure(kFailNullObject);
    // Text style and dimming may have been set while there was no native control, so the new one
    // is brought up to date here.
    native_->SetTextStyle(GetTextStyle());
    native_->SetEnabled(!IsDimmed());
    value_ = value;
    minimum_ = minimum;
    maximum_ = maximum;
    scaleShift_ = 0;
    // Halves the maximum until it fits: 100000 becomes 50000, then 25000, so the shift is 2 and
    // one native step stands for 4 units.
    for (int32_t shifted = maximum; shifted > kNativeLimit; shifted >>= 1) ++scaleShift_;
    SetNativeValues(Native(value, scaleShift_), Native(minimum, scaleShift_),
                    Native(maximum, scaleShift_), false);
    // Shown last, once the range and value are in place.
    native_->Show();
}

void RPlatformControl::SetMaximum(int32_t maximum, bool redraw) {
    if (maximum == maximum_) return;
    maximum_ = maximum;
    scaleShift_ = 0;
    int32_t shifted = maximum;
    while (shifted > kNativeLimit) {
        shifted >>= 1;
        ++scaleShift_;
    }
    SetNativeMaximum(static_cast<int16_t>(shifted), redraw);
}

void RPlatformControl::SetMinimum(int32_t minimum, bool redraw) {
    if (minimum == minimum_) return;
    minimum_ = minimum;
    SetNativeMinimum(Native(minimum, scaleShift_), redraw);
}

void RPlatformControl::SetValue(int32_t value, bool redraw) {
    if (value > maximum_) value = maximum_;
    // Tested after the maximum, so the minimum wins if the two are crossed: with minimum 10 and
    // maximum 5, a value of 7 ends as 10.
    if (value < minimum_) value = minimum_;
    if (value == value_) return;
    value_ = value;
    SetNativeValue(Native(value, scaleShift_), redraw);
}

void RPlatformControl::SetValues(int32_t value, int32_t minimum, int32_t maximum, bool redraw) {
    // The maximum goes first because it sets scaleShift_, which the minimum and value need; the
    // value goes last so that it is clamped to the new range.
    SetMaximum(maximum, redraw);
    SetMinimum(minimum, redraw);
    SetValue(value, redraw);
}

int16_t RPlatformControl::GetNativeValue() {
    // Without a native control this still gives the scaled value, whereas the native minimum and
    // maximum read as 0.
    return native_ != nullptr ? native_->GetValue() : Native(value_, scaleShift_);
}

int16_t RPlatformControl::GetNativeMinimum() {
    return native_ != nullptr ? native_->GetMinimum() : 0;
}

int16_t RPlatformControl::GetNativeMaximum() {
    return native_ != nullptr ? native_->GetMaximum() : 0;
}

void RPlatformControl::GetNativeText(RString* text) {
    if (native_ != nullptr)
        native_->GetTitle(text);
    else
        text->AssignBytes("", 0);
}

void RPlatformControl::SetNativeValue(int16_t value, bool redraw) {
    // Small changes can vanish in the scaling: with a shift of 2, 100 and 101 are both 25
    // natively, and nothing is sent.
    if (native_ == nullptr || native_->GetValue() == value) return;
    SetMixed(false, false);
    NativeControlUpdate update(this, redraw);
    native_->SetValue(value);
}

void RPlatformControl::SetNativeMinimum(int16_t minimum, bool redraw) {
    if (native_ == nullptr || native_->GetMinimum() == minimum) return;
    {
        // The guard ends with this block, so a hidden control is parked again before its area is
        // invalidated.
        NativeControlUpdate update(this, redraw);
        native_->SetMinimum(minimum);
    }
    if (redraw) {
        LongRect extent;
        GetExtent(&extent);
        InvalidateLocalRect(extent);
    }
}

void RPlatformControl::SetNativeMaximum(int16_t maximum, bool redraw) {
    if (native_ == nullptr || native_->GetMaximum() == maximum) return;
    {
        NativeControlUpdate update(this, redraw);
        native_->SetMaximum(maximum);
    }
    if (redraw) {
        LongRect extent;
        GetExtent(&extent);
        InvalidateLocalRect(extent);
    }
}

void RPlatformControl::SetNativeValues(int16_t value, int16_t minimum, int16_t maximum,
                                       bool redraw) {
    if (native_ == nullptr) return;
    SetMixed(false, false);
    NativeControlUpdate update(this, redraw);
    // The limits go in before the value, so that it meets the new range and not the old one.
    native_->SetMinimum(minimum);
    native_->SetMaximum(maximum);
    native_->SetValue(value);
}

void RPlatformControl::SetNativeText(const RString& text, bool redraw) {
    if (native_ == nullptr) return;
    NativeControlUpdate update(this, redraw);
    RString255 current;
    native_->GetTitle(&current);
    if (!StringsEqual(current, text)) native_->SetTitle(text);
}

void RPlatformControl::UpdateNativeBounds() {
    if (native_ == nullptr) return;
    ShortRect rect;
    GetControlExtentInWindow(&rect);
    // The position follows in every case, the size only for a control that sizes with its frame.
    native_->MoveTo(rect.left, rect.top);
    if (SizesWithFrame())
        native_->SetSize(static_cast<int16_t>(rect.right - rect.left),
                         static_cast<int16_t>(rect.bottom - rect.top));
}

void* RPlatformControl::DoEvent(int32_t number, RObject* source, void* data) {
    if (native_ != nullptr) {
        NativeControlUpdate update(this, true);
        native_->NotifyEvent(number);
    }
    // The native control has already been told of the event above; this one stops here and does
    // not reach RControl.
    if (number == kDefaultLookOnEvent) return nullptr;
    return RControl::DoEvent(number, source, data);
}

void RPlatformControl::BecomeTarget() {
    if (native_ != nullptr) {
        NativeControlUpdate update(this, true);
        native_->SetDefault(true);
    }
    RControl::BecomeTarget();
}

void RPlatformControl::ResignTarget() {
    if (native_ != nullptr) {
        NativeControlUpdate update(this, true);
        native_->SetDefault(false);
    }
    RControl::ResignTarget();
}

void RPlatformControl::Activate(bool active) {
    if (native_ != nullptr && native_->IsVisible()) native_->SetActive(active);
    RControl::Activate(active);
}

void RPlatformControl::SetFrame(const LongRect& rect, bool invalidate) {
    // The frame is read before and after, not compared with rect, so the native bounds follow what
    // the view really took.
    LongRect before;
    GetFrame(&before);
    RControl::SetFrame(rect, invalidate);
    LongRect after;
    GetFrame(&after);
    if (before.top != after.top || before.left != after.left || before.bottom != after.bottom ||
        before.right != after.right)
        UpdateNativeBounds();
}

void RPlatformControl::ComputePortMapping() {
    RControl::ComputePortMapping();
    // The native control is placed in window coordinates, so a shift of the port moves it even
    // when its own frame stays the same. The remembered offset and origin spare it needless moves.
    if (GetPortOffset() == lastPortOffset_ && GetPortOrigin() == lastPortOrigin_) return;
    lastPortOffset_ = GetPortOffset();
    lastPortOrigin_ = GetPortOrigin();
    UpdateNativeBounds();
}

bool RPlatformControl::Focus(bool erase) {
    // RControl::Focus runs first, so the port gets its text style even when a missing native
    // control makes the answer false.
    return RControl::Focus(erase) && native_ != nullptr;
}

void RPlatformControl::SetDimmed(bool dimmed, bool redraw, bool recurse) {
    // Has to come before the base call, which changes what IsDimmed answers.
    if (native_ != nullptr && dimmed != IsDimmed()) native_->SetEnabled(!dimmed);
    RControl::SetDimmed(dimmed, redraw, recurse);
}

void RPlatformControl::Draw(const LongRect&) {
    // Unlike the setters, which return quietly, drawing without a native control is a failure.
    if (native_ == nullptr) return RaiseFailure(kFailNullObject);
    NativeControlUpdate update(this, true);
    native_->Draw();
}

void RPlatformControl::MouseDown(const LongPoint& localPoint, REvent*, void*) {
    if (native_ == nullptr) return;
    // The native control lies in the window's client area, whose coordinates are the root
    // view's; a port point would miss it by the superviews' offsets.
    LongPoint inRoot = localPoint;
    LocalToRoot(&inRoot);
    ShortPoint inWindow;
    inRoot.ToShortPoint(&inWindow);
    // Saved before tracking, which can change the native value; RScrollBar compares the two to see
    // whether the bar moved.
    pressValue_ = GetNativeValue();
    NativeControlUpdate update(this, true);
    native_->TrackClick(inWindow);
}

void RPlatformControl::SetHilite(uint8_t state, bool redraw) {
    if (native_ == nullptr || state == GetHilite()) return;
    NativeControlUpdate update(this, redraw);
    native_->SetHilite(state);
    // Stored directly, because RControl::SetHilite would add its drawer and invert pixels on top
    // of the native look.
    StoreHilite(state);
}

void RPlatformControl::OffsetInset(const LongPoint& delta, bool) {
    // The base only stores the inset, without a redraw; the change shows through the new native
    // bounds.
    RControl::OffsetInset(delta, false);
    UpdateNativeBounds();
}

void RPlatformControl::SetInset(const LongRect& inset, bool) {
    RControl::SetInset(inset, false);
    UpdateNativeBounds();
}

void RPlatformControl::SetTextStyle(const UITextStyle& style) {
    RControl::SetTextStyle(style);
    if (native_ != nullptr) native_->SetTextStyle(style);
}

bool RPlatformControl::LiesInClippingView() {
    for (RView* view = GetSuperview(); view != nullptr; view = view->GetSuperview())
        if (view->ClipsToVisible()) return true;
    return false;
}

void RPlatformControl::GetControlExtentInWindow(ShortRect* rect) {
    LongRect local;
    GetControlRect(&local);
    LocalToWindowRect(local, rect);
}

bool RPlatformControl::IsApplicationTarget() {
    return GetFoundationHooks().application.getTarget() == this;
}

bool RPlatformControl::HasDefaultOutline() {
    return FindDrawer(kOutlineAdorner) != nullptr;
}

bool RPlatformControl::HasTexturedBackground() {
    auto* erase = dynamic_cast<RBackgroundDrawer*>(FindEraseDrawer());
    return erase != nullptr && erase->IsTextured();
}

void RPlatformControl::HandleOwnCommand() {
    HandleEvent(GetHitEventNumber(), this, nullptr);
}
