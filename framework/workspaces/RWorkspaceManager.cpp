/*
 * Keeps two lists of workspaces, the user's own, shown in the menu, and the built-in ones, found
 * by name, and captures, applies, reads and writes them. Methods that work on current_ serve
 * either list, because WithBuiltInList points it at the built-in one for the length of a call.
 * CreateWorkspace turns the open windows into a workspace, and the applying methods hand one to
 * RWorkspaceDock::Apply. The free functions at the end use a short-lived manager with
 * kTemporaryMenu to read or write a single record without touching a menu.
 */
#include "framework/workspaces/RWorkspaceManager.h"

#include "foundation/failure/Failure.h"
#include "foundation/menus/MenuSet.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "foundation/resources/ResourceStream.h"
#include "foundation/resources/ResourceStrings.h"
#include "framework/application/RApplication.h"
#include "framework/application/RDocument.h"
#include "framework/docking/DockManager.h"
#include "framework/toolbars/ToolbarList.h"
#include "framework/windows/RWindow.h"
#include "framework/windows/WindowList.h"
#include "framework/workspaces/WorkspaceNames.h"
#include "framework/workspaces/WorkspaceViewDialogs.h"
#include "platform/toolbox/ScreenGeometry.h"

namespace {

// The first two names are the keys that FindBuiltIn looks for, also in lists read back from a
// stream, so changing one would leave workspaces saved under the old name unfound.
constexpr char kSystemPalettes[] = "System Palettes";
constexpr char kDefaultDocument[] = "Default Document";
constexpr char kDocumentWindows[] = "Document Windows";

void FreeWorkspace(void* workspace) {
    delete static_cast<RWorkspaceDock*>(workspace);
}

// Callers count on null for an index outside the list: FindForScreen asks for the last entry of an
// empty list, and ManageWorkspaces may ask for row 0.
RWorkspaceDock* WorkspaceAt(const PointerList& list, int32_t index) {
    return static_cast<RWorkspaceDock*>(list.At(index));
}

// The first workspace made for a screen no larger than the main screen, else the last.
RWorkspaceDock* FindForScreen(const PointerList& list) {
    ShortRect screen;
    GetMainScreenRect(&screen);
    const int32_t width = screen.right - screen.left;
    const int32_t height = screen.bottom - screen.top;
    // The first fit wins, so larger sizes have to stand ahead of smaller ones. With 1600x1200,
    // 1024x768 and 800x600 in the list, a 1280x1024 screen gets the second. A workspace that names
    // no screen keeps its 32000 by 32000 and on smaller screens is taken only as the last entry.
    for (int32_t i = 1; i <= list.Count(); ++i) {
        RWorkspaceDock* workspace = WorkspaceAt(list, i);
        if (workspace->screenH <= width && workspace->screenV <= height) return workspace;
    }
    return WorkspaceAt(list, list.Count());
}

// The document of the front-most program window that has one.
RDocument* GetFrontDocument() {
    RApplication* application = GetApplication();
    RWindow* front = application != nullptr ? application->GetFrontWindow() : nullptr;
    if (front != nullptr && front->GetDocument() != nullptr) return front->GetDocument();
    for (RWindow* window = GetActiveProgramWindow(); window != nullptr;
         window = GetNextProgramWindowAfter(window))
        if (window->GetDocument() != nullptr) return window->GetDocument();
    return nullptr;
}

}  // namespace

// Refuses only OK with an empty name; any other item may end the dialog.
bool TWSSaveDlgBehavior::AllowsEnd(uint32_t item, const RString& name) {
    return item != WorkspaceDialogs::kOKItem || name.GetByteLength() > 0;
}

RWorkspaceManager::RWorkspaceManager(int16_t menuID) : menuID_(menuID) {}

// Dialogs set on the manager take precedence over the shared ones.
WorkspaceDialogs& RWorkspaceManager::Dialogs() {
    return dialogs_ != nullptr ? *dialogs_ : GetWorkspaceViewDialogs();
}

RWorkspaceManager::~RWorkspaceManager() {
    userList_.DisposeAll(FreeWorkspace);
    builtInList_.DisposeAll(FreeWorkspace);
}

template <typename Body>
void RWorkspaceManager::WithBuiltInList(Body&& body) {
    PointerList* saved = current_;
    current_ = &builtInList_;
    // The failure is held until current_ is put back. If it passed straight through, later
    // commands would go on working on the built-in list.
    std::optional<CaughtFailure> failure = CatchFailure(body);
    current_ = saved;
    if (failure) RaiseFailure(failure->code, failure->message);
}

bool RWorkspaceManager::DoMenuCommand(int32_t command) {
    if (command == kSaveCommand) {
        SaveCurrentArrangement();
        return true;
    }
    if (command == kManageCommand) {
        ManageWorkspaces();
        return true;
    }
    // A temporary manager has no menu, so its ID must not be turned into commands.
    if (menuID_ == kTemporaryMenu) return false;
    for (int32_t position = 1; position <= current_->Count(); ++position) {
        // Three items stand ahead of the workspaces, so position 1 is menu item 4. PrepareMenus
        // uses the same offset, and the two have to change together.
        if (command != MenuItemToCommand(menuID_, static_cast<int16_t>(position + 3))) continue;
        ApplyAt(position);
        return true;
    }
    return false;
}

void RWorkspaceManager::PrepareMenus() {
    RApplication* application = GetApplication();
    RWindow* front = application != nullptr ? application->GetFrontWindow() : nullptr;
    // Nothing is enabled unless the front window is one that workspaces save.
    if (front == nullptr || !front->IsSavedWithWorkspace()) return;
    EnableCommand(kWorkspaceCommand, true);
    if (current_->Count() > 0) EnableCommand(kManageCommand, true);
    for (int32_t position = 1; position <= current_->Count(); ++position)
        EnableCommand(MenuItemToCommand(menuID_, static_cast<int16_t>(position + 3)), true);
}

void RWorkspaceManager::UpdateWorkspaceMenu() {
    if (menuID_ == kTemporaryMenu) return;
    // Deleting from the bottom up keeps the numbers of the items still to be deleted from
    // shifting.
    for (int16_t item = CountMenuItems(menuID_); item >= kFirstWorkspaceItem; --item)
        DeleteMenuItem(menuID_, item);
    // Fills the menu from userList_ and not from current_, because this is also called while the
    // built-in list is current, and built-in workspaces must not show up in the menu.
    for (int32_t i = 1; i <= userList_.Count(); ++i)
        InsertMenuItem(menuID_, WorkspaceAt(userList_, i)->name, -1, -1, false);
}

void RWorkspaceManager::ApplyAt(int32_t position) {
    RWorkspaceDock* workspace = WorkspaceAt(*current_, position);
    if (workspace == nullptr) return;
    RApplication* application = GetApplication();
    RWindow* front = application != nullptr ? application->GetFrontWindow() : nullptr;
    RDocument* document = front != nullptr ? front->GetDocument() : nullptr;
    // The front document's windows take part only if the document allows the workspace command.
    // Otherwise just the windows without a document are placed.
    if (document != nullptr && document->IsCommandAllowed(kWorkspaceCommand))
        workspace->Apply(kWorkspaceAllWindows, document);
    else
        workspace->Apply(kWorkspaceFreeWindows, nullptr);
}

// Captures the frame, the docks and the open windows of the given kind. The workspace joins the
// current list only once it is complete, so a failure during the capture leaves the lists
// unchanged.
RWorkspaceDock* RWorkspaceManager::CreateWorkspace(const RString& name, int16_t kind) {
    RApplication* application = FailIfNull(GetApplication());
    auto* workspace = FailIfNull(new RWorkspaceDock);
    if (std::optional<CaughtFailure> failure = CatchFailure([&] {
            workspace->name.Assign(name);
            workspace->version = RWorkspaceDock::kCurrentVersion;
            application->GetFrameRect(&workspace->frame);
            workspace->frameState = application->GetFrameShowState();
            // A minimised frame is stored as normal, so that applying the workspace does not
            // minimise the program.
            if (workspace->frameState == NativeWindowSpec::kMinimised)
                workspace->frameState = NativeWindowSpec::kNormal;
            workspace->toolbarsShown = ArePalettesShown() ? 1 : 0;
            if (DockManager* docks = GetDockManager())
                workspace->dockText.CaptureBlock([&](RStream& text) { docks->WriteTo(text); });
            RDocument* front = GetFrontDocument();
            PointerList& windows = GetWindowList();
            for (int32_t i = 1; i <= windows.Count(); ++i) {
                auto* window = static_cast<RWindow*>(windows.At(i));
                if (!window->IsSavedWithWorkspace()) continue;
                RDocument* document = window->GetDocument();
                // Of the windows that have a document, only those of the front-most one are
                // captured; the kind then decides whether they or the free windows stay in.
                if (document != nullptr && document != front) continue;
                if (!WorkspaceKindConcerns(kind, document != nullptr)) continue;
                RWorkspaceWindow* record = workspace->AddWindowRecord();
                window->GetPlacement(&record->placement);
                record->type = window->GetTemplateID();
                record->shown = window->IsShown();
                record->extraInfo.Capture(
                    [&](RStream& text) { window->WriteWorkspaceState(text); });
            }
        })) {
        delete workspace;
        RaiseFailure(failure->code, failure->message);
        return nullptr;
    }
    workspace->manager = this;
    current_->Append(workspace);
    UpdateWorkspaceMenu();
    // A new workspace of the user's also becomes the layout for documents without a record of
    // their own. Captures into the built-in list, such as the one in WriteTo, must not replace
    // that layout.
    if (current_ != &builtInList_) SetDefaultDocument(workspace);
    return workspace;
}

void RWorkspaceManager::RemoveBuiltIn(const char* name) {
    if (RWorkspaceDock* workspace = FindBuiltIn(name)) {
        // Taken off the list before it is deleted, so that the list never holds a freed workspace.
        builtInList_.Remove(workspace);
        delete workspace;
    }
}

RWorkspaceDock* RWorkspaceManager::FindBuiltIn(const char* name) const {
    const RString31 wanted(name);
    for (int32_t i = 1; i <= builtInList_.Count(); ++i) {
        RWorkspaceDock* workspace = WorkspaceAt(builtInList_, i);
        // A match inside a string of the same length can only be the whole string, so the two
        // tests together mean equality. "My System Palettes" contains "System Palettes" but has 18
        // bytes against 15, and is passed over.
        if (workspace->name.GetByteLength() == wanted.GetByteLength() &&
            workspace->name.Find(wanted, 0) >= 0)
            return workspace;
    }
    return nullptr;
}

// Stores a copy, so that deleting the user's workspace later does not take the default along. The
// copy is made before the old default is removed, so a failed copy leaves the old one in place.
void RWorkspaceManager::SetDefaultDocument(RWorkspaceDock* workspace) {
    RWorkspaceDock* copy = workspace->MakeCopy(RString31(kDefaultDocument));
    if (copy == nullptr) return;
    RemoveBuiltIn(kDefaultDocument);
    copy->manager = this;
    builtInList_.Append(copy);
}

void RWorkspaceManager::SaveCurrentArrangement() {
    RString255 base;
    ReadResourceString(base, kNameBaseList, 1);
    RString255 name(base);
    RString15 number;
    // If the highest number in use after the base name is 3, the dialog proposes the base name
    // followed by 4.
    number.SetLong(WorkspaceNames::HighestNumberAfter(*current_, base) + 1);
    name.Append(number);
    const uint32_t item = Dialogs().RunSaveDialog(name);
    // The name is tested here again, so an empty one creates nothing even if the dialog let it
    // through.
    if (item != WorkspaceDialogs::kOKItem || !TWSSaveDlgBehavior::AllowsEnd(item, name)) return;
    RString31 chosen(name);
    WorkspaceNames::ProtectMenuText(chosen);
    // Comes last because shortening the name and protecting its menu characters can both change
    // it, and so make it equal to one already in the list.
    WorkspaceNames::MakeUniqueName(*current_, chosen);
    CreateWorkspace(chosen, kWorkspaceAllWindows);
}

void RWorkspaceManager::ManageWorkspaces() {
    // Row 0 names no workspace, so a dialog that leaves it alone causes no deletion.
    int32_t row = 0;
    const uint32_t item = Dialogs().RunManageDialog(*current_, &row);
    RWorkspaceDock* workspace = WorkspaceAt(*current_, row);
    if (item != WorkspaceDialogs::kOKItem || workspace == nullptr) return;
    current_->Remove(workspace);
    delete workspace;
    UpdateWorkspaceMenu();
}

// Answers false when there is no such workspace, in which case no window has been touched.
bool RWorkspaceManager::ApplySystemPalettes() {
    RWorkspaceDock* workspace = FindBuiltIn(kSystemPalettes);
    if (workspace == nullptr) return false;
    workspace->Apply(kWorkspaceFreeWindows, nullptr);
    return true;
}

void RWorkspaceManager::ApplyDocumentLayout(RDocument* document, RWorkspaceDock* record) {
    // A scene's record left its temporary manager: the windows it asks for are this one's.
    if (record != nullptr) record->manager = this;
    // A document without a record of its own gets the default layout; if that is missing too, its
    // windows stay as they are.
    RWorkspaceDock* workspace = record != nullptr ? record : FindBuiltIn(kDefaultDocument);
    if (workspace != nullptr) workspace->Apply(kWorkspaceDocumentWindows, document);
}

void RWorkspaceManager::WriteSection(RStream& stream, uint32_t tag, PointerList& list) {
    TaggedText::PutTokenAndBegin(stream, tag, false);
    WriteList(kListTag, stream, &list);
    TaggedText::PutEnd(stream);
}

void RWorkspaceManager::WriteTo(RStream& stream) {
    WriteSection(stream, kUserSectionTag, userList_);
    WithBuiltInList([&] {
        // LoadBuiltInWorkspaces clears the flag, so the first write after it stores the palettes
        // workspace as loaded. That write sets the flag again, and later ones capture the current
        // arrangement instead.
        if (captureOnWrite_) {
            // The old workspace has to go first, as FindBuiltIn answers the first of a name and
            // would keep finding it.
            RemoveBuiltIn(kSystemPalettes);
            CreateWorkspace(RString31(kSystemPalettes), kWorkspaceFreeWindows);
        } else {
            captureOnWrite_ = true;
        }
    });
    WriteSection(stream, kBuiltInSectionTag, builtInList_);
}

void RWorkspaceManager::WriteListItem(uint32_t, RStream& stream, PointerList* list, int32_t index) {
    WorkspaceAt(*list, index)->WriteTo(stream);
}

// Both sections hold the same kind of list. Which one is filled depends only on where current_
// points while ReadTag runs, and a section with another tag is not read at all.
void RWorkspaceManager::ReadSection(uint32_t tag, RStream& stream) {
    if (tag == kUserSectionTag) ReadFrom(stream);
    if (tag == kBuiltInSectionTag) WithBuiltInList([&] { ReadFrom(stream); });
}

void RWorkspaceManager::ReadTag(uint32_t tag, RStream& stream) {
    if (tag != kListTag) return RStreamable::ReadTag(tag, stream);
    ReadList(RWorkspaceDock::kTag, stream, current_);
    UpdateWorkspaceMenu();
}

// The workspace is in the list before its text is read, so if reading fails the list still owns it
// and the destructor frees it.
void RWorkspaceManager::ReadListItem(uint32_t, RStream& stream, PointerList* list) {
    auto* workspace = FailIfNull(new RWorkspaceDock);
    workspace->manager = this;
    list->Append(workspace);
    workspace->ReadFrom(stream);
}

void RWorkspaceManager::LoadResourceWorkspaces() {
    const int32_t count = CountResources(kFactoryType);
    for (int32_t index = 1; index <= count; ++index) {
        RResourceStream* stream = NewResourceStream(GetIndexedResource(kFactoryType, index));
        if (stream == nullptr) continue;
        // Caught only so that the stream is deleted before the failure goes on; workspaces already
        // read stay in the list.
        std::optional<CaughtFailure> failure = CatchFailure([&] { ReadFrom(*stream); });
        delete stream;
        if (failure) RaiseFailure(failure->code, failure->message);
    }
}

void RWorkspaceManager::LoadBuiltInWorkspaces() {
    for (RResourceFile* file = GetCurrentResourceFile(); file != nullptr;
         file = file->GetNextFile()) {
        CurrentResourceFileScope scope(file);
        LoadResourceWorkspaces();
    }
    // The prefixes have to be gone before the menu is built, since it shows the names as they
    // stand.
    WorkspaceNames::StripPlatformPrefixes(*current_);
    UpdateWorkspaceMenu();
    // Without factory workspaces the built-in list stays empty and the start-up windows
    // take their default places.
    if (RWorkspaceDock* chosen = FindForScreen(*current_)) {
        // Both built-in workspaces start as copies of the same one, which itself stays in the
        // current list. Each copy needs its manager set, as MakeCopy leaves it null.
        RWorkspaceDock* palettes = chosen->MakeCopy(RString31(kSystemPalettes));
        palettes->manager = this;
        builtInList_.Append(palettes);
        RWorkspaceDock* document = chosen->MakeCopy(RString31(kDefaultDocument));
        document->manager = this;
        builtInList_.Append(document);
    }
    // Keeps the next WriteTo from replacing the palettes workspace just set up with a capture of
    // the current windows.
    captureOnWrite_ = false;
}

// Hands the first workspace over to the caller, or null from an empty list. Its manager is cleared
// because a temporary one is about to be destroyed; ApplyDocumentLayout later sets the manager
// that applies it.
RWorkspaceDock* RWorkspaceManager::TakeFirst() {
    auto* workspace = static_cast<RWorkspaceDock*>(current_->PopFirst());
    if (workspace != nullptr) workspace->manager = nullptr;
    return workspace;
}

// The caller owns the answer. Further workspaces in the stream are freed with the temporary
// manager.
RWorkspaceDock* ReadWorkspaceManager(RStream& stream) {
    RWorkspaceManager manager(RWorkspaceManager::kTemporaryMenu);
    manager.ReadFrom(stream);
    return manager.TakeFirst();
}

// Captures the front document's windows, writes them as a user section and also hands the record
// to the caller, who owns it.
RWorkspaceDock* WriteDocumentWindowsRecord(RStream& stream) {
    RWorkspaceManager manager(RWorkspaceManager::kTemporaryMenu);
    manager.CreateWorkspace(RString31(kDocumentWindows), kWorkspaceDocumentWindows);
    manager.WriteSection(stream, RWorkspaceManager::kUserSectionTag,
                         const_cast<PointerList&>(manager.GetUserList()));
    return manager.TakeFirst();
}

// The counterpart of the two functions above, for giving back a record they handed out.
void FreeWorkspaceRecord(RWorkspaceDock* record) {
    delete record;
}
