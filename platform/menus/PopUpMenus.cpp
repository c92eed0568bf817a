/*
 * Shows pop-up menus and answers what was chosen from them. A menu is either built for the one
 * call, with each item's number from 1 as its command id so that 0 is left for no choice, or
 * borrowed from a menu bar. Each way in ends in TrackPopupMenuAt, which learns the choice from the
 * tracking call itself or from the command that the window procedure captures in the shared
 * tracking state. Owner-drawn item data stays with the calling function, which must keep it alive
 * until the tracking returns.
 */
#include "platform/menus/PopUpMenus.h"

#include <memory>
#include <vector>

#include "foundation/menus/MenuItemList.h"
#include "foundation/strings/FixedStrings.h"
#include "platform/menus/MenuItemPainter.h"
#include "platform/menus/OwnerDrawnItemData.h"
#include "platform/menus/RWinMenuBar.h"
#include "platform/toolbox/Ctl3D.h"
#include "platform/toolbox/ShellWindows.h"
#include "platform/windowprocs/MenuTracking.h"
#include "platform/windows/RWinNativeWindow.h"
#include "winsys/api/WinMenus.h"
#include "winsys/api/WinUser.h"

namespace {

// A menu made for one pop-up, destroyed when the pop-up is over.
class OwnedPopUpMenu {
public:
    OwnedPopUpMenu() : menu_(CreatePopupMenu()) {}
    ~OwnedPopUpMenu() {
        if (menu_ != nullptr) DestroyMenu(menu_);
    }
    OwnedPopUpMenu(const OwnedPopUpMenu&) = delete;
    OwnedPopUpMenu& operator=(const OwnedPopUpMenu&) = delete;
    HMENU Get() const { return menu_; }

private:
    HMENU menu_;
};

// The tracking flag is cleared however the pop-up ends, a failure passing included.
class TrackingFlagScope {
public:
    explicit TrackingFlagScope(MenuTrackingState& tracking) : tracking_(tracking) {
        tracking_.tracking = true;
    }
    ~TrackingFlagScope() { tracking_.tracking = false; }
    TrackingFlagScope(const TrackingFlagScope&) = delete;
    TrackingFlagScope& operator=(const TrackingFlagScope&) = delete;

private:
    MenuTrackingState& tracking_;
};

// For an MF_OWNERDRAW item Windows stores this pointer as it is instead of reading a string from
// it, so the data must not move or go while the menu can be drawn.
LPCSTR AsItemData(const OwnerDrawnItemData& data) {
    return reinterpret_cast<LPCSTR>(&data);
}

}  // namespace

HWND WindowOrFrame(RNativeWindow* window) {
    if (const auto* native = dynamic_cast<RWinNativeWindow*>(window)) return native->GetHandle();
    return GetFrameWindow();
}

int32_t TrackPopupMenuAt(HWND window, HMENU menu, int16_t h, int16_t v, bool returnCommand) {
    POINT at{h, v};
    ClientToScreen(window, &at);
    POINT cursor{0, 0};
    GetCursorPos(&cursor);
    MenuTrackingState& tracking = GetMenuTrackingState();
    // A command captured by an earlier pop-up would otherwise be answered when this one is
    // dismissed.
    tracking.commandChosen = false;
    tracking.capturedCommand = 0;
    const TrackingFlagScope flag(tracking);
    // The key state is negative while the button is down.
    UINT flags = GetKeyState(VK_RBUTTON) < 0 ? TPM_RIGHTBUTTON : 0;
    const bool returnsCommand = returnCommand && IsWindowsVersion4OrLater();
    if (returnsCommand) flags |= TPM_RETURNCMD;
    const int32_t answer = TrackPopupMenu(menu, flags, at.x, at.y, 0, window, nullptr);
    // The choice arrives here as a posted WM_COMMAND. It is dispatched while the tracking flag is
    // still set; after that the window procedure would execute the command rather than capture it.
    if (!returnsCommand) {
        MSG pending;
        if (PeekMessageA(&pending, window, WM_COMMAND, WM_COMMAND, PM_REMOVE))
            DispatchMessageA(&pending);
    }
    // The cursor was read before the tracking, so the button release is sent with the place where
    // the pop-up began, not where the choice was made.
    ScreenToClient(window, &cursor);
    SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(cursor.x, cursor.y));
    if (!returnsCommand && tracking.commandChosen) return tracking.capturedCommand;
    return returnsCommand ? answer : 0;
}

int16_t PopUpStringMenu(const MenuItemList& list, RNativeWindow* window, int16_t h, int16_t v) {
    OwnedPopUpMenu menu;
    if (menu.Get() == nullptr) return 0;
    // The items point into these texts, so they are held until the tracking has returned.
    std::vector<std::unique_ptr<RMenuItemText>> texts;
    for (int32_t item = 1; item <= list.Count(); ++item) {
        RString255 itemText;
        list.GetItemText(item, itemText);
        if (itemText.GetByteLength() == 1 && itemText.GetBuffer()[0] == '-') {
            // A separator still uses up a number: in the list "Cut", "-", "Paste" the last item
            // answers 3.
            AppendMenuA(menu.Get(), MF_SEPARATOR, 0, nullptr);
            continue;
        }
        auto text = std::make_unique<RMenuItemText>();
        text->text.Assign(itemText);
        UINT flags = MF_OWNERDRAW;
        if (!list.IsItemEnabled(item)) flags |= MF_GRAYED;
        if (list.IsItemChecked(item)) flags |= MF_CHECKED;
        AppendMenuA(menu.Get(), flags, static_cast<UINT_PTR>(item), AsItemData(text->datum));
        texts.push_back(std::move(text));
    }
    return static_cast<int16_t>(TrackPopupMenuAt(WindowOrFrame(window), menu.Get(), h, v, false));
}

int16_t PopUpMenuAt(MenuItemPainter& view, RNativeWindow* window, int16_t h, int16_t v) {
    OwnedPopUpMenu menu;
    if (menu.Get() == nullptr) return 0;
    const OwnerDrawnItemData data = OwnerDrawnItemData::ForView(&view);
    const bool singleColumn = view.IsSingleColumn();
    for (int16_t item = 1; item <= view.GetMenuItemCount(); ++item) {
        const UINT flags = MF_OWNERDRAW | (item > 1 && !singleColumn ? MF_MENUBREAK : 0);
        AppendMenuA(menu.Get(), flags, static_cast<UINT_PTR>(item), AsItemData(data));
    }
    return static_cast<int16_t>(TrackPopupMenuAt(WindowOrFrame(window), menu.Get(), h, v, true));
}

int32_t RWinMenuBar::PopUpMenu(int16_t menuID, RNativeWindow* window, int16_t h, int16_t v) {
    const RWinMenuRecord* record = Find(menuID);
    if (record == nullptr || record->platformMenu == nullptr) return 0;
    return TrackPopupMenuAt(WindowOrFrame(window), record->platformMenu, h, v, false);
}

int32_t PopUpBarMenu(RMenuBar& bar, RNativeWindow* window, int16_t h, int16_t v) {
    auto* winBar = dynamic_cast<RWinMenuBar*>(&bar);
    HMENU menu = winBar != nullptr && winBar->GetPlatformMenu() != nullptr
                     ? GetSubMenu(winBar->GetPlatformMenu(), 0)
                     : nullptr;
    if (menu == nullptr) return 0;
    return TrackPopupMenuAt(WindowOrFrame(window), menu, h, v, false);
}
