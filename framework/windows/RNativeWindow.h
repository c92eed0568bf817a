#pragma once
#include "foundation/geometry/ShortRect.h"

class RGDPort;

// The platform's window as views and drawers use it: an origin for 16-bit port
// coordinates, a clip, a port, and the window's invalid area. Coordinates are port
// coordinates (the window pixel of a port point is the point minus the origin) unless
// named otherwise. The Win32 implementation and its factory belong to the window layer.
class RNativeWindow {
public:
    virtual ~RNativeWindow() = default;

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
    virtual void GetClipBox(ShortRect* box) = 0;
    virtual RGDPort* GetPort() = 0;

    virtual void InvalidateRect(const ShortRect& rect) = 0;
    virtual bool NeedsUpdate() = 0;
    virtual void UpdateNow() = 0;
    // A screen point into the window's own pixel coordinates.
    virtual void ScreenToWindow(ShortPoint* point) = 0;
    virtual void DrawGrowBox(const ShortRect& rect) = 0;
};
