/*
 * Supplies the base behaviour of native windows: operations without a platform version raise a
 * failure, and a window can change between its floating and its document form. The change does not
 * convert the window. SwitchFloatingMode gathers its description, closes it, has the owner replace
 * the native window and opens the new one.
 */
#include "platform/windows/RNativeWindow.h"

#include "foundation/failure/Failure.h"
#include "platform/ports/RGDPort.h"
#include "platform/windows/RWinNativeWindow.h"

namespace {

// Being marked as not returning, it also serves functions with a result, such as IsVisible, which
// need no return statement after it.
[[noreturn]] void FailAbstractCall() {
    RaiseFailure(kFailNotImplemented, 0);
    throw FailureException(kFailNotImplemented, 0);  // a raise without any frame returns
}

}  // namespace

RNativeWindow::~RNativeWindow() {
    // A derived class that deletes the port itself must set port_ to null, as RWinNativeWindow
    // does.
    delete port_;
}

void RNativeWindow::ScrollRect(const ShortRect&, int16_t, int16_t) {
    FailAbstractCall();
}
void RNativeWindow::ValidateRect(const ShortRect&) {
    FailAbstractCall();
}
void RNativeWindow::SetVisible(bool, bool) {
    FailAbstractCall();
}
void RNativeWindow::GetContentRect(ShortRect*) {
    FailAbstractCall();
}
void RNativeWindow::SetBounds(const ShortRect&, bool) {
    FailAbstractCall();
}
void RNativeWindow::SetTitle(const RString&) {
    FailAbstractCall();
}
void RNativeWindow::GetTitle(RString*) {
    FailAbstractCall();
}
bool RNativeWindow::IsVisible() {
    FailAbstractCall();
}
void RNativeWindow::Select() {
    FailAbstractCall();
}
void RNativeWindow::ExcludeRect(const ShortRect&) {
    FailAbstractCall();
}
void RNativeWindow::SetClipRect(const ShortRect&) {
    FailAbstractCall();
}
void RNativeWindow::BeginUpdate(ShortRect*) {
    FailAbstractCall();
}
void RNativeWindow::EndUpdate() {
    FailAbstractCall();
}
void RNativeWindow::GlobalToLocal(ShortPoint*) {
    FailAbstractCall();
}
void RNativeWindow::LocalToGlobal(ShortPoint*) {
    FailAbstractCall();
}
void RNativeWindow::SetZoomState(int16_t) {
    FailAbstractCall();
}
void RNativeWindow::Create(const ShortRect&, const RString&) {
    FailAbstractCall();
}

void RNativeWindow::GetBackColor(RGB16* color) {
    *color = RGB16{0xFFFF, 0xFFFF, 0xFFFF};
}

void RNativeWindow::SetFloatingMode(bool floating) {
    if (floating != spec_.floating) SwitchFloatingMode(floating);
}

// This object is deleted by the owner half-way, so everything needed later is copied first.
void RNativeWindow::SwitchFloatingMode(bool floating) {
    RNativeWindowOwner* owner = nullptr;
    // The base class knows no owner; without one there is nobody to build the new window, and
    // nothing changes.
    if (auto* native = dynamic_cast<RWinNativeWindow*>(this)) owner = native->GetOwner();
    if (owner == nullptr) return;
    bool shown = owner->IsShown();
    NativeWindowSpec spec = spec_;
    owner->GetWindowTitle(&spec.title);
    owner->GetFrameInScreen16(&spec.bounds);
    // The two forms differ by the origin of the MDI client window. With that origin at (4, 60), a
    // left edge of 10 becomes 14 on floating, and 14 becomes 10 on the way back.
    if (floating)
        FrameClientToScreen(&spec.bounds);
    else
        ScreenToFrameClient(&spec.bounds);
    spec.floating = floating;
    spec.kind = floating ? NativeWindowSpec::kFloating : NativeWindowSpec::kDocument;
    if (shown) owner->CloseForSwitch();
    owner->NativeMovedTo({spec.bounds.left, spec.bounds.top});
    // This call deletes the object, so the lines after it may use locals only, no members.
    owner->ReplaceNativeWindow(spec);
    if (shown) owner->OpenAgain();
}
