/*
 * Extends a window's system menu with the commands of its context menu, tracks it at a screen
 * point and posts the choice back to the window. ShowCaptionMenu drives the sequence: it looks up
 * the menu ID and sets the application's target, takes the menu from the native window, then hands
 * both to ShowWindowMenuAt, which has the menu prepared before tracking it. The target is
 * therefore in place when the menu set-up runs. The pop-up bar exists only for the set-up and is
 * gone before the menu appears.
 */
#include "platform/windowprocs/SystemMenus.h"

#include <memory>
#include <optional>

#include "foundation/failure/Failure.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/menus/MenuCommands.h"
#include "foundation/menus/MenuSet.h"
#include "foundation/menus/RMenuBar.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceStream.h"
#include "platform/menus/RWinMenuBar.h"
#include "platform/toolbox/ToolboxClient.h"
#include "platform/windowprocs/WindowObjects.h"
#include "platform/windows/RWinNativeWindow.h"

namespace {

// Below kFirstSystemCommand, so a chosen item with this identifier is posted as WM_COMMAND.
constexpr UINT kFloatCommand = 0xE000;
constexpr UINT kFirstSystemCommand = 0xF000;

// Adopts the menu into the bar and adds the 'CMNU' items behind its own.
void AddCommandMenu(RMenuBar* bar, HWND window, int16_t menuID, HMENU menu) {
    RResourceHandle* resource = GetResource(kCommandMenuType, menuID);
    if (resource == nullptr) return RaiseFailure(kFailNullObject);
    std::unique_ptr<RResourceStream> stream(NewResourceStream(resource));
    // A menu without this item is left unchanged, because the lookup by command then finds
    // nothing.
    EnableMenuItem(menu, kFloatCommand, MF_BYCOMMAND | (IsIconic(window) ? MF_GRAYED : MF_ENABLED));
    auto* winBar = dynamic_cast<RWinMenuBar*>(bar);
    if (winBar == nullptr) return RaiseFailure(kFailGeneral);
    winBar->AdoptMenu(menu, menuID);
    bar->AddMenuFromStream(*stream, -1, false);
    bar->Install();
    GetFoundationHooks().menus.runMenuSetup();
}

}  // namespace

void GetWindowMenuID(HWND window, int16_t* menuID, RWindow** object) {
    *menuID = -1;
    *object = FindWindowObject(window);
    // The ID stays -1 here, which later makes PrepareSystemMenu add nothing, not even the
    // separator.
    if (*object == nullptr) return;
    RToolboxClient& client = GetToolboxClient();
    GetFoundationHooks().application.setTarget(client.GetWindowTarget(*object));
    *menuID = client.GetWindowContextMenuID(*object);
}

void PrepareSystemMenu(HWND window, int16_t menuID, HMENU menu) {
    if (menuID == -1) return;
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    RMenuBar* bar = MakeActivePopUpMenuBar();
    if (bar == nullptr) return;
    // The failure is held back so that the bar can be deleted first; it is raised again at the
    // end.
    std::optional<CaughtFailure> failure =
        CatchFailure([&] { AddCommandMenu(bar, window, menuID, menu); });
    // The items stay in the menu; the set-up may have replaced the bar already.
    if (GetActivePopUpMenuBar() == bar) delete bar;
    if (failure) RaiseFailure(failure->code, failure->message);
}

void ShowWindowMenuAt(HWND window, int16_t menuID, HMENU menu, POINT point) {
    PrepareSystemMenu(window, menuID, menu);
    // With TPM_RETURNCMD the identifier comes back as the result instead of being sent to the
    // window, and 0 means that nothing was chosen. SC_CLOSE (0xF060) then goes out as
    // WM_SYSCOMMAND, 0xE000 as WM_COMMAND.
    const auto chosen = static_cast<UINT>(TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD,
                                                         point.x, point.y, 0, window, nullptr));
    if (chosen == 0) return;
    PostMessageA(window, chosen >= kFirstSystemCommand ? WM_SYSCOMMAND : WM_COMMAND, chosen, 0);
}

void ShowCaptionMenu(HWND window, POINT point) {
    RWinNativeWindow* native = RWinNativeWindow::FromHandle(window);
    if (native == nullptr) return;
    // Declared outside the lambda so that the failure path can tell whether the menu had been
    // obtained; it is still null when the lookup before it failed.
    HMENU menu = nullptr;
    if (std::optional<CaughtFailure> failure = CatchFailure([&] {
            int16_t menuID = -1;
            RWindow* object = nullptr;
            GetWindowMenuID(window, &menuID, &object);
            menu = native->GetSystemMenu();
            ShowWindowMenuAt(window, menuID, menu, point);
        })) {
        if (menu != nullptr) native->ReleaseSystemMenu(menu);
        RaiseFailure(failure->code, failure->message);
    }
}
