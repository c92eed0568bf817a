#pragma once
#include "foundation/events/RCommandContext.h"

class RCommandBase;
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
