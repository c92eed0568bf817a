#pragma once
#include "foundation/events/RCommandContext.h"

class PointerList;
class RCommandBase;
class RDocument;
class RFileDocument;
class RFileSpec;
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
    // Takes over the file specification.
    virtual void AddRecentFile(RFileSpec* file, uint32_t type) = 0;
    // Restarts (or stops) the wait before a tooltip shows.
    virtual void EnableTooltips(bool) {}
    // Rebuilds the menu bar when it was marked for rebuilding.
    virtual void RebuildMenuBar() {}
};

// The one application; null before it is installed.
RApplication* GetApplication();
// Installs the application (null uninstalls it) as the handlers' and the toolbox's
// application.
void SetApplication(RApplication* application);
