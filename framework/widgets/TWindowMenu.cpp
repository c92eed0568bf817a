/*
 * Owns a menu bar and keeps it in step with its window: Init builds the bar, activation lists or
 * unlists it, and drawing and clicks are passed on to it. The flag listed_ holds the wanted state,
 * and ActivateBar and DeactivateBar return at once when it already agrees. Init has to run before
 * the view can draw titles or track menus, as there is no bar until then.
 */
#include "framework/widgets/TWindowMenu.h"

#include "foundation/events/REvent.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/menus/MenuSet.h"
#include "foundation/menus/RMenuBar.h"
#include "framework/application/RApplication.h"
#include "framework/windows/RWindow.h"

namespace {

constexpr int32_t kFollowSuperviewWidth = 1;
constexpr int32_t kKeepHeight = 5;
constexpr int16_t kFirstMenuIndex = 10000;

}  // namespace

TWindowMenu::~TWindowMenu() {
    delete bar_;
}

void TWindowMenu::Init(RView* superview, int16_t mbar1, int16_t mbar2, uint8_t tag, bool drawn) {
    tag_ = tag;
    drawn_ = drawn;
    mbar1_ = mbar1;
    mbar2_ = mbar2;
    LongRect extent;
    superview->GetExtent(&extent);
    const int32_t height = drawn ? GetStandardLineHeight() : 0;
    InitFromValues(this, superview->GetDocument(), superview, {0, 0},
                   {height, extent.right - extent.left}, kFollowSuperviewWidth, kKeepHeight);
    style_.ReadFromResource(kTextStyle);
    BuildMenuBar();
    // This matters when the bar was unlisted earlier; if listed_ is already true, ActivateBar
    // returns at once.
    RWindow* window = GetWindowView();
    if (window != nullptr && window->IsActive()) ActivateBar();
}

void TWindowMenu::BuildMenuBar() {
    // The old bar leaves the list while it still exists. listed_ is not touched, so that Reinstall
    // below knows whether the new bar belongs in the list.
    if (bar_ != nullptr) SetMenuBarListed(bar_, false);
    delete bar_;
    bar_ = GetFoundationHooks().menus.newMenuBar(false);
    bar_->Reset(GetNativeWindow(), true);
    RMenuBar::AddMenusFromMenuBarResource(*bar_, mbar1_, kFirstMenuIndex);
    if (mbar2_ != 0) RMenuBar::AddMenusFromMenuBarResource(*bar_, mbar2_, kFirstMenuIndex);
    bar_->Install();
    // listed_ starts out true, so a first bar is listed here unless the view was deactivated
    // before.
    Reinstall();
}

void TWindowMenu::RedrawOrInvalidate() {
    if (!drawn_) return;
    if (CanDrawNow())
        Redraw();
    else
        Invalidate();
}

void TWindowMenu::ActivateBar() {
    if (listed_) return;
    SetMenuBarListed(bar_, true);
    listed_ = true;
    RedrawOrInvalidate();
}

void TWindowMenu::DeactivateBar() {
    if (!listed_) return;
    SetMenuBarListed(bar_, false);
    listed_ = false;
    RedrawOrInvalidate();
    DisableItems();
}

void TWindowMenu::Reinstall() {
    if (!listed_) return;
    // Clearing the flag gets the call past ActivateBar's guard; otherwise the bar would not be
    // listed again.
    listed_ = false;
    ActivateBar();
}

void TWindowMenu::Activate(bool active) {
    RView::Activate(active);
    RWindow* window = GetWindowView();
    if (active || (window != nullptr && window->IsFloating()))
        ActivateBar();
    else
        DeactivateBar();
}

void TWindowMenu::DisableItems() {
    if (bar_ != nullptr) bar_->DisableAllItems();
}

void TWindowMenu::EnableTitles(bool) {
    if (bar_ == nullptr) return;
    bar_->EnableMenuTitles();
    if (bar_->TrackingNeedsFollowUp()) Invalidate();
}

void TWindowMenu::Draw(const LongRect&) {
    RGDPort* port = GetPort();
    if (!drawn_ || bar_ == nullptr || port == nullptr) return;
    ShortRect extent;
    GetExtentInWindow(&extent);
    bar_->DrawMenuTitles(port, &style_, extent);
}

void TWindowMenu::MouseDown(const LongPoint& localPoint, REvent* event, void* data) {
    // Only the first click of a series opens a menu; a call without an event counts as one.
    if (bar_ == nullptr || (event != nullptr && event->clickCount != 1)) return;
    // An unlisted bar joins the list just for this click. listed_ stays false meanwhile, so a
    // later ActivateBar still lists the bar.
    const bool listedForClick = !listed_;
    // Listed (again), the bar comes last, so its commands win over the others'.
    SetMenuBarListed(bar_, true);
    // The menus are set up once the bar is listed and before tracking starts, so that the bar's
    // items are covered too.
    if (RApplication* application = GetApplication()) application->SetupMenus();
    if (Focus(true)) {
        ShortPoint point;
        LocalToWindowPoint(localPoint, &point);
        bar_->TrackMenus(GetPort(), &style_, point, event, data);
    }
    if (listedForClick) SetMenuBarListed(bar_, false);
    if (bar_->TrackingNeedsFollowUp()) Invalidate();
}
