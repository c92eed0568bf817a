#pragma once
#include <cstdint>

#include "foundation/geometry/ShortRect.h"
#include "foundation/strings/FixedStrings.h"

class REvent;
class RNativeControlOwner;
class RNativeWindow;
struct UITextStyle;

// The editing of a text field: the platform keeps a native edit control in the view's
// window and draws the caret itself. Selections are 16-bit offsets.
class RTextEngine {
public:
    virtual ~RTextEngine() = default;
    // A press at the window point; the edit control tracks it to its end.
    virtual void Click(const ShortPoint& point, REvent* event) = 0;
    virtual void HandleKey(REvent* event) = 0;
    virtual void Draw() = 0;
    virtual void SetText(const RString& text) = 0;
    virtual void GetText(RString* text) = 0;
    virtual void AttachToWindow(RNativeWindow* window) = 0;
    virtual void SetBounds(bool redraw) = 0;
    virtual void Idle() = 0;
    virtual void SetSelection(int16_t start, int16_t end) = 0;
    virtual void GetSelection(int16_t* start, int16_t* end) = 0;
    virtual int32_t GetTextLength() = 0;
    virtual void SetTextStyle(const UITextStyle& style) = 0;
    virtual void DoEditCommand(int32_t command) = 0;
    virtual void GetCaretRect(ShortRect* rect) = 0;
    virtual void HideCaret() {}
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool IsEnabled() = 0;
    virtual void NoteClosing() {}
    virtual void NoteOpened() {}
};

// A new engine for the view; on a double-byte system both flags are forced on.
RTextEngine* NewTextEngine(RNativeControlOwner* view, bool multiLine, bool useContainer);
// The caret blink interval in program ticks.
uint32_t GetCaretBlinkTicks();
