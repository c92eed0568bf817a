#pragma once
#include <cstddef>

#include "platform/windows/RNativeWindow.h"
#include "winsys/api/WinDef.h"
#include "winsys/api/WinGDI.h"
#include "winsys/api/WinUser.h"

class RWinGDPort;

// The Win32 native window of document windows, movable dialogs and floating palettes. The
// window classes keep a device context of their own, so the context and the port drawn
// through it live as long as the window. The handle is attached by the window procedure
// when Windows creates the window (WM_NCCREATE).
class RWinNativeWindow : public RNativeWindow {
public:
    RWinNativeWindow(const NativeWindowSpec& spec, RNativeWindowOwner* owner);
    ~RWinNativeWindow() override;
    RWinNativeWindow(const RWinNativeWindow&) = delete;
    RWinNativeWindow& operator=(const RWinNativeWindow&) = delete;

    bool SetOrigin(const ShortPoint& origin) override;
    void ResetClip() override;
    void OffsetClip(const ShortPoint&) override {}
    void IntersectClip(const ShortRect& rect) override;
    void GetClipBox(ShortRect* box) override;
    RGDPort* GetPort() override;
    void InvalidateRect(const ShortRect& rect) override;
    bool NeedsUpdate() override;
    void UpdateNow() override;
    void ScreenToWindow(ShortPoint* point) override;
    void DrawGrowBox(const ShortRect& rect) override;

    void ScrollRect(const ShortRect& rect, int16_t dh, int16_t dv) override;
    void ValidateRect(const ShortRect& rect) override;
    void SetVisible(bool visible, bool full) override;
    void GetContentRect(ShortRect* rect) override;
    void SetBounds(const ShortRect& rect, bool redraw) override;
    void SetTitle(const RString& title) override;
    void GetTitle(RString* title) override;
    bool IsVisible() override;
    void Select() override;
    void ExcludeRect(const ShortRect& rect) override;
    void SetClipRect(const ShortRect& rect) override;
    void BeginUpdate(ShortRect* rect) override;
    void EndUpdate() override;
    void GlobalToLocal(ShortPoint* point) override;
    void LocalToGlobal(ShortPoint* point) override;
    void GetBackColor(RGB16* color) override;
    void SetFloating(bool asChild) override;
    void SetZoomState(int16_t state) override;
    void Create(const ShortRect& bounds, const RString& title) override;
    // The window's system menu, rebuilt from the one Windows first gave it, with "&Float"
    // for floatable windows; it stays the window's own.
    virtual HMENU GetSystemMenu();
    virtual void ReleaseSystemMenu(HMENU) {}

    // Called by the window procedure on WM_NCCREATE.
    void AttachHandle(HWND handle);
    HWND GetHandle() const { return handle_; }
    RNativeWindowOwner* GetOwner() const { return owner_; }
    bool IsPositioning() const { return positioning_; }
    bool HasFloatingFrame() const { return floatingFrame_; }
    // A palette docked in the frame stands in no walk over the floating windows.
    virtual bool IsDocked() const { return false; }

    // The live native window of a handle; null for foreign windows.
    static RWinNativeWindow* FromHandle(HWND handle);
    // The live native windows, oldest first; null past the end.
    static RWinNativeWindow* LiveWindowAt(size_t index);
    // The live native window of a framework window; null when it has none.
    static RWinNativeWindow* FromOwner(RNativeWindowOwner* owner);

protected:
    void SetFloatingFrame(bool floatingFrame) { floatingFrame_ = floatingFrame; }

private:
    HDC RequireDC() const;
    // The window rectangle that gives the content rectangle, in the parent's coordinates.
    RECT AdjustRectForFrame(const ShortRect& bounds) const;
    void CreateDocument(const RECT& rect, const RString& title);
    void CreateMovableDialog(const RECT& rect, const RString& title);
    void CreateFloating(const RECT& rect);
    void HideFully();
    void ShowFully();
    void ReleaseHandle();
    void ShowHiddenProgramWindows();

    HWND handle_ = nullptr;
    RNativeWindowOwner* owner_;
    HDC dc_ = nullptr;
    // The context's palette when it was got; drawing may select the screen palette instead.
    HPALETTE contextPalette_ = nullptr;
    HRGN clipRegion_ = nullptr;
    PAINTSTRUCT paint_{};
    POINT updateOrigin_{};
    ShortPoint origin_;
    bool floatingFrame_ = false;
    HMENU systemMenuCopy_ = nullptr;
    bool showMaximised_ = false;
    bool positioning_ = false;
};

// Makes the native window for the framework window and creates its Win32 window. A
// floatable palette that does not float opens as a document window.
RNativeWindow* NewNativeWindow(const NativeWindowSpec& spec, RNativeWindowOwner* window);
// The next program window below the given one in the z-order (the top one for null),
// skipping floating windows; null at the end of the walk.
RNativeWindowOwner* GetNextProgramWindow(RNativeWindowOwner* window);
// SetWindowPos at once.
bool PositionWindow(HWND handle, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
// Flag 8 shows, 0 hides, others change nothing; never moves, sizes or activates.
void ShowHideWindowDeferred(HWND handle, int flag);
void BeginDeferredPositioning();
void EndDeferredPositioning();
void FrameClientToScreen(ShortRect* rect);
void ScreenToFrameClient(ShortRect* rect);
void UnregisterWindowClasses();
// Removes each separator that ends the menu or is followed by another, walking backwards.
void RemoveExtraSeparators(HMENU menu);

// Set while background erasure must fill white, and while the program re-parents a window.
bool IsWhiteEraseActive();
bool IsReparenting();
