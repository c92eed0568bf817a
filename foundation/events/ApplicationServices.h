#pragma once
#include <cstdint>

#include "foundation/geometry/LongRect.h"

class RCommandContext;
class REvent;
class REventHandler;
class RMouseAction;

// What handlers and commands need of the application: the application object itself, its
// target, its queue, its menus and its failure report. The application installs its
// implementation when it is created; until then the defaults answer as a program without
// an application would: no application, no target, nothing queued, nothing reported.
class RApplicationServices {
public:
    virtual ~RApplicationServices() = default;

    virtual RCommandContext* GetApplication() { return nullptr; }
    virtual REventHandler* GetTarget() { return nullptr; }
    virtual void SetTarget(REventHandler*) {}
    // Removes from the queue, without freeing them, the items whose context or command
    // handler is the handler.
    virtual void RemoveQueuedItemsFor(REventHandler*) {}
    virtual void HandleEventObject(REvent*) {}
    virtual void EnableCommand(int32_t) {}
    virtual void SetUndoMenuText(bool, int32_t) {}
    virtual void ReportFailure(int16_t, int32_t) {}
    virtual bool IsInForeground() { return true; }

    // Tracks the mouse from the press to the release: BeginTracking, ContinueTracking until
    // the button is up (in the background only the release is awaited), EndTracking.
    // An action that another replaces is freed (unless its creator keeps it); the answer
    // is the final action, null when tracking was cancelled. On a failure the action given
    // and the current one get Completed and are freed, and the failure passes on.
    virtual RMouseAction* TrackMouseAction(const LongPoint& start, ShortPoint hysteresis,
                                           RMouseAction* action);
};

// The installed services; the defaults when none are. Installing null restores them.
RApplicationServices& GetApplicationServices();
void SetApplicationServices(RApplicationServices* services);
