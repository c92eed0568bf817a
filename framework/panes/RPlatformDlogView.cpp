/*
 * Hosts a native dialog pane inside the view tree and forwards drawing, clicks, keys, idle time
 * and edit commands to it. Most of these go through WithPane, which focuses the view, activates
 * the pane in the view's window, runs the operation and deactivates the pane again. Becoming or
 * resigning the target shows or hides the pane. The view owns the pane and deletes it when it is
 * replaced or when the view is destroyed.
 */
#include "framework/panes/RPlatformDlogView.h"

#include "foundation/hooks/FoundationHooks.h"
#include "foundation/menus/MenuSet.h"
#include "foundation/objects/ClassRegistry.h"
#include "platform/panes/RPlatformDlog.h"
#include "platform/ports/RGDPort.h"

REGISTER_CLASS(RPlatformDlogView)

namespace {

constexpr int32_t kUndoCommand = 101;
constexpr int32_t kEditCommands[] = {kUndoCommand, 103, 104, 105};

bool IsEditCommand(int32_t number) {
    for (int32_t command : kEditCommands)
        if (command == number) return true;
    return false;
}

}  // namespace

RPlatformDlogView::~RPlatformDlogView() {
    delete pane_;
}

template <typename Operation>
bool RPlatformDlogView::WithPane(Operation&& operation) {
    // Focus comes before activation; without a pane or the focus, the operation is not run at all.
    if (pane_ == nullptr || !Focus(true)) return false;
    pane_->Activate(GetNativeWindow());
    operation();
    pane_->Activate(nullptr);
    return true;
}

void RPlatformDlogView::InitInSuperview(RView* superview, const LongPoint& location,
                                        const LongPoint& size) {
    InitFromValues(this, nullptr, superview, location, size, kStoredLength, kStoredLength);
}

void RPlatformDlogView::CreateNativeDialog(int16_t dialogID) {
    delete pane_;
    // Cleared before the new pane is made, so that a failure there cannot leave a pointer to the
    // deleted one for the destructor.
    pane_ = nullptr;
    pane_ = NewWinPlatformDlog(this, dialogID, true);
    ShortPoint size;
    pane_->GetSize(&size);
    // ShortPoint and LongPoint values are passed on as vertical, then horizontal.
    SetSize({size.v, size.h}, true);
}

void RPlatformDlogView::SetPaneShown(bool shown) {
    WithPane([&] { pane_->SetBounds(shown); });
}

void RPlatformDlogView::BecomeTarget() {
    // The pane is shown before the base class makes the view the target; ResignTarget undoes the
    // two in reverse order.
    SetPaneShown(true);
    RControl::BecomeTarget();
}

void RPlatformDlogView::ResignTarget() {
    RControl::ResignTarget();
    SetPaneShown(false);
}

void RPlatformDlogView::Draw(const LongRect&) {
    LongRect extent;
    GetExtent(&extent);
    ShortRect area;
    LocalToWindowRect(extent, &area);
    // Erased outside WithPane, so the area is cleared even when there is no pane to draw.
    if (RGDPort* port = GetPort()) port->EraseRect(area);
    WithPane([&] { pane_->Draw(area); });
}

void RPlatformDlogView::MouseDown(const LongPoint& localPoint, REvent* event, void*) {
    ShortPoint point;
    LocalToWindowPoint(localPoint, &point);
    WithPane([&] { pane_->Click(point, event); });
}

bool RPlatformDlogView::DoKeyEvent(REvent* event) {
    WithPane([&] { pane_->HandleKey(event); });
    return true;
}

bool RPlatformDlogView::DoIdle(int32_t phase) {
    // Idle time reaches the pane only in phase 1, and only while the view is enabled and can be
    // drawn.
    if (phase == 1 && IsEnabled() && CanDrawNow()) WithPane([&] { pane_->Idle(); });
    return false;
}

bool RPlatformDlogView::DoMenuCommand(int32_t number) {
    // The four edit commands count as handled even when the pane could not be reached; other
    // numbers go to the base class.
    if (!IsEditCommand(number)) return RControl::DoMenuCommand(number);
    WithPane([&] { pane_->DoEditCommand(number); });
    return true;
}

void RPlatformDlogView::PrepareMenus() {
    RControl::PrepareMenus();
    for (int32_t command : kEditCommands) EnableCommand(command, true);
    GetFoundationHooks().application.setUndoMenuText(true, 0);
}

void RPlatformDlogView::SetDimmed(bool dimmed, bool redraw, bool recurse) {
    // Set directly, without WithPane, so the pane's enabled state follows the dimming even when
    // the view cannot take the focus.
    if (pane_ != nullptr) pane_->SetEnabled(!dimmed);
    RControl::SetDimmed(dimmed, redraw, recurse);
}

void RPlatformDlogView::ComputePortMapping() {
    // The pane follows the view to where it now lies.
    if (pane_ != nullptr && IsApplicationTarget() && Focus(true)) {
        // Activating and at once deactivating runs no operation between; it serves only to make
        // the pane take up the view's present position.
        pane_->Activate(GetNativeWindow());
        pane_->Activate(nullptr);
    }
    RControl::ComputePortMapping();
}

void RPlatformDlogView::Close() {
    if (pane_ != nullptr) pane_->Close();
}

bool RPlatformDlogView::LiesInClippingView() {
    // The search starts at the superview, so the view's own clipping does not count.
    for (RView* view = GetSuperview(); view != nullptr; view = view->GetSuperview())
        if (view->ClipsToVisible()) return true;
    return false;
}

void RPlatformDlogView::GetControlExtentInWindow(ShortRect* rect) {
    LongRect extent;
    GetExtent(&extent);
    LocalToWindowRect(extent, rect);
}

bool RPlatformDlogView::IsApplicationTarget() {
    return GetFoundationHooks().application.getTarget() == this;
}
