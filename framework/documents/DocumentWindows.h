#pragma once
#include <cstdint>

class RString;
class RWindow;

// What documents ask of their windows beyond what the view tree answers. The window
// layer installs its implementation at start-up. Until one is installed, a closing
// window only leaves its document's lists, and the other requests do nothing.
class RDocumentWindows {
public:
    virtual ~RDocumentWindows() = default;

    // Closes the window and frees it when it is freed on close. A window that goes
    // leaves its document's lists (RDocument::RemoveWindow).
    virtual void CloseWindow(RWindow* window) = 0;
    // Shows the window above the others without activating it.
    virtual void BringToFront(RWindow* window) = 0;
    // Replaces the marked part ("<<<" to ">>>") of the window's title with the text.
    virtual void SetTitleParameter(RWindow* window, const RString& text) = 0;
    // Whether the window opens when its document opens.
    virtual bool OpensAtStart(RWindow* window) = 0;
    // The number of the window's item in the Window menu.
    virtual void SetWindowMenuItemNumber(RWindow* window, int16_t item) = 0;
};

// Null until the window layer installs one; null uninstalls.
RDocumentWindows* GetDocumentWindows();
void SetDocumentWindows(RDocumentWindows* windows);
