/*
 * Builds the application's menu bar, keeps its items up to date and carries out the commands
 * chosen from it. The bar is put together from menu bar resources and the active window's own
 * menus, and can be replaced as a whole while the program runs. Before use, SetupMenus disables
 * every item and lets the current target's handlers enable what applies; PrepareMenus is the
 * application's share of that. A chosen command is tried as a recent file, then as a window item,
 * then by number, where most cases queue a command object instead of doing the work directly.
 */
#include "foundation/failure/Failure.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/menus/MenuCommands.h"
#include "foundation/menus/MenuSet.h"
#include "foundation/menus/RMenuBar.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceHandle.h"
#include "foundation/resources/ResourceStream.h"
#include "foundation/resources/ResourceStrings.h"
#include "foundation/strings/FixedStrings.h"
#include "framework/application/AllocationCallbackPause.h"
#include "framework/application/RApplication.h"
#include "framework/application/RFileListCommands.h"
#include "framework/application/StandardCommands.h"
#include "framework/docking/RToolbarListView.h"
#include "framework/documents/RDocument.h"
#include "framework/toolbars/ToolbarList.h"
#include "framework/windows/RWindow.h"
#include "framework/windows/WindowList.h"
#include "platform/toolbox/Help.h"

namespace {

constexpr int16_t kUndoTextList = 250;
constexpr int16_t kUndoTextItem = 5;
constexpr int16_t kRedoTextItem = 6;
constexpr int16_t kNothingToUndoTextItem = 11;
constexpr int16_t kMainMenuBarFirstIndex = 10000;

// Replaces the part from "<<<" to ">>>" (to the end without ">>>") with the command's
// menu text, then removes every "&".
void SubstituteCommandName(RString& text, int32_t command) {
    const int32_t start = text.Find(RString15("<<<"), 1);
    if (start == 0) return;
    const int32_t end = text.Find(RString15(">>>"), start + 3);
    // Positions count from 1 and stop is the first one kept. In "Undo <<<name>>>" start is 6, the
    // end mark is at 13 and stop is 16, so 10 characters go and the name is inserted at 6.
    const int32_t stop = end == 0 ? text.GetCharCount() + 1 : end + 3;
    text.Delete(start, stop - start);
    RString255 name;
    GetCommandText(command, name);
    text.Insert(name, start);
    // The search resumes at the same position because the deletion moves the next character there;
    // so both signs of "&&" are removed.
    for (int32_t at = text.FindChar('&', 1); at != 0; at = text.FindChar('&', at)) {
        text.Delete(at, 1);
    }
}

}  // namespace

// The foundation's menus must be set up first, since the lines after it use the main bar and the
// pop-up bar.
void RApplication::InitMenus() {
    ::InitMenus();
    SetupMenuBarTitles(*GetMainMenuBar());
    ReadPopupMenus(kMainMenuBarID);
}

void RApplication::FreeMenus() {
    ::FreeMenus();
}

void RApplication::ReadPopupMenus(int16_t menuID) {
    // The stream owns the handle.
    RResourceStream stream(FailIfNull(GetResource(kCommandMenuType, menuID)));
    GetPopUpMenuBar()->AddMenuFromStream(stream, -1, false);
}

void RApplication::SetupMenuBarTitles(RMenuBar& bar) {
    // Installing menus can lead back here; the flag turns such a nested call into a no-op. It is
    // cleared after the caught failure and before that failure is raised again, so a failed build
    // does not block later ones.
    if (settingUpMenuBarTitles_) return;
    settingUpMenuBarTitles_ = true;
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        AllocationCallbackPause pause;
        bar.Reset(nullptr, false);
        InstallWindowMenus(bar);
        bar.Install();
        RString255 about;
        if (GetCommandText(1, about)) {
            RString255 name;
            GetApplicationName(name);
            // The application's name takes the place of "^0" in the text of command 1. Once
            // replaced, the mark is gone, so a text that already holds the name is left alone.
            const int32_t at = about.Find(RString15("^0"), 1);
            if (at != 0) {
                about.Delete(at, 2);
                about.Insert(name, at);
                SetCommandText(1, about);
            }
        }
    });
    settingUpMenuBarTitles_ = false;
    if (failure) RaiseFailure(failure->code, failure->message);
}

void RApplication::InstallWindowMenus(RMenuBar& bar) {
    RMenuBar::AddMenusFromMenuBarResource(bar, kMainMenuBarID, kMainMenuBarFirstIndex);
    if (RWindow* active = GetActiveWindow()) active->AddWindowMenus(&bar);
    if (secondMenuBarID_ == -1) return;
    // The second menu bar is optional: when adding it fails, its ID becomes -1 and later builds no
    // longer try it. A failure in the main menu bar above does reach the caller.
    if (CatchFailure([&] {
            RMenuBar::AddMenusFromMenuBarResource(bar, secondMenuBarID_, kMainMenuBarFirstIndex);
        })) {
        secondMenuBarID_ = -1;
    }
}

void RApplication::RebuildMenuBar() {
    // The new bar has neither the recent files nor the windows listed yet.
    recentFiles_.InvalidateMenu();
    windowMenuUpToDate_ = false;
    // The old bar is deleted last, after the new one has taken its place as the main bar and has
    // been filled.
    RMenuBar* old = GetMainMenuBar();
    RMenuBar* bar = FailIfNull(GetFoundationHooks().menus.newMenuBar(true));
    if (old != nullptr) SetMenuBarListed(old, false);
    SetMenuBarListed(bar, true);
    SetMainMenuBar(bar);
    SetupMenuBarTitles(*bar);
    delete old;
}

bool RApplication::DoMenuCommand(int32_t number) {
    int16_t menuID = 0;
    int16_t item = 0;
    CommandToMenuItem(number, &menuID, &item);
    // Recent files come first because their items are recognised by menu and position, not by a
    // fixed command number.
    if (OpenRecentFile(menuID, item)) return true;
    if (menuID == kWindowMenuID && firstWindowItem_ > 0 && item >= firstWindowItem_) {
        for (int32_t index = 1; index <= windows_.Count(); ++index) {
            auto* window = static_cast<RWindow*>(windows_.At(index));
            if (window->GetWindowMenuItem() != item) continue;
            window->Open();
            window->BringToFront();
        }
    }
    switch (number) {
        case 1:
            QueueCommand(new RAboutCommand(this));
            return true;
        case 10:
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
        case 16:
        case 17:
        case 18:
        case 19:
        case 41:
            QueueCommand(new RNewDocumentCommand(number, this));
            return true;
        case 20:
        case 21:
        case 22:
        case 23:
        case 24:
        case 25:
        case 26:
        case 27:
        case 28:
        case 29: {
            PointerList files;
            // The chooser starts from the default type and may change this local copy;
            // defaultFileType_ is not touched. When nothing is chosen, no command is queued, but
            // the request still counts as handled.
            uint32_t type = defaultFileType_;
            if (ChooseFilesToOpen(number, &files, &type)) {
                QueueCommand(new ROpenDocumentsCommand(number, files, type));
            }
            return true;
        }
        case 31:
            if (RWindow* window = GetActiveWindow()) window->RequestClose();
            return true;
        case 36:
            QueueCommand(new RQuitCommand(this));
            return true;
        case 61:
        case 62:
        case 65:
        case 66:
            QueueCommand(new RArrangeWindowsCommand(number, this));
            return true;
        case 68:
            if (statusBarWindow_ != nullptr) {
                statusBarWindow_->Show(!statusBarWindow_->IsShown(), true);
                NotifyWindowsStatusBarToggled();
            }
            return true;
        case kHelpContentsCommand:
        case kHelpSearchCommand:
        case kHelpOnHelpCommand:
            ShowHelp(number, -1);
            // Help is shown here, and the command is passed on as well, so the result is that of
            // the inherited handler.
            return RCommandContext::DoMenuCommand(number);
        case 701:
            AppHookG();
            return true;
        case kToolbarsCommand:
            RunToolbarsDialog();
            return true;
        default:
            return RCommandContext::DoMenuCommand(number);
    }
}

void RApplication::SetupMenus() {
    if (!inForeground_) return;
    PrepareToolbarsForMenuSetup();
    // The order matters: everything is disabled first, the undo text goes back to its "nothing to
    // undo" form, and only then do the handlers enable items and set their own texts. The menu
    // titles follow once the items are settled.
    DisableAllMenuItems();
    SetUndoMenuText(true, -1);
    if (REventHandler* target = GetTarget()) target->HandlePrepareMenus();
    EnableMenuTitles();
    UpdateToolbarsAfterMenuSetup();
}

void RApplication::PrepareMenus() {
    PrepareWindowMenu();
    RCommandContext::PrepareMenus();
    EnableApplicationCommands();
    UpdateRecentFilesMenu();
}

void RApplication::PrepareWindowMenu() {
    if (!windowMenuUpToDate_) {
        // Measured once, while the menu holds just its fixed items: with 4 of them, the window
        // items start at 5. Later rebuilds delete from that item on and so spare the fixed ones.
        if (firstWindowItem_ < 0) {
            firstWindowItem_ = static_cast<int16_t>(CountMenuItems(kWindowMenuID) + 1);
        }
        // Deleting from the end keeps the numbers of the items still to be deleted valid.
        for (int16_t item = CountMenuItems(kWindowMenuID); item >= firstWindowItem_; --item) {
            DeleteMenuItem(kWindowMenuID, item);
        }
        for (int32_t index = 1; index <= windows_.Count(); ++index) {
            auto* window = static_cast<RWindow*>(windows_.At(index));
            if (!window->IsListedInWindowMenu()) continue;
            RString255 text;
            window->GetTitle(&text);
            if (window->GetShortcutKey() != 0) {
                text.AppendChar('/');
                text.AppendChar(static_cast<uint16_t>(window->GetShortcutKey()));
            }
            InsertMenuItem(kWindowMenuID, text, -1, -1, true);
            // The new item went to the end, so the item count is its number. DoMenuCommand
            // compares this number with the chosen item to find the window.
            window->SetWindowMenuItem(CountMenuItems(kWindowMenuID));
        }
        if (documents_.Count() > 0) InsertMenuSeparator(kWindowMenuID, -1);
        firstDocumentItem_ = static_cast<int16_t>(CountMenuItems(kWindowMenuID) + 1);
        for (int32_t index = 1; index <= documents_.Count(); ++index) {
            static_cast<RDocument*>(documents_.At(index))->SetWindowMenuItem(kWindowMenuID);
        }
        windowMenuUpToDate_ = true;
    }
    // This part runs at every preparation, even when the items were kept, because windows may have
    // been shown or hidden since.
    for (int32_t index = 1; index <= windows_.Count(); ++index) {
        auto* window = static_cast<RWindow*>(windows_.At(index));
        if (!window->IsListedInWindowMenu() || window->GetWindowMenuItem() < 1) continue;
        const int32_t command = MenuItemToCommand(kWindowMenuID, window->GetWindowMenuItem());
        EnableCheckCommand(command, window->IsShown(), window->IsShown());
    }
    RWindow* active = GetActiveWindow();
    const int16_t count = CountMenuItems(kWindowMenuID);
    for (int16_t item = firstDocumentItem_; item >= 1 && item <= count; ++item) {
        const bool isActive = active != nullptr && active->GetWindowMenuItem() == item;
        EnableCheckCommand(MenuItemToCommand(kWindowMenuID, item), isActive, isActive);
    }
}

void RApplication::EnableApplicationCommands() {
    EnableCommand(1, true);
    EnableCommand(701, true);
    // Commands not enabled here stay as SetupMenus left them, disabled, unless another handler
    // enables them. Quitting depends on the block level; 10 and 20 are withheld while a warning
    // interval is set.
    if (quitBlockLevel_ <= 1) EnableCommand(36, true);
    if (warningInterval_ <= 0) {
        EnableCommand(10, true);
        EnableCommand(20, true);
    }
    for (int32_t command : {61, 62, 65, 66, 67}) EnableCommand(command, true);
    const bool statusShown = statusBarWindow_ != nullptr && statusBarWindow_->IsShown();
    EnableCheckCommand(68, statusBarWindow_ != nullptr, statusShown);
}

void RApplication::SetUndoMenuText(bool done, int32_t command) {
    // Skips the resource and menu work when the same state is already displayed. The state is
    // recorded only after the text is set, so a failure on the way makes the next call try again.
    if (done == undoStateDone_ && command == undoStateCommand_) return;
    // Command -1 selects item 11 whatever done says. With command 12, done selects item 5 and not
    // done item 6, each with that command's name put in; with command 0 the text is used as read.
    const int16_t item =
        command == -1 ? kNothingToUndoTextItem : (done ? kUndoTextItem : kRedoTextItem);
    RString255 text;
    ReadResourceString(text, kUndoTextList, item);
    if (command != 0 && command != -1) SubstituteCommandName(text, command);
    SetCommandText(kCommandUndo, text);
    undoStateDone_ = done;
    undoStateCommand_ = command;
}
