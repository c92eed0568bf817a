#pragma once
#include <cstdint>

#include "foundation/containers/PointerList.h"
#include "foundation/events/RCommandContext.h"
#include "foundation/geometry/LongRect.h"
#include "foundation/geometry/ShortRect.h"
#include "framework/application/RRecentFiles.h"
#include "platform/entry/ApplicationFactory.h"

class DialogTemplate;
class RCommandBase;
class RDocument;
class REvent;
class RFileDocument;
class RFileSpec;
class RMenuBar;
class RMouseAction;
class RPlatformShell;
class RResourceFile;
class RStream;
class RString;
class RTooltipBehavior;
class RView;
class RWindow;
class RWorkspaceWindow;

// The application: the handler at the end of every chain and the owner of the queue of
// events and commands, the documents and windows, the target, the menus and the platform
// shell. The program's application derives from it and overrides the start-up hooks.
//
// The queue is ordered by priority, lower numbers first, equal priorities in the order
// queued. One item repeats: the poll command, which asks the shell for the next message
// and runs the idle handling when none waits. Start runs the whole program; the loop ends
// when the quitting flag is set.
class RApplication : public RCommandContext, public REntryApplication {
public:
    static constexpr uint32_t kSignature = 0x4B565245;     // 'KVRE'
    static constexpr uint32_t kTextFileType = 0x54455854;  // 'TEXT'
    static constexpr int16_t kWindowMenuID = 8;
    static constexpr int16_t kMainMenuBarID = 128;

    // Takes over the shell (deleted with the application); null makes the platform's own.
    // The new application becomes the process's application.
    explicit RApplication(RPlatformShell* shell = nullptr);
    ~RApplication() override;

    // Start-up, the loop and the end: returns when the program quits.
    void Start() override;
    // Shuts the threads down, deletes the application and ends the shell.
    void Free() override;

    // The framework's part of the initialisation; the program's application calls it.
    virtual void InitApplication(uint32_t mainFileType, uint32_t signature);
    // The behaviours start-up gives the application: the tab order through the target's
    // window, tooltips and the toolbars' state.
    void AddStartupBehaviors();
    // The main toolbar window ('View' 850), docked at the top; opened when palettes are
    // shown, else only laid out.
    virtual void OpenMainToolbar();
    virtual void OpenStatusBar();
    virtual void InitMenus();
    virtual void FreeMenus();
    // The name of the resource data file that belongs to the program file.
    virtual void GetProgramFolderPath(RString& name);
    // The folder path of the program file (ofProgramFile), or the path of the program
    // folder; both end with the separator.
    void GetProgramFileName(RString& path, bool ofProgramFile);
    RFileSpec* GetProgramFileObject();
    // The 'DLOG' of the start-up dialog and of the About box.
    virtual int16_t GetSplashDialogID(bool) { return 3800; }

    // RCommandContext
    REventHandler* GetNextHandler() override { return nullptr; }
    bool DoMenuCommand(int32_t number) override;
    void PrepareMenus() override;
    bool DoKeyEvent(REvent* event) override;
    void QueueCommand(RCommandBase* command) override;

    // The target receives keys and commands first. Null or the application itself makes
    // the application the target.
    virtual REventHandler* GetTarget();
    virtual void SetTarget(REventHandler* handler);
    virtual RMouseAction* TrackMouseAction(const LongPoint& start, ShortPoint hysteresis,
                                           RMouseAction* action);
    // A mouse action that takes over a press dragged out of a toolbar's tool; the
    // framework has none.
    virtual RMouseAction* NewTracker(const LongPoint&, const LongRect&, int16_t) { return nullptr; }
    virtual bool IsInForeground() { return inForeground_; }
    virtual void InvalidateAllWindows(bool withFloating);
    // True while the front window runs a modal loop or a platform dialog is up.
    virtual bool IsQuitBlocked();
    virtual RWindow* GetActiveWindow();
    virtual RWindow* GetFrontWindow();

    // Files and documents; the program's application overrides the kinds.
    virtual bool CanOpenFile(int32_t, RFileSpec*) { return true; }
    virtual RDocument* FindDocumentForFile(RFileSpec* file);
    virtual int32_t GetDocumentKindForFile(int32_t kind, RFileSpec*) { return kind; }
    // A new, empty file specification with the application's creator code; the caller
    // owns it.
    virtual RFileSpec* MakeFileSpec(int32_t kind);
    virtual RDocument* NewDocument(int32_t kind, RFileSpec* file, uint32_t type);
    // The open dialog: a chosen file is appended to the list. False when cancelled.
    virtual bool ChooseFilesToOpen(int32_t command, PointerList* files, uint32_t* type);
    // The save dialog over the file (its name suggested) and the type list; the document's
    // SaveOptions answers the dialog's options callback and its CheckSaveName the dialog's
    // test of the chosen path. False when cancelled; otherwise the file names the choice and
    // the type is the one chosen.
    virtual bool ChooseFileToSave(int32_t command, RFileSpec* file, PointerList* types,
                                  uint32_t* type, RFileDocument* document);
    // 3 hides the file dialogs' options button.
    virtual int32_t GetFileDialogOptions(int32_t, int32_t, const PointerList*, uint32_t) {
        return 3;
    }
    virtual void ArrangeWindows(char arrangement);
    virtual void NewUntitledDocument(int32_t command);
    // Opens the files of the list in order (documents that have one show their windows);
    // the list is emptied, its file specs taken over.
    virtual void OpenDocuments(int32_t command, PointerList* files, uint32_t type);
    virtual void Quit();

    // The open documents, which are not owned: each adds itself when built and removes
    // itself when freed.
    virtual void AddDocument(RDocument* document);
    virtual void RemoveDocument(RDocument* document);
    // Windows that have no document.
    virtual void AddWindow(RWindow* window);
    virtual void RemoveWindow(RWindow* window);

    // The loop.
    virtual int32_t GetIdleInterval(bool active);
    // One idle pass over the target chain (DoIdle of the loop; the handler's own DoIdle
    // stays the application's idle work as a handler).
    virtual void RunIdle(int32_t phase);
    virtual void DispatchEvent(REvent* event);
    virtual void SetupMenusIfNeeded(REvent* event);
    virtual void HandleActivateEvent(REvent* event);
    virtual void HandleKeyDown(REvent* event);
    virtual void HandleMouseDown(REvent* event);
    virtual void HandleEraseEvent(REvent* event);
    virtual void HandlePaintEvent(REvent* event);
    virtual void HandleMouseMoved(REvent* event);
    virtual void HandleKeyUp(REvent* event);
    virtual void HandleMouseUp(REvent*) {}
    // Offers the event to the behaviours, then dispatches it by kind; frees it after.
    virtual void HandleEventObject(REvent* event);
    virtual void HandleOtherEvent(REvent*) {}
    // Asks for the cursor to be set again at the next opportunity.
    virtual void RequestCursorUpdate();
    virtual void HandleScreenChanged(REvent* event);
    virtual void HandleAppActivate(REvent* event);
    virtual void SetDocumentAreaMargins(const ShortRect& margins);
    virtual void SetUndoMenuText(bool done, int32_t command);
    virtual void SetupMenus();
    virtual RCommandBase* GetQueuedEvent();
    virtual void ProcessOneEvent();
    virtual void WaitNextEvent();
    virtual void SetForeground(bool inForeground, bool flag);
    virtual void Beep(int16_t kind);
    // The failure alert; nothing for the silent failure.
    virtual void ReportFailure(int16_t code, int32_t message);
    virtual void ShowSystemWarning(int16_t index);
    virtual void ShowAboutBox();
    // Forgets the drawing focus (the focused view's Unfocus runs).
    virtual void ClearFocus();
    virtual void GetApplicationName(RString& name);
    virtual void Run();
    virtual void EventLoop();
    virtual void GetDefaultFrame(ShortRect* rect);
    // A window that a workspace names but that is not open; the framework makes none.
    virtual RWindow* MakeWindowByKind(int16_t, RDocument*, RWorkspaceWindow*, bool*, PointerList*) {
        return nullptr;
    }
    virtual void ApplyDefaultFrame();
    // The status bar window; null while it is hidden or was never built.
    virtual RWindow* GetStatusBar();
    virtual void InstallWindowMenus(RMenuBar& bar);
    virtual void AppHookG() {}
    // Restarts (or stops) the wait before a tooltip shows.
    virtual void EnableTooltips(bool on);

    // The queue.
    // Takes the items meant for the handler out of the queue, without freeing them.
    virtual void RemoveQueuedItemsFor(REventHandler* handler);
    bool HasQueuedEvent(int32_t command, int16_t kind);
    // Runs a queued menu set-up now.
    void FlushMenuSetup();
    // Drops the queued menu set-ups and queues a fresh one.
    virtual void InvalidateMenus();
    // Marks the Window menu's list of windows for rebuilding.
    virtual void InvalidateWindowMenu() { windowMenuUpToDate_ = false; }
    int32_t CountQueuedItems() const { return queue_.Count(); }
    RCommandBase* GetQueuedItemAt(int32_t index) const;

    // Menu bars.
    void SetupMenuBarTitles(RMenuBar& bar);
    // Rebuilds the menu bar when it was marked for rebuilding.
    virtual void RebuildMenuBar();
    void ReadPopupMenus(int16_t menuID);

    // Start-up.
    // Opens the data file (and its "OVR" companion in front) as the resource chain.
    void OpenResourceFiles();
    // Shows the start-up dialog modelessly; without it the start-up goes on.
    void OpenStartupDialog();
    void CloseStartupDialog();
    void ShowStartupStatus(int16_t item, const RString& text);
    void OpenStartupDocuments();
    // Ends the start-up without an alert.
    static void RaiseSilentFailure();

    // The frame window, through the platform shell. States: 1 normal, 2 maximised, 3
    // minimised.
    virtual void GetFrameRect(ShortRect* rect);
    virtual void SetFrameRect(const ShortRect& rect, bool show);
    virtual void SetFrameShowState(int16_t state);
    virtual int16_t GetFrameShowState();
    void GetFrameClientRect(ShortRect* rect);
    void SetFrameClientSize(int16_t width, int16_t height);
    int16_t GetFrameClientWidth() const { return frameClientWidth_; }
    int16_t GetFrameClientHeight() const { return frameClientHeight_; }

    void ShowTooltip(RView* view, const LongRect& rect, const RString& text, uint32_t delayTick);

    // Set while the application closes everything to quit.
    virtual bool IsQuitting() { return quitting_; }
    void SetQuitting(bool quitting) { quitting_ = quitting; }
    int16_t GetQuitBlockLevel() const { return quitBlockLevel_; }
    void SetQuitBlockLevel(int16_t level) { quitBlockLevel_ = level; }
    virtual uint32_t GetMainFileType() { return mainFileType_; }
    uint32_t GetSignature() const { return signature_; }
    int16_t GetDispatchDepth() const { return dispatchDepth_; }
    int16_t GetIdleState() const { return idleState_; }
    int32_t GetWarningInterval() const { return warningInterval_; }
    bool OpensUntitledAtStart() const { return openUntitledAtStart_; }
    void SetOpensUntitledAtStart(bool open) { openUntitledAtStart_ = open; }
    RPlatformShell* GetShell() const { return shell_; }
    const PointerList& GetDocuments() const { return documents_; }
    const PointerList& GetWindows() const { return windows_; }
    int32_t CountItemsQueued() const { return itemsQueued_; }
    int32_t CountMouseActionsQueued() const { return mouseActionsQueued_; }

    // The preferences file in the user's configuration folder: the frame's place, the
    // recent files and the tooltip switch, as WritePreferences writes them. The program's
    // application appends its own keys by overriding both operations, calling these
    // first. A file that does not read is treated as missing.
    virtual void WritePreferences(RStream& stream);
    virtual void ReadPreferences(RStream& stream);
    // Makes the file specification and reads the file. Missing or unreadable, the default
    // frame applies and the file is written at the end of start-up; an unreadable file is
    // first kept beside it as a backup (its name followed by ".bak").
    void LoadPreferences();
    void ReadPreferencesFile();
    // Writes the whole file anew through a new file renamed over it; a failure leaves the
    // old file, is reported with the failure alert and goes no further.
    void WritePreferencesFile();
    // Writes the file when loading found it missing or unreadable (the end of start-up).
    void WriteMissingPreferences();
    bool HasPreferencesFile();
    // Null before LoadPreferences, and when the user has no configuration folder.
    RFileSpec* GetPreferencesFile() const { return preferencesFile_; }
    bool AreTooltipsShown() const { return showTooltips_; }
    void SetTooltipsShown(bool shown) { showTooltips_ = shown; }

    // Takes over the file specification (see RRecentFiles::Add).
    virtual void AddRecentFile(RFileSpec* file, uint32_t type);
    void RemoveRecentFile(const RFileSpec& file);
    // The menu set-up's part: the recent files' items, rebuilt when out of date, enabled.
    void UpdateRecentFilesMenu();
    // For a recent file's item: queues the opening of a copy of its file (command 43) and
    // answers true; false for any other item.
    bool OpenRecentFile(int16_t menuID, int16_t item);
    RRecentFiles& GetRecentFiles() { return recentFiles_; }

    // The file types of 'FTYP' 1000 appended to the list (-5 without a list).
    virtual void GetFileTypes(int32_t kind, PointerList* list);
    // The file types for a file dialog, and the type it starts with: the default file
    // type when it is a known document type or in the list, else the first listed; -7
    // when the list is empty.
    virtual void ChooseFileTypes(int32_t kind, PointerList* list, uint32_t* defaultType);
    virtual void SetDefaultFileType(int32_t kind, uint32_t type);
    uint32_t GetDefaultFileType() const { return defaultFileType_; }
    // The document kind that opens a file from the command line or a drop.
    virtual int32_t GetOpenKind(RFileSpec* file);
    // Replaces the process-wide list of document file types with GetFileTypes (2); a
    // failure leaves the old list.
    void RebuildDocumentFileTypes();

protected:
    // Rebuilds the Window menu's window and document items when out of date, then
    // checks and enables them.
    void PrepareWindowMenu();
    // The application's own commands.
    void EnableApplicationCommands();
    void InsertByPriority(RCommandBase* item);
    void UpdateCursor();
    RTooltipBehavior* GetTooltips();

    int16_t frameClientWidth_ = 0;
    int16_t frameClientHeight_ = 0;
    bool openUntitledAtStart_ = true;
    uint32_t mainFileType_ = kTextFileType;
    bool showTooltips_ = true;
    uint32_t signature_ = kSignature;
    uint32_t defaultFileType_ = kTextFileType;
    RRecentFiles recentFiles_;
    RFileSpec* preferencesFile_ = nullptr;
    bool writePreferences_ = false;
    bool openedFromCommandLine_ = false;
    // The resource chain this application opened: the data file and its "OVR" companion.
    RResourceFile* dataFile_ = nullptr;
    RResourceFile* overrideFile_ = nullptr;
    bool undoStateDone_ = true;
    int32_t undoStateCommand_ = 0;
    PointerList documents_;
    PointerList windows_;
    PointerList queue_;
    REventHandler* target_;
    int32_t warningInterval_ = -1;
    uint32_t nextWarningTick_ = 0;
    int16_t dispatchDepth_ = 0;
    bool quitting_ = false;
    int16_t idleState_ = 2;
    int16_t quitBlockLevel_ = 1;
    bool inForeground_ = true;
    DialogTemplate* startupDialog_ = nullptr;
    RPlatformShell* shell_;
    // Free ends the shell itself, after the application is gone.
    bool ownsShell_ = true;
    int16_t firstDocumentItem_ = -1;
    int16_t firstWindowItem_ = -1;
    bool windowMenuUpToDate_ = false;
    bool cursorUpdatePending_ = false;
    RWindow* statusBarWindow_ = nullptr;
    bool settingUpMenuBarTitles_ = false;
    int16_t secondMenuBarID_ = -1;
    int32_t itemsQueued_ = 0;
    int32_t mouseActionsQueued_ = 0;
};

// The one application; null before it is installed.
RApplication* GetApplication();
// Installs the application (null uninstalls it) as the handlers' and the toolbox's
// application.
void SetApplication(RApplication* application);
