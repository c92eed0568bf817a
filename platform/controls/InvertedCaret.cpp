/*
 * Draws a text caret by inverting pixels in the view's window and removes it by inverting the same
 * pixels again. Measure sets the size, Update stores the position and draws, and Hide erases at
 * the stored position. Both toggles restart the interval that BlinkIsDue compares with the
 * system's blink time.
 */
#include "platform/controls/InvertedCaret.h"

#include "platform/controls/RNativeControl.h"
#include "platform/windows/RNativeWindow.h"
#include "platform/windows/RWinNativeWindow.h"
#include "winsys/api/WinBase.h"
#include "winsys/api/WinControls.h"
#include "winsys/api/WinMessages.h"

void InvertedCaret::Measure(HWND window, HFONT font) {
    HDC dc = GetDC(window);
    if (font == nullptr) font = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
    HFONT previous = font != nullptr ? SelectObject(dc, font) : nullptr;
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    if (previous != nullptr) SelectObject(dc, previous);
    ReleaseDC(window, dc);
    width_ = 2;
    height_ = metrics.tmHeight;
}

void InvertedCaret::Update(bool hasSelection, POINT at) {
    if (hasSelection || drawn_ || !view_->IsApplicationTarget()) return;
    position_ = at;
    // A caret wholly outside the clip box stays marked as not drawn, so Hide won't invert pixels
    // that were never inverted.
    if (Invert(true)) drawn_ = true;
    blinkTick_ = GetTickCount();
}

void InvertedCaret::Hide() {
    if (!drawn_) return;
    Invert(false);
    drawn_ = false;
    blinkTick_ = GetTickCount();
}

HWND InvertedCaret::GetWindow() const {
    auto* native = dynamic_cast<RWinNativeWindow*>(view_->GetControlWindow());
    return native == nullptr ? nullptr : native->GetHandle();
}

bool InvertedCaret::BlinkIsDue() const {
    // The unsigned difference stays right when the tick count wraps to zero.
    return GetTickCount() - blinkTick_ > GetCaretBlinkTime();
}

bool InvertedCaret::Invert(bool onlyWhenVisible) {
    HWND window = GetWindow();
    if (window == nullptr) return false;
    HDC dc = GetDC(window);
    POINT origin{0, 0};
    // position_ is in client coordinates, so the origin is zero while drawing and is put back
    // afterwards.
    SetViewportOrgEx(dc, 0, 0, &origin);
    RECT clip{};
    GetClipBox(dc, &clip);
    const RECT rect{position_.x, position_.y, position_.x + width_, position_.y + height_};
    RECT common{};
    const bool visible = IntersectRect(&common, &clip, &rect) != FALSE;
    if (visible || !onlyWhenVisible) PatBlt(dc, rect.left, rect.top, width_, height_, DSTINVERT);
    SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
    ReleaseDC(window, dc);
    return visible;
}
