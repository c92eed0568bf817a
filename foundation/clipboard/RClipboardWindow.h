#pragma once

class RViewInterface;

// The window that shows the clipboard's item, built by the framework from its template
// (ClipboardHooks::createClipboardWindow). The window owns its views; ShowItemView puts
// the item's view (or none) into its scroller, which the item keeps owning.
class RClipboardWindow {
public:
    virtual ~RClipboardWindow() = default;
    // The view shown while nothing is on the clipboard (the template's 'CLIP').
    virtual RViewInterface* GetEmptyView() = 0;
    // Raises -5 when the window has no scroller.
    virtual void ShowItemView(RViewInterface* view) = 0;
    virtual bool IsShown() = 0;
    // Shows the window and brings it to the front.
    virtual void Open() = 0;
    virtual void Close() = 0;
};
