#pragma once
#include <cstdint>

#include "foundation/geometry/LongRect.h"
#include "framework/docking/DockLayout.h"
#include "framework/windows/RWindow.h"

// A palette that either floats above the frame window or is docked: a borderless child of
// the frame window in a band along one edge of its client area, the document area shrunk
// by the bands. Every live dockable window is in the dock manager's list, whose order
// decides where docked windows sit. A floating window's frame is in screen coordinates, a
// docked window's in the client area's. Hidden, a window keeps the side it comes back to.
class RDockableWindow : public RFloatWindow {
public:
    static constexpr uint32_t kClassSignature = 0x646F6B61;  // 'doka'
    static constexpr int16_t kMinimumSide = 23;
    static constexpr int32_t kFloatingInset = 25;

    RDockableWindow();
    ~RDockableWindow() override;

    uint32_t GetClassSignature() override { return kClassSignature; }
    void FinishCreate(RDocument* document) override;
    void SetFrame(const LongRect& rect, bool invalidate) override;
    void SetSize(const LongPoint& size, bool invalidate) override;
    void DrawAll(const LongRect& rect) override;
    void MouseDown(const LongPoint& point, REvent* event, void* data) override;
    void Show(bool shown, bool redraw) override;
    void AdjustFloatingSize(ShortPoint* size) override;
    // Lays the window out again after its content changed.
    virtual void Refit();
    virtual void SetDockSide(int16_t side, const ShortPoint& location, const ShortPoint& size);

    // The size a layout kind gives the content, starting from size (h, v); with apply the
    // window keeps the size it was handed.
    void FitToKind(int32_t kind, ShortPoint* size, bool apply);
    // The title up to its first ':'.
    void GetDockName(RString* name);
    // A window that spans its band is as long as the client area along its edge.
    virtual bool SpansBand() const { return false; }
    // The size along a bar's edge becomes the client area's length there.
    static void SpanBand(int32_t kind, ShortPoint clientSize, ShortPoint* size);

    int16_t GetDockSide() const { return dockSide_; }
    void SetDockSideField(int16_t side) { dockSide_ = side; }
    bool IsDocked() const { return dockSide_ > kDockFloating; }
    int16_t GetLastDockSide() const { return lastDockSide_; }
    void SetLastDockSide(int16_t side) { lastDockSide_ = side; }
    const LongRect& GetUndockedBounds() const { return undockedBounds_; }
    void SetUndockedBounds(const LongRect& bounds) { undockedBounds_ = bounds; }
    const LongRect& GetDockedBounds() const { return dockedBounds_; }
    void SetDockedBounds(const LongRect& bounds) { dockedBounds_ = bounds; }
    const LongRect& GetNormalBounds() const { return normalBounds_; }
    void SetNormalBounds(const LongRect& bounds) { normalBounds_ = bounds; }
    bool IsShowRequested() const { return showRequested_; }
    void SetShowRequested(bool requested) { showRequested_ = requested; }
    bool KeepsPlace() const { return keepsPlace_; }
    bool IsShownOnRestore() const { return shownOnRestore_; }
    void SetShownOnRestore(bool shown) { shownOnRestore_ = shown; }

protected:
    // Docked windows draw a raised bevel round their extent.
    virtual void DrawDockedEdge();

    int16_t dockSide_ = kDockTop;
    bool keepsPlace_ = false;

private:
    void SetNativeDocked(bool docked);

    int16_t lastDockSide_ = kDockTop;
    LongRect undockedBounds_;
    LongRect dockedBounds_;
    LongRect normalBounds_;
    bool showRequested_ = false;
    bool shownOnRestore_ = false;
    bool inDockChange_ = false;
};

// A dockable window whose subviews flow in rows.
class RResizableDockableWindow : public RDockableWindow {
public:
    void GetPreferredSize(int32_t kind, ShortPoint* size, bool apply) override;
};

// A dockable window holding one toolbar ('tool'), with the same margin round it.
class RSimpleToolbarWindow : public RDockableWindow {
public:
    static constexpr uint32_t kToolbarIdentifier = 0x746F6F6C;  // 'tool'

    void GetPreferredSize(int32_t kind, ShortPoint* size, bool apply) override;
    bool IsCommandAllowed(int32_t) override { return true; }
};

// The status bar's window: docked at the bottom across the whole band, never dragged,
// never moved before another window, its background in the button face colour behind its
// views, and drawn with a single highlight line along its top when docked.
class RStatusBarWindow : public RDockableWindow {
public:
    RStatusBarWindow();
    void MouseDown(const LongPoint&, REvent*, void*) override {}
    bool SpansBand() const override { return true; }
    void Draw(const LongRect& rect) override;

protected:
    void DrawDockedEdge() override;
};
