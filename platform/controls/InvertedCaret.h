#pragma once
#include <cstdint>

#include "winsys/api/WinDef.h"
#include "winsys/api/WinGDI.h"

class RNativeControlOwner;

// The program's own caret over a native control: a rectangle inverted in the view's window
// (one inversion draws it, a second erases it), blinked from idle time. Text engines and
// dialog panes share it; the control's own caret stays out of the count.
class InvertedCaret {
public:
    explicit InvertedCaret(RNativeControlOwner* view) : view_(view) {}

    // 2 pixels wide and as high as the font; a null font is the window's own.
    void Measure(HWND window, HFONT font);
    // Draws the caret with its top left at the point in the client area of the view's
    // window, unless a selection exists, it is drawn or the view is not the target.
    void Update(bool hasSelection, POINT at);
    void Hide();
    // More than the blink time since the last toggle: hides a drawn caret, else asks the
    // owner to update it (the owner knows where it is now).
    template <typename UpdateOperation>
    void Idle(UpdateOperation&& update) {
        if (!BlinkIsDue()) return;
        if (drawn_)
            Hide();
        else
            update();
    }

    // The view's window, where the caret is drawn; null when the view shows in none.
    HWND GetWindow() const;
    bool IsDrawn() const { return drawn_; }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }

private:
    bool BlinkIsDue() const;
    // Inverts the caret rectangle on the window's context; false when it lies outside the
    // context's clip.
    bool Invert(bool onlyWhenVisible);

    RNativeControlOwner* view_;
    uint32_t blinkTick_ = 0;
    POINT position_{0, 0};
    int width_ = 2;
    int height_ = 0;
    bool drawn_ = false;
};
