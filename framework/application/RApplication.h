#pragma once
#include "foundation/events/RCommandContext.h"
#include "foundation/geometry/ShortRect.h"
#include "framework/application/RRecentFiles.h"

class PointerList;
class RCommandBase;
class RDocument;
class RFileDocument;
class RFileSpec;
class RStream;
class RString;
class RWindow;

// The application as views and windows call it. The one application object installs
// itself with SetApplication; from then on the handlers' target protocol and the
// toolbox's focus and cursor requests reach it too.
class RApplication : public RCommandContext {
public:
    ~RApplication() override;

    // The handler that receives keys and commands; may be null.
    virtual REventHandler* GetTarget() = 0;
    // Null or the application itself makes the application the target.
    virtual void SetTarget(REventHandler* handler) = 0;
    // Forgets the drawing focus (the focused view's Unfocus runs).
    virtual void ClearFocus() = 0;
    // Asks for the cursor to be set again at the next opportunity.
    virtual void RequestCursorUpdate() = 0;
    // Windows that have no document.
    virtual void AddWindow(RWindow* window) = 0;
    virtual void RemoveWindow(RWindow* window) = 0;
    // Marks the Window menu's list of windows for rebuilding.
    virtual void InvalidateWindowMenu() = 0;
    // Drops the queued menu set-ups and queues a fresh one.
    virtual void InvalidateMenus() = 0;
    // Queue ownership: queued commands end here, at the end of every handler chain.
    void QueueCommand(RCommandBase* command) override = 0;
    // Takes the items meant for the handler out of the queue.
    virtual void RemoveQueuedItemsFor(REventHandler* handler) = 0;
    virtual bool IsInForeground() = 0;
    // The status bar window; null while it is hidden or was never built.
    virtual RWindow* GetStatusBar() = 0;

    // The open documents, which are not owned: each adds itself when built and removes
    // itself when freed.
    virtual void AddDocument(RDocument* document) = 0;
    virtual void RemoveDocument(RDocument* document) = 0;
    // The first open document whose HasFile answers true for the file; null when none.
    virtual RDocument* FindDocumentForFile(RFileSpec* file) = 0;
    // A new, empty file specification with the application's creator code; the caller
    // owns it.
    virtual RFileSpec* MakeFileSpec(int32_t kind) = 0;
    // The save dialog over the file (its name suggested) and the type list; the document's
    // SaveOptions and CheckSaveName answer the dialog's callbacks. False when cancelled;
    // otherwise the file names the choice and the type is the one chosen.
    virtual bool ChooseFileToSave(int32_t command, RFileSpec* file, PointerList* types,
                                  uint32_t* type, RFileDocument* document) = 0;
    virtual void GetApplicationName(RString& name) = 0;
    // Set while the application closes everything to quit.
    virtual bool IsQuitting() = 0;
    virtual uint32_t GetMainFileType() = 0;
    virtual int32_t GetDocumentKindForFile(int32_t kind, RFileSpec* file) = 0;
    // Restarts (or stops) the wait before a tooltip shows.
    virtual void EnableTooltips(bool) {}
    // Rebuilds the menu bar when it was marked for rebuilding.
    virtual void RebuildMenuBar() {}

    // The frame window, through the platform shell. States: 1 normal, 2 maximised, 3
    // minimised. An application without a shell raises -3.
    virtual void GetFrameRect(ShortRect* rect);
    virtual void SetFrameRect(const ShortRect& rect, bool shown);
    virtual int16_t GetFrameShowState();
    virtual void SetFrameShowState(int16_t state);
    // The screen inset by 20 on every side; on a screen at most 480 pixels high the bottom
    // reaches 10 pixels below the screen.
    virtual void GetDefaultFrame(ShortRect* rect);
    virtual void ApplyDefaultFrame();
    // Opens each file as a document, taking out of the list the files it keeps (-3 in an
    // application that opens none).
    virtual void OpenDocuments(int32_t command, PointerList* files, uint32_t type);
    // The failure alert, with the allocation callback off meanwhile; nothing for the
    // silent cancellation.
    virtual void ReportFailure(int16_t code, int32_t message);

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

private:
    RRecentFiles recentFiles_;
    RFileSpec* preferencesFile_ = nullptr;
    uint32_t defaultFileType_ = 0x54455854;  // 'TEXT'
    bool showTooltips_ = true;
    bool writePreferences_ = false;
};

// The one application; null before it is installed.
RApplication* GetApplication();
// Installs the application (null uninstalls it) as the handlers' and the toolbox's
// application.
void SetApplication(RApplication* application);
