#pragma once
#include "platform/controls/InvertedCaret.h"
#include "platform/panes/RPlatformDlog.h"
#include "winsys/api/WinDef.h"

// The Win32 pane: a modeless dialog under the view's window (or the repository window),
// inside a Clipper when asked. Every pane is in one process-wide list, through which the
// dialog procedure finds the view to tell of changes. The focused field's caret is the
// program's own inverted one, as in the text engines.
class RWinPlatformDlog final : public RPlatformDlog {
public:
    RWinPlatformDlog(RNativeControlOwner* view, int16_t dialogID, bool useContainer);
    ~RWinPlatformDlog() override;
    RWinPlatformDlog(const RWinPlatformDlog&) = delete;
    RWinPlatformDlog& operator=(const RWinPlatformDlog&) = delete;

    void Click(const ShortPoint& point, REvent* event) override;
    void HandleKey(REvent* event) override;
    void Draw(const ShortRect& rect) override;
    void Activate(RNativeWindow* window) override;
    void SetBounds(bool shown) override;
    void Idle() override;
    void DoEditCommand(int32_t command) override;
    void HideCaret() override;
    void SetEnabled(bool enabled) override;
    bool GetItemValue(int16_t item, uint32_t type, void* value) override;
    bool SetItemValue(int16_t item, uint32_t type, const void* value) override;
    bool SetItemRange(int16_t item, uint32_t type, int32_t minimum, int32_t maximum) override;
    void SetTextStyle(const UITextStyle& style) override;
    void GetSize(ShortPoint* size) override;

    HWND GetDialog() const { return dialog_; }
    RNativeControlOwner* GetView() const { return view_; }
    HWND GetFocusedControl() const { return focused_; }
    bool IsCaretDrawn() const { return caret_.IsDrawn(); }
    // Draws the caret of the focused field unless it has a selection, the caret is drawn
    // or the view is not the target.
    void UpdateCaret();

private:
    HWND dialog_ = nullptr;
    HWND container_ = nullptr;
    RNativeControlOwner* view_;
    InvertedCaret caret_;
    HFONT font_ = nullptr;
    bool ownsFont_ = false;
    HWND focused_ = nullptr;
    bool settingValues_ = false;
};
