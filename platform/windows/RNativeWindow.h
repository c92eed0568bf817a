#pragma once
#include <cstdint>

#include "foundation/geometry/ShortRect.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/utilities/RGB16.h"

class RGDPort;
class RNativeWindowOwner;

// The creation options and state of a window: the framework window keeps one while it is
// hidden, the workspace one per window record, and the native window copies its owner's.
struct NativeWindowSpec {
    static constexpr int16_t kDocument = 1;
    static constexpr int16_t kMovableDialog = 2;
    static constexpr int16_t kFloating = 4;
    static constexpr int16_t kNormal = 1;
    static constexpr int16_t kMaximised = 2;
    static constexpr int16_t kMinimised = 3;

    int16_t kind = kDocument;
    bool hasCloseBox = true;
    bool resizable = true;
    bool floating = false;
    bool floatable = false;
    bool hasZoomBox = true;
    // No caption and no border; dockable windows use it as their start-docked mark (set
    // when hidden while docked, so that the window starts docked when next created).
    bool borderless = false;
    RString63 title;
    ShortRect bounds;
    int16_t zoomState = kNormal;
    // Set by dockable windows while they are docked.
    bool extraFlag = false;
};

// The platform's window as the framework uses it: an origin for 16-bit port coordinates,
// a clip, a port, invalidation, painting of the update area, title, visibility, placement
// and the floating form. Coordinates are port coordinates (the window pixel of a port point
// is the point minus the origin) unless named otherwise. Operations that the Win32 class
// does not give raise -3 here.
class RNativeWindow {
public:
    virtual ~RNativeWindow();

    // Sets the origin; false when nothing can be drawn in the window now (it is minimised
    // or closed), leaving the origin alone.
    virtual bool SetOrigin(const ShortPoint& origin) = 0;
    // Puts the clip back to the window's whole drawing area (its update area while it
    // paints); the root view of a window starts its focus from here.
    virtual void ResetClip() = 0;
    // The origin moved by delta from the superview's: a clip kept in port coordinates
    // follows it.
    virtual void OffsetClip(const ShortPoint& delta) = 0;
    virtual void IntersectClip(const ShortRect& rect) = 0;
    // An empty clip gives -32767..32767 on both axes.
    virtual void GetClipBox(ShortRect* box) = 0;
    virtual RGDPort* GetPort() = 0;

    virtual void InvalidateRect(const ShortRect& rect) = 0;
    virtual bool NeedsUpdate() = 0;
    virtual void UpdateNow() = 0;
    // A screen point into the window's own pixel coordinates.
    virtual void ScreenToWindow(ShortPoint* point) = 0;
    virtual void DrawGrowBox(const ShortRect& rect) = 0;

    // Moves the pixels of the rectangle by (dh, dv) and invalidates what they uncover.
    virtual void ScrollRect(const ShortRect& rect, int16_t dh, int16_t dv);
    virtual void ValidateRect(const ShortRect& rect);
    // Hiding or showing; full also changes activation and the z-order.
    virtual void SetVisible(bool visible, bool full);
    virtual void GetContentRect(ShortRect* rect);
    // The content rectangle, in the parent's coordinates.
    virtual void SetBounds(const ShortRect& rect, bool redraw);
    virtual void SetTitle(const RString& title);
    virtual void GetTitle(RString* title);
    virtual bool IsVisible();
    // Shows the window in front.
    virtual void Select();
    virtual void ExcludeRect(const ShortRect& rect);
    // Selects a rectangular clip (window pixels) in place of the clip held before.
    virtual void SetClipRect(const ShortRect& rect);
    // Begins painting; the update area's bounding box, in window pixels. Only one paint
    // runs at a time: a second one, or one while a clip rectangle is held, raises -1.
    virtual void BeginUpdate(ShortRect* rect);
    virtual void EndUpdate();
    // A screen point into port coordinates and back.
    virtual void GlobalToLocal(ShortPoint* point);
    virtual void LocalToGlobal(ShortPoint* point);
    virtual void GetBackColor(RGB16* color);
    virtual void SetFloating(bool asChild) { (void)asChild; }
    virtual void SetFloatingMode(bool floating);
    virtual void SetZoomState(int16_t state);
    virtual int16_t GetZoomState() { return spec_.zoomState; }
    virtual void Create(const ShortRect& bounds, const RString& title);

    const NativeWindowSpec& GetSpec() const { return spec_; }
    void SetSpec(const NativeWindowSpec& spec) { spec_ = spec; }

protected:
    // Re-creates the owner's window in the other form when the floating state changes.
    virtual void SwitchFloatingMode(bool floating);

    NativeWindowSpec spec_;
    RGDPort* port_ = nullptr;
};

// What the native window asks of the framework window that owns it.
class RNativeWindowOwner {
public:
    virtual bool IsShown() = 0;
    virtual void GetWindowTitle(RString* title) = 0;
    virtual void GetFrameInScreen16(ShortRect* frame) = 0;
    virtual void CloseForSwitch() = 0;
    virtual void NativeMovedTo(const ShortPoint& location) = 0;
    // Deletes the old native window, stores the NativeWindowSpec and makes a new native window.
    virtual void ReplaceNativeWindow(const NativeWindowSpec& spec) = 0;
    virtual void OpenAgain() = 0;
    // The picture the window shows as its icon.
    virtual int16_t GetIconPictureID() = 0;
    // True when a floating window hands presses on its caption to the owner as ordinary
    // mouse-downs instead of moving itself.
    virtual bool TakesCaptionPresses() { return false; }

protected:
    ~RNativeWindowOwner() = default;
};
