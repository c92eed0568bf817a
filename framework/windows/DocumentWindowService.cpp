/*
 * Gives documents one object through which they close, raise, title and query windows without
 * using the window class themselves. Calls are forwarded directly to the window, and
 * InstallDocumentWindows puts the object in place.
 */
#include "framework/windows/DocumentWindowService.h"

#include "framework/documents/DocumentWindows.h"
#include "framework/windows/RWindow.h"

namespace {

// Every method uses the window unchecked, so it must not be null.
class WindowService final : public RDocumentWindows {
public:
    void CloseWindow(RWindow* window) override { window->CloseWindow(); }
    void BringToFront(RWindow* window) override { window->BringToFront(); }
    void SetTitleParameter(RWindow* window, const RString& text) override {
        window->SetTitleParameter(text);
    }
    bool OpensAtStart(RWindow* window) override { return window->OpensWithDocument(); }
    void SetWindowMenuItemNumber(RWindow* window, int16_t item) override {
        window->SetWindowMenuItem(item);
    }
};

// Static storage keeps the address that is handed over valid while the program runs.
WindowService gWindowService;

}  // namespace

void InstallDocumentWindows() {
    SetDocumentWindows(&gWindowService);
}
