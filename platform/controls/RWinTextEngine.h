#pragma once
#include <string>
#include <string_view>

#include "platform/controls/InvertedCaret.h"
#include "platform/controls/RTextEngine.h"
#include "winsys/api/WinDef.h"
#include "winsys/api/WinGDI.h"

// The text engine over a "KVEDIT" control. The control's own caret stays hidden; the engine
// inverts the caret's pixels in the view's window (one inversion draws it, a second erases
// it) and blinks it from idle time.
class RWinTextEngine : public RTextEngine {
public:
    RWinTextEngine(RNativeControlOwner* view, bool multiLine, bool useContainer);
    ~RWinTextEngine() override;
    RWinTextEngine(const RWinTextEngine&) = delete;
    RWinTextEngine& operator=(const RWinTextEngine&) = delete;

    void Click(const ShortPoint& point, REvent* event) override;
    void HandleKey(REvent* event) override;
    void Draw() override;
    void SetText(const RString& text) override;
    void GetText(RString* text) override;
    void AttachToWindow(RNativeWindow* window) override;
    void SetBounds(bool redraw) override;
    void Idle() override;
    void SetSelection(int16_t start, int16_t end) override;
    void GetSelection(int16_t* start, int16_t* end) override;
    int32_t GetTextLength() override;
    void SetTextStyle(const UITextStyle& style) override;
    void DoEditCommand(int32_t command) override;
    void GetCaretRect(ShortRect* rect) override;
    void HideCaret() override;
    void SetEnabled(bool enabled) override;
    bool IsEnabled() override { return enabled_; }

    HWND GetControlHandle() const { return control_; }
    HWND GetContainer() const { return container_; }
    bool IsMultiLine() const { return multiLine_; }
    bool IsCaretDrawn() const { return caret_.IsDrawn(); }
    // Draws the caret unless a selection exists, it is drawn or the view is not the target.
    void UpdateCaret();

private:
    bool multiLine_;
    bool enabled_ = true;
    HWND control_ = nullptr;
    HWND container_ = nullptr;
    RNativeControlOwner* view_;
    InvertedCaret caret_;
    HFONT font_ = nullptr;
    bool ownsFont_ = false;
};

// The line ends an edit control wants: every carriage return neither followed nor
// preceded by a line feed gets one after it.
std::string WithLineFeeds(std::string_view text);

// The process-wide colour the window procedures give edit text (a system colour index).
int GetEditTextColor();
void SetEditTextColor(int colorIndex);
