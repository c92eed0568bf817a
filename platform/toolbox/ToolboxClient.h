#pragma once
#include <cstdint>

#include "foundation/geometry/ShortRect.h"
#include "winsys/api/WinDef.h"

class REventHandler;
class RString;
class RWindow;

// What the toolbox asks of the application framework above it. The application installs
// its implementation when it starts; until then the defaults answer as a program without
// an application would: nothing queued, no program folder, no program windows.
class RToolboxClient {
public:
    virtual ~RToolboxClient() = default;

    // Whether a mouse-up event (event 200, code 15) waits in the application's queue.
    virtual bool IsMouseUpQueued() { return false; }
    // Asks for the cursor to be set afresh for the view under the mouse.
    virtual void RequestCursorUpdate() {}
    // The folder the program was started from, ending with a separator.
    virtual void GetProgramFolder(RString& folder);
    // The program's window whose native window has the handle; null for foreign windows.
    virtual RWindow* FindWindowObject(HWND) { return nullptr; }
    // The handler that receives the window's keys and commands; null for none.
    virtual REventHandler* GetWindowTarget(RWindow*) { return nullptr; }
    // The 'CMNU' of the window's context menu: its own, else the first one found from its
    // target up through the target's superviews; -1 for none.
    virtual int16_t GetWindowContextMenuID(RWindow*) { return -1; }
    // The window's smallest (top, left) and largest (bottom, right) height and width; false
    // when the client has none.
    virtual bool GetWindowSizeLimits(RWindow*, ShortRect*) { return false; }
    // The grow box in the window's client pixels; false when the window has none.
    virtual bool GetWindowGrowBox(RWindow*, ShortRect*) { return false; }
    // Adjusts a content size (h width, v height) that a palette's size drag proposes to what
    // the window's content fits; unchanged by default.
    virtual void FitWindowContentSize(RWindow*, ShortPoint*) {}
    // Forgets the drawing focus after the focused view is gone.
    virtual void ClearFocus();
};

// The installed client; the defaults when none is. Installing null restores them.
RToolboxClient& GetToolboxClient();
void SetToolboxClient(RToolboxClient* client);
