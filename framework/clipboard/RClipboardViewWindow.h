#pragma once
#include <cstdint>

#include "foundation/clipboard/RClipboardWindow.h"
#include "framework/windows/RWindow.h"

class RClipboardViewWindow;

// The window of the clipboard template ('View' 200). Its 'SCLR' scroller shows the
// current item's view, which stays the item's: the window gives it back when it is
// deleted, also by the application's quit. 'CLIP' is the view shown for an empty
// clipboard, which stays the window's even while it is out of the tree.
class RClipboardWindowView : public RWindow {
public:
    RClipboardWindowView();
    ~RClipboardWindowView() override;

    void FinishCreate(RDocument* document) override;

    RView* GetEmptyView() const { return emptyView_; }
    // Raises -5 when the window has no scroller.
    void ShowItemView(RView* view);
    void SetOwner(RClipboardViewWindow* owner) { owner_ = owner; }

private:
    // Takes every view out of the scroller; null when the window has none.
    RView* EmptyScroller();

    RView* emptyView_ = nullptr;
    RClipboardViewWindow* owner_ = nullptr;
};

// What the clipboard behaviour holds: the window while it exists. Closing only hides
// the window; deleting this deletes the window unless the application already has.
class RClipboardViewWindow : public RClipboardWindow {
public:
    static constexpr int16_t kTemplateID = 200;

    // Null when the program's file has no clipboard template; -5 when its root is not a
    // clipboard window.
    static RClipboardWindow* Create();

    explicit RClipboardViewWindow(RClipboardWindowView* window);
    ~RClipboardViewWindow() override;
    RClipboardViewWindow(const RClipboardViewWindow&) = delete;
    RClipboardViewWindow& operator=(const RClipboardViewWindow&) = delete;

    RViewInterface* GetEmptyView() override;
    void ShowItemView(RViewInterface* view) override;
    bool IsShown() override;
    void Open() override;
    void Close() override;

    RClipboardWindowView* GetWindow() const { return window_; }
    void WindowDeleted() { window_ = nullptr; }

private:
    RClipboardWindowView* window_;
};

// Makes the framework's clipboard window the one the clipboard behaviour builds, unless
// whoever runs the application has put its own in place.
void InstallClipboardWindowMaker();
