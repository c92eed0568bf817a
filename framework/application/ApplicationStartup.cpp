/*
 * Brings the application up, tears it down, and carries out the commands that create, open and
 * choose documents. Start works in two stages: first the shell, threads and resource files, then
 * menus, view classes, preferences, toolbar and status bar, after which it hands over to Run. The
 * order matters because the toolbar and status bar are built from templates in the resource files,
 * using the classes that InitApplication registers. Failures travel through CatchFailure and
 * RaiseFailure: the document methods undo their half-done work and then raise the same code again
 * for their caller.
 */
#include <memory>
#include <optional>
#include <string_view>

#include "foundation/clipboard/RClipboardBehavior.h"
#include "foundation/failure/Failure.h"
#include "foundation/files/FileTypes.h"
#include "foundation/files/RFileSpec.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/objects/ClassRegistry.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "foundation/resources/ResourceHandle.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/threads/CoThreads.h"
#include "foundation/utilities/UISettings.h"
#include "foundation/utilities/ValueRecords.h"
#include "framework/application/RApplication.h"
#include "framework/application/RFileListCommands.h"
#include "framework/application/RTooltipBehavior.h"
#include "framework/application/StandardCommands.h"
#include "framework/behaviors/RTabOrderBehavior.h"
#include "framework/buttons/DrawnButtonUnit.h"
#include "framework/clipboard/RClipboardViewWindow.h"
#include "framework/colors/ColorUnit.h"
#include "framework/controls/ControlUnit.h"
#include "framework/dialogitems/DialogItemUnit.h"
#include "framework/dialogs/Alerts.h"
#include "framework/docking/DockManager.h"
#include "framework/docking/RDockableWindow.h"
#include "framework/documents/DocumentCodes.h"
#include "framework/documents/RDocument.h"
#include "framework/documents/RFileDocument.h"
#include "framework/drawers/SharedDrawers.h"
#include "framework/fields/FieldUnit.h"
#include "framework/numberfields/NumberFieldUnit.h"
#include "framework/scrollviews/ScrollViewUnit.h"
#include "framework/sliders/SliderUnit.h"
#include "framework/status/StatusUnit.h"
#include "framework/tables/TableUnit.h"
#include "framework/tabs/TabViewUnit.h"
#include "framework/toolbars/RToolbarBehavior.h"
#include "framework/toolbars/TToolbarView.h"
#include "framework/toolbars/ToolbarList.h"
#include "framework/toolbars/ToolbarUnit.h"
#include "framework/valuesliders/ValueSliderUnit.h"
#include "framework/views/ViewServer.h"
#include "framework/widgets/WidgetUnit.h"
#include "framework/windows/DocumentWindowService.h"
#include "framework/windows/RWindow.h"
#include "framework/windows/WindowList.h"
#include "platform/dialogs/DialogTemplate.h"
#include "platform/entry/WinMain.h"
#include "platform/shell/RPlatformShell.h"
#include "platform/shell/TranslationTables.h"
#include "platform/toolbox/ToolboxMessages.h"

namespace {

// The status bar window's template.

// Start-up failure codes of the memory check's answers.
int16_t MemoryRefusalCode(uint16_t answer) {
    // The subtraction writes a 16-bit code as the negative number it stands for: 35533 - 65536 is
    // -30003, and the next two give -30004 and -30005. Another nonzero answer still stops the
    // start-up, but with code 0.
    switch (answer) {
        case '"':
            return static_cast<int16_t>(35533 - 65536);
        case '#':
            return static_cast<int16_t>(35532 - 65536);
        case '$':
            return static_cast<int16_t>(35531 - 65536);
        default:
            return 0;
    }
}

// The framework's units, in the order they register their classes. Units that come with
// later layers join the table as they are built.
void StartDocking() {
    InitDockingUnit();
}

// InitApplication walks this table once, before it builds the main toolbar, so a class that a
// window template uses has to be registered by one of these entries or by the calls around that
// loop.
void (*const kFrameworkUnits[])() = {
    InitToolbarUnit, StartDocking,        RegisterWindowClasses, InitDrawerUnit,
    InitControlUnit, InitScrollViewUnit,  InitDialogItemUnit,    InitTableUnit,
    InitStatusUnit,  InitFieldUnit,       InitDrawnButtonUnit,   InitTabViewUnit,
    InitSliderUnit,  InitValueSliderUnit, InitNumberFieldUnit,   InitWidgetUnit,
    InitColorUnit,
};

// The tools that the space bar with and without the command key picks.
constexpr int16_t kCommandSpaceTool = 9420;
constexpr int16_t kSpaceTool = 9400;
constexpr int16_t kMainToolbarTemplate = 850;
constexpr int16_t kStatusBarTemplate = 851;
constexpr uint32_t kViewTemplateType = 0x56696577;  // 'View'
constexpr uint32_t kToolView = 0x746F6F6C;          // 'tool'

// A dockable window built from a template of the data file, docked without a relayout;
// null when the data file has no such template.
RDockableWindow* BuildDockedWindow(int16_t templateID, int16_t side) {
    // The handle serves only as a test that the template exists; the temporary unique_ptr deletes
    // it again before the views are created.
    if (!std::unique_ptr<RResourceHandle>(GetResource(kViewTemplateType, templateID)))
        return nullptr;
    RWindow* window = GetViewServer().CreateViewsByID(templateID, nullptr);
    // The cast also gives null for a null window, and deleting null does nothing, so one branch
    // covers both a failed build and a template that describes another kind of window.
    auto* dockable = dynamic_cast<RDockableWindow*>(window);
    if (dockable == nullptr) {
        delete window;
        return nullptr;
    }
    DockWindowAt(dockable, side, false);
    return dockable;
}

// The open dialog's options button follows the application's answer.
int32_t AskFileDialogOptions(int32_t reason, int32_t command, const PointerList* types,
                             uint32_t currentType, void* application) {
    // The pointer went in as an RApplication in ChooseFilesToOpen and has to come out as exactly
    // that type: a void pointer carries no type, so passing a base class pointer there could give
    // a wrong address here.
    return static_cast<RApplication*>(application)
        ->GetFileDialogOptions(reason, command, types, currentType);
}

// The save dialog's options button follows the document being saved.
int32_t AskDocumentSaveOptions(int32_t reason, int32_t command, const PointerList* types,
                               uint32_t currentType, void* document) {
    // ChooseFileToSave passes this function only together with a document that is not null, so the
    // pointer needs no test. The same holds for CheckDocumentSaveName.
    return static_cast<RFileDocument*>(document)->SaveOptions(reason, command, types, currentType);
}

// The save dialog's test of the chosen name is the document's too.
bool CheckDocumentSaveName(int32_t step, const char* path, void* document) {
    return static_cast<RFileDocument*>(document)->CheckSaveName(step, RString255(path));
}

// Alerts show as dialogs from the program's own file once it is open, unless whoever runs
// the application answers them itself.
void ShowAlertsFromTheProgramFile() {
    AlertHooks& alerts = GetFoundationHooks().alerts;
    // A hook that differs from the default one means that somebody else already answers the
    // alerts, and it is left in place.
    if (alerts.showAlertWithParams != DefaultFoundationHooks().alerts.showAlertWithParams) return;
    // Uses whatever file is current now, so this has to run after OpenResourceFiles has set one.
    SetAlertResourceFile(GetCurrentResourceFile());
    InstallAlertHook();
}

}  // namespace

// Runs the whole life of the application and returns when it is over. The teardown at the end is
// reached when Run returns normally or when the shell's CanRun refuses; a failure in either stage
// returns before it.
void RApplication::Start() {
    // A failure in this first stage ends Start without a report from here. OpenResourceFiles shows
    // its own message when the data file can't be opened, and the alert hook is installed only
    // after that step.
    if (CatchFailure([&] {
            if (shell_->Initialize() == 0) RaiseSilentFailure();
            shell_->FillUISettings(GetUISettings());
            InitCoThreads();
            OpenResourceFiles();
            ShowAlertsFromTheProgramFile();
        })) {
        return;
    }
    if (std::optional<CaughtFailure> failure = CatchFailure([&] {
            // Leaves only the lambda, with no failure, so Run is skipped and control goes on to
            // the teardown below.
            if (!shell_->CanRun()) return;
            // The inner catch exists to take the startup dialog down before the failure goes on to
            // the outer catch, which reports it. Failures out of Run don't pass through here.
            if (std::optional<CaughtFailure> startup = CatchFailure([&] {
                    const uint16_t memory = shell_->CheckMemory(true);
                    // Zero means there is enough memory to start; other answers become a failure
                    // code before menus or windows exist.
                    if (memory != 0) RaiseFailure(MemoryRefusalCode(memory), 0);
                    LoadTranslationTables();
                    OpenStartupDialog();
                    InitMenus();
                    // Has to come before OpenStatusBar, which builds its window from a template
                    // and so depends on the classes registered in here.
                    InitApplication(kTextFileType, kSignature);
                    LoadPreferences();
                    InstallClipboardWindowMaker();
                    InstallClipboardManager();
                    OpenStatusBar();
                    shell_->UpdateBackgroundBrush();
                    shell_->ShowFrameWindow();
                    WriteMissingPreferences();
                    // Closing is queued rather than done here, so the startup dialog stays up
                    // until the event loop takes the command from the queue.
                    QueueCommand(new RCloseStartupDialogCommand(this));
                })) {
                CloseStartupDialog();
                RaiseFailure(startup->code, startup->message);
            }
            Run();
        })) {
        ReportFailure(failure->code, failure->message);
        return;
    }
    FreeMenus();
    // Windows the application never listed (docked windows that were never opened) go
    // with the dock manager.
    while (RWindow* window = GetWindowList().LastObject<RWindow>()) {
        // The loop asks for the last window again on each turn, so it ends only because closing or
        // deleting a window takes it off the list.
        window->Close();
        delete window;
    }
    FreeDetachedToolbars();
    FreeDockManager();
    ReleaseTranslationTables();
}

// Deletes the application itself, so nothing may touch its members after that line. The shell
// pointer is copied to a local first, and ownership is given up so that the shell outlives the
// application and can be told to quit before it is deleted here.
void RApplication::Free() {
    ShutdownCoThreads();
    RPlatformShell* shell = shell_;
    ownsShell_ = false;
    delete this;
    shell->Quit();
    delete shell;
}

// Registers the classes before it opens the toolbar, since building a window from its template
// needs them. The type and signature are stored first.
void RApplication::InitApplication(uint32_t mainFileType, uint32_t signature) {
    mainFileType_ = mainFileType;
    signature_ = signature;
    // The application is the last handler of the chain: loops that follow GetNextHandler from the
    // target stop after it.
    SetNextHandler(nullptr);
    RegisterClassId("RView", FourCharCode("view"));
    // One class may answer to several IDs; templates that say 'dflt' get a plain RView as well.
    RegisterClassId("RView", FourCharCode("dflt"));
    RegisterClassId("RIncludeView", FourCharCode("inc@"));
    RegisterClassId("RScrollView", FourCharCode("scrl"));
    RegisterClassId("RMouseAction", FourCharCode("trak"));
    for (void (*unit)() : kFrameworkUnits) unit();
    RegisterColorAndSliderClasses();
    RegisterValueSliderIcons();
    RebuildDocumentFileTypes();
    QueueCommand(new RPollEventsCommand(this));
    InstallDocumentWindows();
    AddStartupBehaviors();
    OpenMainToolbar();
    SetCommandSpaceTool(kCommandSpaceTool);
    SetSpaceTool(kSpaceTool);
}

void RApplication::AddStartupBehaviors() {
    // The application is no view: a view's tab order owned by it would search nothing.
    AddBehavior(new RAppTabBehavior());
    // HandleEventObject offers an event to the first enabled behavior before DispatchEvent sees
    // it, so what is added here can take events away from the normal handling.
    AddBehavior(new RToolbarBehavior());
    AddBehavior(new RTooltipBehavior());
}

void RApplication::OpenMainToolbar() {
    // Without the template, or without a toolbar view in it, the method returns quietly and the
    // application runs without a main toolbar.
    RDockableWindow* window = BuildDockedWindow(kMainToolbarTemplate, kDockTop);
    auto* toolbar =
        window != nullptr ? dynamic_cast<TToolbarView*>(window->FindSubview(kToolView)) : nullptr;
    if (toolbar == nullptr) return;
    toolbar->LoadTools(kMainToolbarTemplate, nullptr);
    toolbar->FitToOrientation(kLayoutHorizontal);
    // BuildDockedWindow docked the window while it was still empty. It is docked again now that
    // the tools are loaded and the view has been fitted to a horizontal layout, and only then
    // opened.
    DockWindowAt(window, kDockTop, false);
    OpenOrLayOutPalette(window);
}

void RApplication::OpenStatusBar() {
    RDockableWindow* bar = BuildDockedWindow(kStatusBarTemplate, kDockBottom);
    if (bar == nullptr) return;
    // Remembered even when the settings hide the bar: it then stays docked but unopened, ready to
    // be opened later.
    statusBarWindow_ = bar;
    if (GetUISettings().showStatusBar != 0) bar->Open();
}

// Finds the data file through the program file's spec, opens it, and puts an optional override
// file in front of it. A resource file that is already current is kept, and then neither file is
// opened.
void RApplication::OpenResourceFiles() {
    if (GetCurrentResourceFile() != nullptr) return;
    RFileSpec* program = FailIfNull(shell_->GetProgramFile());
    std::unique_ptr<RFileSpec> data(FailIfNull(program->NewResourceFileSpec()));
    // The path is taken before anything can fail, so the message about a missing data file can
    // name it.
    RString1023 path;
    data->GetFullPath(path);
    if (std::optional<CaughtFailure> failure =
            CatchFailure([&] { dataFile_ = FailIfNull(OpenResourceFileOfSpec(*data)); })) {
        ShowDataFileMissingMessage(path.GetBuffer());
        RaiseFailure(failure->code, failure->message);
        return;
    }
    // The same spec is turned into the override file's by changing its extension, so this must
    // wait until the data file is open.
    data->SetExtension("OVR");
    if (data->Exists()) {
        overrideFile_ = OpenResourceFileOfSpec(*data);
        // Linking the data file behind the override makes a lookup try the override first and fall
        // back to the data file. An override that gives null is ignored, while a missing data file
        // stops the start.
        if (overrideFile_ != nullptr) overrideFile_->SetNextFile(dataFile_);
    }
    SetCurrentResourceFile(overrideFile_ != nullptr ? overrideFile_ : dataFile_);
}

// The startup dialog is optional: when loading or showing it fails, the failure is dropped, the
// unique_ptr deletes the dialog and startupDialog_ stays null, which CloseStartupDialog and
// ShowStartupStatus both accept.
void RApplication::OpenStartupDialog() {
    auto dialog = std::make_unique<DialogTemplate>();
    const std::optional<CaughtFailure> failure = CatchFailure([&] {
        dialog->LoadDialog(GetSplashDialogID(false));
        dialog->ShowModeless();
    });
    if (!failure) startupDialog_ = dialog.release();
}

void RApplication::CloseStartupDialog() {
    if (startupDialog_ == nullptr) return;
    std::unique_ptr<DialogTemplate> dialog(startupDialog_);
    // Cleared before Close, so a call that comes back in while the dialog is closing finds null
    // and returns. The local unique_ptr deletes the dialog at the end.
    startupDialog_ = nullptr;
    dialog->Close();
}

void RApplication::ShowStartupStatus(int16_t item, const RString& text) {
    if (startupDialog_ == nullptr) return;
    startupDialog_->SetItemText(
        item, std::string_view(text.GetBuffer(), static_cast<size_t>(text.GetByteLength())));
}

// Queues a command instead of opening anything directly, so the work happens inside the event
// loop, where ProcessOneEvent catches its failures. A file from the command line wins over the
// untitled document.
void RApplication::OpenStartupDocuments() {
    RFileSpec* file = TakeCommandLineFile();
    if (file != nullptr) {
        PointerList files;
        files.Append(file);
        uint32_t type = 0;
        file->GetFileType(type);
        QueueCommand(new ROpenDocumentsCommand(GetOpenKind(file), files, type));
        openedFromCommandLine_ = true;
        return;
    }
    if (openUntitledAtStart_) QueueCommand(new RNewDocumentCommand(10, this));
}

void RApplication::RaiseSilentFailure() {
    RaiseSilentCancel();
}

// Exports the clipboard and writes the preferences before it closes documents, so both have
// happened even if the user then cancels. Documents go before windows; a failure raised while one
// closes leaves the rest open.
void RApplication::Quit() {
    if (RClipboardBehavior* clipboard = GetClipboardBehavior()) clipboard->ExportClipboard(false);
    WritePreferencesFile();
    // A cancelled save question ends the quit with the silent failure.
    while (RDocument* document = documents_.LastObject<RDocument>()) document->Close();
    while (RWindow* window = windows_.LastObject<RWindow>()) {
        window->Close();
        // Taken off the list by hand before the delete, so the next turn can't find a window that
        // no longer exists.
        windows_.Remove(window);
        delete window;
    }
}

void RApplication::NewUntitledDocument(int32_t command) {
    const int32_t kind = GetDocumentKindForFile(command, nullptr);
    RDocument* document = FailIfNull(NewDocument(kind, nullptr, 0));
    if (std::optional<CaughtFailure> failure = CatchFailure([&] {
            document->SetKind(kind);
            document->InitContent();
            document->ContentReady(0);
            RString255 title;
            document->MakeUntitledTitle(title);
            document->SetTitle(title);
            document->Open(false);
        })) {
        // Zeroing the change count first makes the half-built document count as unchanged when it
        // closes.
        document->SetChangeCount(0);
        document->Close();
        RaiseFailure(failure->code, failure->message);
    }
    InvalidateWindowMenu();
}

// Takes the files off the list one at a time and owns each until a document takes it over. With
// files A, B and C where B fails, A stays open, C is deleted without being opened, and B's failure
// is raised again.
void RApplication::OpenDocuments(int32_t command, PointerList* files, uint32_t type) {
    while (auto* file = static_cast<RFileSpec*>(files->PopFirst())) {
        RDocument* document = nullptr;
        bool addedToRecent = false;
        // The recent files take the file as given: a file document keeps its file spec in its
        // handler, not in the document.
        std::unique_ptr<RFileSpec> opened;
        std::optional<CaughtFailure> failure = CatchFailure([&] {
            // A file that is already open only has its windows brought up. The spec isn't needed
            // then, so it is deleted here and the pointer cleared to keep the failure path from
            // deleting it twice.
            if (RDocument* open = FindDocumentForFile(file)) {
                open->ShowWindows();
                delete file;
                file = nullptr;
                return;
            }
            if (!CanOpenFile(command, file)) RaiseFailure(kFailNoDocumentForFile, 0);
            const int32_t kind = GetDocumentKindForFile(command, file);
            // A copy made before NewDocument takes the original; it feeds the recent files entry
            // and lets the failure path find that entry again.
            opened.reset(MakeFileSpec(kind));
            opened->CopyFrom(*file);
            document = NewDocument(kind, file, type);
            if (document == nullptr) RaiseFailure(kFailNoDocumentForFile, 0);
            file = nullptr;  // the document owns it now
            RFileSpec* recent = MakeFileSpec(kind);
            recent->CopyFrom(*opened);
            AddRecentFile(recent, type);
            addedToRecent = true;
            document->SetKind(kind);
            document->ReadDocument(type, 0);
            document->ContentReady(0);
            document->Open(false);
        });
        if (!failure) continue;
        if (addedToRecent) RemoveRecentFile(*opened);
        if (document != nullptr) document->Close();
        // Not null only when the failure came before a document took the spec over.
        delete file;
        files->DisposeAll([](void* item) { delete static_cast<RFileSpec*>(item); });
        RaiseFailure(failure->code, failure->message);
    }
}

// Fills the list with at most one file and returns false when the user cancels. The file types are
// built for this one dialog and freed on every path.
bool RApplication::ChooseFilesToOpen(int32_t command, PointerList* files, uint32_t* type) {
    CloseStartupDialog();
    auto* types = new PointerList;
    RFileSpec* file = nullptr;
    bool chosen = false;
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        uint32_t defaultType = defaultFileType_;
        ChooseFileTypes(command, types, &defaultType);
        *type = defaultType;
        file = MakeFileSpec(command);
        chosen = shell_->ChooseFileToOpen(command, file, types, type, defaultType,
                                          AskFileDialogOptions, this);
        if (!chosen) return;
        // Stores the type as picked in the dialog. The next line may replace kAnyFileType with the
        // file's own type, but the remembered default stays kAnyFileType.
        SetDefaultFileType(command, *type);
        if (*type == kAnyFileType) file->GetFileType(*type);
        files->Append(file);
        file = nullptr;
    });
    // Null once the list has taken the file, so this deletes it only after a cancel or a failure.
    delete file;
    FreeFileTypeList(types);
    if (failure) RaiseFailure(failure->code, failure->message);
    return chosen;
}

// The file and the type list stay the caller's; nothing is freed here, whether the user chooses,
// cancels or a failure is raised. Without a document the dialog gets no callbacks.
bool RApplication::ChooseFileToSave(int32_t command, RFileSpec* file, PointerList* types,
                                    uint32_t* type, RFileDocument* document) {
    bool chosen = false;
    if (std::optional<CaughtFailure> failure = CatchFailure([&] {
            chosen = shell_->ChooseFileToSave(
                command, file, types, type, document != nullptr ? AskDocumentSaveOptions : nullptr,
                document, document != nullptr ? CheckDocumentSaveName : nullptr, document);
            if (chosen && *type == kAnyFileType) file->GetFileType(*type);
        })) {
        RaiseFailure(failure->code, failure->message);
    }
    return chosen;
}

void RApplication::ShowAboutBox() {
    DialogTemplate about;
    about.LoadDialog(GetSplashDialogID(true));
    about.RunModal();
}
