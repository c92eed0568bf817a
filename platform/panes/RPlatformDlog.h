#pragma once
#include <cstdint>

#include "foundation/geometry/ShortRect.h"

class REvent;
class RNativeControlOwner;
class RNativeWindow;
struct UITextStyle;

// A native dialog pane: a modeless platform dialog made from a dialog resource and shown
// inside a view, which embeds it in its window while it is active and parks it otherwise.
// Points and rectangles are in the coordinates of the view's window. Items are read and
// written by their dialog item number and a four-character value type.
class RPlatformDlog {
public:
    virtual ~RPlatformDlog() = default;

    // Runs the press on the control under the point until it ends.
    virtual void Click(const ShortPoint& point, REvent* event) = 0;
    virtual void HandleKey(REvent* event) = 0;
    virtual void Draw(const ShortRect& rect) = 0;
    // Embeds the pane in the window; null parks it.
    virtual void Activate(RNativeWindow* window) = 0;
    // Places the pane in the view's extent (shown) or takes it away.
    virtual void SetBounds(bool shown) = 0;
    // Blinks the caret of the focused field.
    virtual void Idle() = 0;
    // Undo (101), cut (103), copy (104) and paste (105); other numbers do nothing.
    virtual void DoEditCommand(int32_t command) = 0;
    virtual void HideCaret() {}
    virtual void SetEnabled(bool enabled) = 0;
    // False when the pane has no item of the number.
    virtual bool GetItemValue(int16_t item, uint32_t type, void* value) = 0;
    virtual bool SetItemValue(int16_t item, uint32_t type, const void* value) = 0;
    virtual bool SetItemRange(int16_t item, uint32_t type, int32_t minimum, int32_t maximum) = 0;
    virtual void Close() {}
    virtual void SetTextStyle(const UITextStyle& style) = 0;
    // v the height, h the width.
    virtual void GetSize(ShortPoint* size) = 0;
};

// The event a pane sends its view when the user changed one of its controls.
inline constexpr int32_t kPaneChangedEvent = 1600;

// A pane for the view from the dialog resource of the current module, clipped to what the
// view shows when useContainer is set. Raises -5 when the dialog cannot be made.
RPlatformDlog* NewWinPlatformDlog(RNativeControlOwner* view, int16_t dialogID, bool useContainer);
