/*
 * Holds the dockable windows in order and turns that order into positions on the frame. Docking
 * gives a window its side and size; Relayout then collects the visible docked windows as slots,
 * has LayoutDocks place them, and hands the results back as document margins and window frames.
 * The side under a screen point and the window menu work from the same frame and list. The free
 * functions at the end do nothing while there is no manager.
 */
#include "framework/docking/DockManager.h"

#include <vector>

#include "foundation/failure/Failure.h"
#include "foundation/menus/MenuItemList.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/utilities/UISettings.h"
#include "framework/application/RApplication.h"
#include "framework/docking/RDockableWindow.h"
#include "platform/menus/PopUpMenus.h"
#include "platform/toolbox/DialogUnits.h"
#include "platform/toolbox/ScreenGeometry.h"

namespace {

// Menu items hold at most 31 bytes.
constexpr int32_t kMenuTextLength = 31;

}  // namespace

DockManager::DockManager() {
    if (UsesDialogUnits()) {
        int32_t h = 0;
        // Only the scaled vertical distance is used, for both directions; h is there because the
        // call converts a pair.
        int32_t v = kSnapDistance;
        ScaleFromDialogUnits(&h, &v);
        snapDistance_ = ClampToShort(v);
    }
}

// Indexes start at 1. The cast holds because the list is filled only through methods that take an
// RDockableWindow.
RDockableWindow* DockManager::WindowAt(int32_t index) const {
    return static_cast<RDockableWindow*>(windows_.At(index));
}

// Removing first keeps a window in the list once and makes adding it again a move to the end,
// which DockBlock uses to rebuild a saved order.
void DockManager::AddWindow(RDockableWindow* window) {
    windows_.Remove(window);
    windows_.Append(window);
}

void DockManager::RemoveWindow(RDockableWindow* window) {
    windows_.Remove(window);
}

void DockManager::MoveWindowBefore(RDockableWindow* window, RDockableWindow* before) {
    windows_.Remove(window);
    // Looked up after the removal, which shifts the windows behind it: moving A before C in A, B,
    // C finds C at 2 and gives B, A, C. A window that is not in the list leads to the append, as
    // null does.
    const int32_t index = before != nullptr ? windows_.IndexOf(before) : 0;
    if (index > 0)
        windows_.InsertAt(index, window);
    else
        windows_.Append(window);
}

ShortPoint DockManager::ClientSize() {
    RApplication* application = GetApplication();
    if (application == nullptr) return {0, 0};
    return {application->GetFrameClientWidth(), application->GetFrameClientHeight()};
}

void DockManager::DockAt(int16_t side, RDockableWindow* window, bool relayout) {
    const ShortPoint client = ClientSize();
    ShortPoint location{0, 0};
    // Right and bottom start one snap distance in from the far edge, 770 for a client width of 800
    // and a distance of 30. For a visible window the layout then sets the real place.
    if (side == kDockRight) location.h = ClampToShort(client.h - snapDistance_);
    if (side == kDockBottom) location.v = ClampToShort(client.v - snapDistance_);
    ShortPoint size{0, 0};
    window->FitToKind(SideToLayoutKind(side), &size, false);
    window->SetDockSide(side, location, size);
    if (relayout) Relayout();
}

// The client size is read once so that both passes lay out the same area, whatever applying the
// margins sets off.
void DockManager::Relayout() {
    const ShortPoint client = ClientSize();
    Layout(client, true);
    Layout(client, false);
}

void DockManager::Layout(ShortPoint clientSize, bool marginsOnly) {
    std::vector<DockSlot> slots;
    // Runs parallel to slots: entry i of one belongs to entry i of the other, so both are appended
    // together, after the windows without a place are skipped.
    std::vector<RDockableWindow*> placed;
    for (int32_t i = 1; i <= windows_.Count(); ++i) {
        RDockableWindow* window = WindowAt(i);
        // A window whose showing is only requested already gets its room, so the bands need not
        // shift when it appears.
        if (!window->IsDocked() || !(window->IsShown() || window->IsShowRequested())) continue;
        DockSlot slot;
        slot.side = window->GetDockSide();
        slot.size = {ClampToShort(window->GetSize().h), ClampToShort(window->GetSize().v)};
        // Stretches only the slot; the window itself takes the new size in SetFrame below.
        if (window->SpansBand())
            RDockableWindow::SpanBand(SideToLayoutKind(slot.side), clientSize, &slot.size);
        slots.push_back(slot);
        placed.push_back(window);
    }
    const DockMargins margins = LayoutDocks(slots, clientSize, GetUISettings().modernShell != 0);
    if (marginsOnly) {
        if (RApplication* application = GetApplication())
            application->SetDocumentAreaMargins(
                {margins.top, margins.left, margins.bottom, margins.right});
        return;
    }
    for (size_t i = 0; i < slots.size(); ++i) {
        RDockableWindow* window = placed[i];
        // LongPoint takes v first while ShortPoint takes h first, so the fields are named one by
        // one instead of relying on order.
        const LongPoint location{slots[i].location.v, slots[i].location.h};
        const LongPoint size{slots[i].size.v, slots[i].size.h};
        // Windows already in place are not moved or redrawn, which keeps repeated layouts cheap.
        if (location == window->GetLocation() && size == window->GetSize()) continue;
        window->SetFrame(
            {location.v, location.h, location.v + slots[i].size.v, location.h + slots[i].size.h},
            true);
        window->Invalidate();
    }
}

int16_t DockManager::SideForPoint(ShortPoint screenPoint) {
    RApplication* application = GetApplication();
    if (application == nullptr) return kDockFloating;
    const int16_t state = application->GetFrameShowState();
    if (state == NativeWindowSpec::kMinimised) return kDockFloating;
    ShortRect reference;
    // A maximised frame is measured by the screen rectangle instead of its own; a minimised one
    // has no edges to dock at and was answered above.
    if (state == NativeWindowSpec::kMaximised)
        GetScreenRect(&reference);
    else
        application->GetFrameRect(&reference);
    return SideForScreenPoint(reference, application->GetFrameClientHeight(), snapDistance_,
                              screenPoint);
}

void DockManager::ShowMenu(int16_t h, int16_t v) {
    MenuItemList list(kDockMenuID);
    const int32_t fixed = list.Count();
    for (int32_t i = 1; i <= windows_.Count(); ++i) {
        // Names too long for an item lose whole characters from the end until the bytes fit, so a
        // character of several bytes is not cut in half.
        RString63 name;
        WindowAt(i)->GetDockName(&name);
        while (name.GetByteLength() > kMenuTextLength) name.Delete(name.GetCharCount(), 1);
        list.AddItem(name, 0, WindowAt(i)->IsShown(), true);
    }
    const int16_t choice = PopUpStringMenu(list, nullptr, h, v);
    // Window items follow the menu's fixed ones in list order, so the difference is the window's
    // index: with 2 fixed items, choice 5 is window 3. Choosing a window toggles whether it is
    // shown.
    if (choice > fixed && choice <= list.Count()) {
        RDockableWindow* window = WindowAt(choice - fixed);
        window->Show(!window->IsShown(), true);
        return;
    }
    // No choice becomes command 0, which is not sent on.
    const int32_t command = choice > 0 ? list.GetItemCommand(choice) : 0;
    RApplication* application = GetApplication();
    if (command != 0 && application != nullptr) application->HandleMenuCommand(command);
}

void DockWindowAt(RDockableWindow* window, int16_t side, bool relayout) {
    if (DockManager* manager = GetDockManager()) manager->DockAt(side, window, relayout);
}

void ShowDockMenu(int16_t h, int16_t v) {
    if (DockManager* manager = GetDockManager()) manager->ShowMenu(h, v);
}
