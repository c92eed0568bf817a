#pragma once
#include <cstdint>

#include "foundation/strings/FixedStrings.h"
#include "platform/palettes/FloatingGeometry.h"
#include "platform/windows/RWinNativeWindow.h"

// The native window of floating palettes (kind 4): a plain pop-up that draws its own thin
// caption, boxes and frame, hit-tests them itself and tracks its own move and size drags
// with an outline on the screen. Docked (a child of the frame window) it has no
// non-client area at all.
class RWinFloatingWindow : public RWinNativeWindow {
public:
    RWinFloatingWindow(const NativeWindowSpec& spec, RNativeWindowOwner* owner);
    ~RWinFloatingWindow() override;

    void Create(const ShortRect& bounds, const RString& title) override;
    void SetFloating(bool asChild) override;
    void SetTitle(const RString& title) override;
    void GetTitle(RString* title) override;
    // The "ToggleFloatMenu" pop-up that fits the window; the caller releases it.
    HMENU GetSystemMenu() override;
    void ReleaseSystemMenu(HMENU menu) override;

    // The outer window rectangle of a content rectangle.
    void OuterRectFromFrame(RECT* rect) const;
    FloatingFrame Frame() const;
    int CaptionHeight() const { return captionHeight_; }
    bool IsZoomed() const { return zoomed_; }
    bool IsDragging() const { return dragging_; }
    bool IsDocked() const override { return docked_; }
    bool IsTracking() const { return trackedHit_ != 0; }

    // The non-client messages of the window procedure; each answers what it returns.
    LRESULT CalcSize(WPARAM wParam, LPARAM lParam);
    LRESULT HitTest(WPARAM wParam, LPARAM lParam);
    void PaintFrame(WPARAM wParam, LPARAM lParam);
    void Press(LRESULT hit, POINT screenPoint);
    // A double click on the menu box closes; on the caption it reaches a window that takes
    // caption presses.
    void DoubleClick(LRESULT hit, POINT screenPoint);
    // A mouse move or release while the window has the capture; true when handled.
    bool TrackMove(POINT screenPoint);
    bool TrackRelease(POINT screenPoint);
    // The zoom box's action: toggles the zoomed state and posts the event.
    void ToggleZoom();
    void ClearMenuShown() { menuShown_ = false; }
    // The system menu with the window's own commands, tracked at the screen point.
    void ShowSystemMenuAt(POINT screenPoint);

    // Whether the window drags itself from its caption (its owner decides).
    bool TakesCaptionPresses() const;
    // Posts the press at the screen point to the window as a client-area button message.
    void HandCaptionPress(UINT message, POINT screenPoint);

private:
    void ApplyFrameSizes(bool floating);
    void PaintCaption(HDC dc);
    void PaintBox(HDC dc, LRESULT box, bool pressed);
    RECT BoxRect(LRESULT box) const;
    void DrawOutline() const;
    void MoveOutline(POINT current);
    RECT SizedRect(int dx, int dy) const;
    void SnapMovedRect(RECT* rect) const;
    void ShowMenuFromBox();
    void EndDrag();
    void EndBoxPress(POINT screenPoint);
    void Close();
    bool IsOverBox(POINT screenPoint) const;

    RString63 title_;
    int16_t borderWidth_ = 0;
    int16_t borderHeight_ = 0;
    int16_t frameWidth_ = 0;
    int16_t frameHeight_ = 0;
    int32_t captionHeight_ = 0;
    bool frameActive_ = false;
    HFONT captionFont_ = nullptr;
    LRESULT trackedHit_ = 0;
    uint32_t lastPressTime_ = 0;
    bool pressedLook_ = false;
    bool menuShown_ = false;
    RECT dragRect_{};
    // Where the drag started, so that snapping never accumulates.
    RECT startRect_{};
    POINT anchor_{};
    POINT current_{};
    bool dragging_ = false;
    bool boxPressed_ = false;
    bool zoomed_ = false;
    bool hasCaption_ = true;
    bool docked_ = false;
    DWORD style_ = 0;
};

// The tick (16 ms) at which a palette's menu-box menu last closed; shared by all palettes.
uint32_t GetFloatMenuCloseTime();
void SetFloatMenuCloseTime(uint32_t tick);
