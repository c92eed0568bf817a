#pragma once
#include <cstdint>

#include "foundation/geometry/ShortRect.h"
#include "foundation/strings/FixedStrings.h"
#include "winsys/api/WinDef.h"

class RNativeWindow;
class REventHandler;
struct UITextStyle;

// Control kinds of the factory.
inline constexpr int32_t kPushButtonKind = 0;
inline constexpr int32_t kCheckBoxKind = 1;
inline constexpr int32_t kRadioButtonKind = 2;
inline constexpr int32_t kScrollBarKind = 16;
inline constexpr int32_t kPopupKind = 1016;

// Events a control view announces: the default-button look on and off.
inline constexpr int32_t kDefaultLookOnEvent = 38;
inline constexpr int32_t kDefaultLookOffEvent = 39;

// What a native control asks of the view that owns it. Rectangles are in the coordinates
// of the view's window.
class RNativeControlOwner {
public:
    // The native window the view shows in; null when it shows in none.
    virtual RNativeWindow* GetControlWindow() = 0;
    // A superview clips its subviews to what is visible of it.
    virtual bool LiesInClippingView() = 0;
    virtual void GetControlExtentInWindow(ShortRect* rect) = 0;
    // All zero when nothing is visible.
    virtual void GetVisibleExtentInWindow(ShortRect* rect) = 0;
    virtual bool IsApplicationTarget() = 0;
    // The view asks for the default-button look (its outline adorner).
    virtual bool HasDefaultOutline() = 0;
    // The view's background is a texture that check box and radio button texts sit on.
    virtual bool HasTexturedBackground() = 0;
    // Redraws the view's background behind the window rectangle.
    virtual void DrawBackgroundBehind(const ShortRect& rect) = 0;
    // The action that ended a tracking, delivered once the control is parked.
    virtual void HandleOwnCommand() = 0;
    virtual uint32_t GetViewClassSignature() = 0;
    // A frame drawer around a pop-up shown through its own clipping window.
    virtual void AddFrameDrawer() = 0;
    // The view as an event handler: the scroll bar that events of its window reach.
    virtual REventHandler* GetHandler() = 0;
    // One arrow or page step while the user scrolls.
    virtual void DoScrollPart(int16_t part) = 0;

    // A text edit ended: the application's menus are set up again.
    virtual void MarkMenusForSetup() {}

    // Pop-up views: their menu's items (from 1), each item's height and its drawing.
    virtual int16_t CountMenuItems() { return 0; }
    virtual void GetMenuItemText(int16_t item, RString* text) {
        (void)item;
        text->AssignBytes("", 0);
    }
    virtual int16_t GetMenuItemHeight(int16_t item) {
        (void)item;
        return 16;
    }
    // Draws the item into the rectangle of the context; false leaves it to the default look.
    virtual bool DrawMenuItem(HDC dc, const RECT& rect, int16_t item, bool selected) {
        (void)dc, (void)rect, (void)item, (void)selected;
        return false;
    }

protected:
    ~RNativeControlOwner() = default;
};

// A control that the platform draws and drives for a view. Values are 16-bit.
class RNativeControl {
public:
    virtual ~RNativeControl() = default;
    // Visible and not parked under the repository window.
    virtual bool IsVisible() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void SetHilite(int16_t state) = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual int16_t GetMaximum() = 0;
    virtual int16_t GetMinimum() = 0;
    virtual void GetTitle(RString* title) = 0;
    virtual int16_t GetValue() = 0;
    virtual void MoveTo(int16_t h, int16_t v) = 0;
    virtual void SetSize(int16_t width, int16_t height) = 0;
    virtual void SetMaximum(int16_t maximum) = 0;
    virtual void SetMinimum(int16_t minimum) = 0;
    virtual void SetTitle(const RString& title) = 0;
    virtual void SetValue(int16_t value) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void Draw() = 0;
    virtual void Flash() = 0;
    // Embeds in the window, or parks under the repository window for null.
    virtual void AttachToView(RNativeWindow* window) = 0;
    // Tracks a press at the window point until it ends; true when tracked.
    virtual bool TrackClick(const ShortPoint& point) = 0;
    virtual void SetDefault(bool isDefault) = 0;
    virtual void NotifyEvent(int32_t event) = 0;
    virtual void SetTextStyle(const UITextStyle& style) = 0;
    virtual void SetActive(bool active) = 0;
    virtual void SetDefaultStyle(bool on) = 0;
};

// The control of the kind in the native window (the repository window for null) at the
// window rectangle; null for an unknown kind.
RNativeControl* NewNativeControl(RNativeWindow* window, const ShortRect& rect, const RString& title,
                                 int16_t value, int16_t minimum, int16_t maximum, int32_t kind,
                                 RNativeControlOwner* owner);
