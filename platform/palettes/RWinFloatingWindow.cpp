/*
 * Gives a palette window its own small non-client frame: it works out the frame sizes, answers the
 * size and hit-test messages from them, and paints the border, caption and boxes. ApplyFrameSizes
 * fills the size fields from hasCaption_, the spec and the system metrics, so hasCaption_ must be
 * set before it runs, and an existing window must then be told that its frame changed. Hit testing
 * and painting both take their geometry from Frame(), which keeps the boxes drawn where they are
 * hit. Painting also reads trackedHit_, pressedLook_ and zoomed_, which the mouse tracking
 * changes. Docked palettes have neither caption nor border.
 */
#include "platform/palettes/RWinFloatingWindow.h"

#include <algorithm>
#include <optional>
#include <string>

#include "foundation/events/RCommandContext.h"
#include "foundation/hooks/FoundationHooks.h"
#include "platform/events/RWinEvent.h"
#include "platform/ports/UIFonts.h"
#include "platform/toolbox/Ctl3D.h"
#include "platform/toolbox/ShellWindows.h"
#include "platform/windowprocs/CommonMessages.h"
#include "platform/windowprocs/WindowObjects.h"
#include "winsys/api/WinGDI.h"
#include "winsys/api/WinMenus.h"
#include "winsys/api/WinMessages.h"
#include "winsys/api/WinStyles.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kLightGrey = RGB(192, 192, 192);

// FillRect leaves out the right and bottom edges, so a rectangle one unit thick gives a one-pixel
// line; the callers here rely on that.
void FillColor(HDC dc, const RECT& rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void FrameColor(HDC dc, const RECT& rect, COLORREF color) {
    FillColor(dc, {rect.left, rect.top, rect.right, rect.top + 1}, color);
    FillColor(dc, {rect.left, rect.bottom - 1, rect.right, rect.bottom}, color);
    FillColor(dc, {rect.left, rect.top, rect.left + 1, rect.bottom}, color);
    FillColor(dc, {rect.right - 1, rect.top, rect.right, rect.bottom}, color);
}

// LineTo does not draw its end point, so callers pass a point one step beyond the last pixel
// wanted. The pen is deselected before it is deleted.
void DrawLine(HDC dc, POINT from, POINT to, COLORREF color) {
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HPEN previous = SelectObject(dc, pen);
    MoveToEx(dc, from.x, from.y, nullptr);
    LineTo(dc, to.x, to.y);
    SelectObject(dc, previous);
    DeleteObject(pen);
}

// Row n is 2n + 1 pixels wide, so a height of 3 gives rows of 1, 3 and 5. The tip is at tipY; the
// rows widen downward when up is true and upward otherwise.
void DrawTriangle(HDC dc, int centreX, int tipY, int height, bool up) {
    for (int row = 0; row < height; ++row) {
        const int y = up ? tipY + row : tipY - row;
        FillColor(dc, {centreX - row, y, centreX + row + 1, y + 1}, kBlack);
    }
}

RECT WindowRectOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

int Width(const RECT& rect) {
    return rect.right - rect.left;
}
int Height(const RECT& rect) {
    return rect.bottom - rect.top;
}

// Event kinds that ToggleZoom queues.
constexpr int16_t kZoomedEvent = 9;
constexpr int16_t kUnzoomedEvent = 8;

// One value shared by all palettes, holding the tick at which a palette's box menu last closed.
uint32_t gMenuCloseTime = 0;

}  // namespace

uint32_t GetFloatMenuCloseTime() {
    return gMenuCloseTime;
}
void SetFloatMenuCloseTime(uint32_t tick) {
    gMenuCloseTime = tick;
}

RWinFloatingWindow::RWinFloatingWindow(const NativeWindowSpec& spec, RNativeWindowOwner* owner)
    : RWinNativeWindow(spec, owner) {
    // A fixed-size palette always floats and cannot be docked.
    if (!spec_.resizable) {
        // This changes the object's own spec, so later choices such as the submenu in
        // GetSystemMenu see floatable as false.
        spec_.floatable = false;
        spec_.floating = true;
    }
}

RWinFloatingWindow::~RWinFloatingWindow() {
    if (captionFont_ != nullptr) DeleteObject(captionFont_);
}

// Collects the current fields for the geometry functions. It is built anew on each call, so it
// must not be kept across a change of frame.
FloatingFrame RWinFloatingWindow::Frame() const {
    FloatingFrame frame;
    frame.frameWidth = frameWidth_;
    frame.frameHeight = frameHeight_;
    frame.captionHeight = captionHeight_;
    frame.style = style_;
    // A frame no wider than the border leaves nothing to grab for sizing. Docked, both widths are
    // 0, so the palette counts as fixed even if its spec is resizable.
    frame.resizable = spec_.resizable && frameWidth_ != borderWidth_;
    frame.hasCloseBox = spec_.hasCloseBox;
    frame.docked = docked_;
    frame.windows4 = IsWindowsVersion4OrLater();
    return frame;
}

void RWinFloatingWindow::ApplyFrameSizes(bool floating) {
    const bool windows4 = IsWindowsVersion4OrLater();
    borderWidth_ = static_cast<int16_t>(floating ? GetSystemMetrics(SM_CXBORDER) : 0);
    borderHeight_ = static_cast<int16_t>(floating ? GetSystemMetrics(SM_CYBORDER) : 0);
    // The style comes before the frame widths, which depend on its WS_THICKFRAME bit; the caption
    // height further down needs borderHeight_.
    style_ = ComputeFloatingStyle(spec_, hasCaption_, windows4);
    if (!floating) {
        frameWidth_ = frameHeight_ = 0;
    } else if ((style_ & WS_THICKFRAME) != 0) {
        frameWidth_ = static_cast<int16_t>(GetSystemMetrics(SM_CXFRAME));
        frameHeight_ = static_cast<int16_t>(GetSystemMetrics(SM_CYFRAME));
    } else {
        frameWidth_ = borderWidth_;
        frameHeight_ = borderHeight_;
    }
    captionHeight_ =
        ComputeCaptionHeight(hasCaption_, GetSystemMetrics(SM_CYCAPTION), borderHeight_, windows4);
}

void RWinFloatingWindow::Create(const ShortRect& bounds, const RString& title) {
    title_.Assign(title);
    hasCaption_ = !spec_.borderless;
    docked_ = spec_.borderless;
    ApplyFrameSizes(!spec_.borderless);
    // The font belongs to this object, so one left from an earlier Create is deleted first.
    if (captionFont_ != nullptr) DeleteObject(captionFont_);
    captionFont_ = nullptr;
    LOGFONTA font{};
    if (hasCaption_ && GetObjectA(GetBaseGUIFont(), sizeof(font), &font) != 0) {
        // Width 0 lets Windows pick the width that suits the height. A positive height means the
        // whole character cell, so a caption of 12 with a border of 1 asks for cells 11 pixels
        // high. If no font is made, the caption is drawn with the one already in the device
        // context.
        font.lfWidth = 0;
        font.lfHeight = captionHeight_ - borderHeight_;
        captionFont_ = CreateFontIndirectA(&font);
    }
    // Set before the window exists, because CalcSize and HitTest leave everything to the default
    // handling while it is false.
    frameActive_ = true;
    RWinNativeWindow::Create(bounds, title);
    SetFloatingFrame(true);
    // SWP_FRAMECHANGED makes Windows send WM_NCCALCSIZE again, so the client area matches the
    // frame; position, size and order stay untouched.
    SetWindowPos(GetHandle(), nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// As a child the palette is docked and loses caption and border; otherwise it gets both back. The
// fields are recomputed before the window is asked to recalculate its frame.
void RWinFloatingWindow::SetFloating(bool asChild) {
    RWinNativeWindow::SetFloating(asChild);
    docked_ = asChild;
    hasCaption_ = !asChild;
    ApplyFrameSizes(!asChild);
    if (GetHandle() != nullptr)
        SetWindowPos(GetHandle(), nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void RWinFloatingWindow::SetTitle(const RString& title) {
    RWinNativeWindow::SetTitle(title);
    // The caption is painted from this copy, so it must be updated before the frame is redrawn.
    title_.Assign(title);
    if (GetHandle() != nullptr)
        RedrawWindow(GetHandle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

void RWinFloatingWindow::GetTitle(RString* title) {
    title->Assign(title_);
}

// Returns a popup that the caller owns and must hand to ReleaseSystemMenu, or null if the menu or
// its submenu is not found. Submenu 0 serves floatable palettes, submenu 1 the others.
HMENU RWinFloatingWindow::GetSystemMenu() {
    HMENU loaded = LoadMenuA(GetProgramInstance(), "ToggleFloatMenu");
    if (loaded == nullptr) return nullptr;
    const int wanted = spec_.floatable ? 0 : 1;
    HMENU popup = GetSubMenu(loaded, wanted);
    // DestroyMenu also destroys the submenus still attached. RemoveMenu detaches the popup without
    // destroying it, so it survives the next call.
    if (popup != nullptr) RemoveMenu(loaded, static_cast<UINT>(wanted), MF_BYPOSITION);
    DestroyMenu(loaded);
    return popup;
}

void RWinFloatingWindow::ReleaseSystemMenu(HMENU menu) {
    if (menu != nullptr) DestroyMenu(menu);
}

// The inverse of CalcSize; the two must change together. With a frame of 4 and a caption of 12, a
// client area of {100, 100, 300, 200} gives {96, 84, 304, 204}.
void RWinFloatingWindow::OuterRectFromFrame(RECT* rect) const {
    rect->left -= frameWidth_;
    rect->right += frameWidth_;
    rect->top -= captionHeight_ + frameHeight_;
    rect->bottom += frameHeight_;
}

LRESULT RWinFloatingWindow::CalcSize(WPARAM wParam, LPARAM lParam) {
    HWND window = GetHandle();
    if (!frameActive_ || IsIconic(window))
        return DefWindowProcA(window, WM_NCCALCSIZE, wParam, lParam);
    // With a nonzero wParam, lParam points to NCCALCSIZE_PARAMS, whose first rectangle is the
    // proposed window; otherwise it points to that rectangle itself. In both cases it is shrunk in
    // place to the client area.
    RECT* proposed = wParam != 0 ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                                 : reinterpret_cast<RECT*>(lParam);
    proposed->left += frameWidth_;
    proposed->right -= frameWidth_;
    proposed->top += frameHeight_ + captionHeight_;
    proposed->bottom -= frameHeight_;
    return WVR_REDRAW;
}

LRESULT RWinFloatingWindow::HitTest(WPARAM wParam, LPARAM lParam) {
    HWND window = GetHandle();
    if (frameActive_) {
        const RECT rect = WindowRectOf(window);
        // The signed macros keep coordinates right on a monitor left of or above the primary one,
        // where they are negative. Subtracting the window's corner turns a screen x of 310 in a
        // window at 300 into 10.
        const POINT point{GET_X_LPARAM(lParam) - rect.left, GET_Y_LPARAM(lParam) - rect.top};
        if (std::optional<LRESULT> hit =
                HitTestFloatingFrame(Frame(), {Width(rect), Height(rect)}, point))
            return *hit;
    }
    return DefWindowProcA(window, WM_NCHITTEST, wParam, lParam);
}

// The default painting runs first, so that the palette's own frame covers it. Docked palettes stop
// there.
void RWinFloatingWindow::PaintFrame(WPARAM wParam, LPARAM lParam) {
    HWND window = GetHandle();
    DefWindowProcA(window, WM_NCPAINT, wParam, lParam);
    if (docked_) return;
    HDC dc = GetWindowDC(window);
    if (dc == nullptr) return;
    const RECT rect = WindowRectOf(window);
    // A window device context has its origin at the window's top-left corner, so these rectangles
    // start at 0 rather than at the screen position.
    const RECT outer{0, 0, Width(rect), Height(rect)};
    const RECT inner{frameWidth_, frameHeight_, outer.right - frameWidth_,
                     outer.bottom - frameHeight_};
    if (IsWindowsVersion4OrLater()) {
        // The raised three-dimensional frame.
        FillColor(dc, {0, 0, outer.right, 1}, GetSysColor(COLOR_3DLIGHT));
        FillColor(dc, {0, 0, 1, outer.bottom}, GetSysColor(COLOR_3DLIGHT));
        FillColor(dc, {0, outer.bottom - 1, outer.right, outer.bottom},
                  GetSysColor(COLOR_3DDKSHADOW));
        FillColor(dc, {outer.right - 1, 0, outer.right, outer.bottom},
                  GetSysColor(COLOR_3DDKSHADOW));
        FillColor(dc, {1, 1, outer.right - 1, 2}, GetSysColor(COLOR_BTNHIGHLIGHT));
        FillColor(dc, {1, 1, 2, outer.bottom - 1}, GetSysColor(COLOR_BTNHIGHLIGHT));
        FillColor(dc, {1, outer.bottom - 2, outer.right - 1, outer.bottom - 1},
                  GetSysColor(COLOR_BTNSHADOW));
        FillColor(dc, {outer.right - 2, 1, outer.right - 1, outer.bottom - 1},
                  GetSysColor(COLOR_BTNSHADOW));
    } else {
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        // Four bands fill the space between outer and inner without touching the client area.
        FillColor(dc, {outer.left, outer.top, outer.right, inner.top}, face);
        FillColor(dc, {outer.left, inner.bottom, outer.right, outer.bottom}, face);
        FillColor(dc, {outer.left, inner.top, inner.left, inner.bottom}, face);
        FillColor(dc, {inner.right, inner.top, outer.right, inner.bottom}, face);
        FrameColor(dc, outer, kBlack);
        // The line runs just outside the inner rectangle: with a frame of 4 in a window 200 wide,
        // it lies in columns 3 and 196.
        FrameColor(dc,
                   {frameWidth_ - 1, frameHeight_ - 1, outer.right - frameWidth_ + 1,
                    outer.bottom - frameHeight_ + 1},
                   kBlack);
    }
    if (frameActive_ && !IsIconic(window)) PaintCaption(dc);
    ReleaseDC(window, dc);
}

// The box in window coordinates. Other hit codes give an empty rectangle, in which no point lies
// and which PaintBox does not draw.
RECT RWinFloatingWindow::BoxRect(LRESULT box) const {
    const CaptionBoxes boxes = ComputeCaptionBoxes(Frame(), Width(WindowRectOf(GetHandle())));
    switch (box) {
        case HTSYSMENU:
            return boxes.menu;
        case HTCLOSE:
            return boxes.close;
        case HTMAXBUTTON:
            return boxes.zoom;
        default:
            return {};
    }
}

void RWinFloatingWindow::PaintCaption(HDC dc) {
    if (!hasCaption_) return;
    const bool windows4 = IsWindowsVersion4OrLater();
    const bool active = IsApplicationActive();
    const CaptionBoxes boxes = ComputeCaptionBoxes(Frame(), Width(WindowRectOf(GetHandle())));
    FillColor(dc, boxes.caption, GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    // The title gets what the boxes leave over: a caption 200 wide with zoom and close boxes of 12
    // each leaves 176.
    RECT area = boxes.caption;
    if ((style_ & WS_MAXIMIZEBOX) != 0) area.right -= Width(boxes.zoom);
    if (windows4 && spec_.hasCloseBox) area.right -= Width(boxes.close);
    if ((style_ & WS_SYSMENU) != 0) area.left += Width(boxes.menu);
    // Must be selected before FitTitle, whose callback measures text with the font currently in
    // the device context.
    HFONT previousFont = captionFont_ != nullptr ? SelectObject(dc, captionFont_) : nullptr;
    char text[64] = {};
    title_.CopyToNulTerminated(text);
    const std::string fitted = FitTitle(text, Width(area), [dc](const std::string& part) {
        SIZE size{};
        GetTextExtentPoint32A(dc, part.c_str(), static_cast<int>(part.size()), &size);
        return static_cast<int>(size.cx);
    });
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    RECT textRect = area;
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    if (!windows4) {
        SIZE size{};
        GetTextExtentPoint32A(dc, fitted.c_str(), static_cast<int>(fitted.size()), &size);
        // Centres the title before Windows 4.0: 60 pixels of text in 100 move it 20 to the right.
        // A title that is too wide starts at the left edge instead of before it.
        textRect.left += std::max(0, (Width(area) - static_cast<int>(size.cx)) / 2);
        OffsetRect(&textRect, 0, -2);
    }
    // Saving and restoring the device context confines the clipping to the title, so the boxes can
    // be painted afterwards.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    DrawTextA(dc, fitted.c_str(), static_cast<int>(fitted.size()), &textRect, format);
    RestoreDC(dc, saved);
    // The caption font must not stay selected, since it could not then be deleted properly.
    if (previousFont != nullptr) SelectObject(dc, previousFont);
    // A box looks pressed only when it is the one being tracked and the pointer is still over it,
    // hence both conditions.
    if (!windows4 && (spec_.hasCloseBox || spec_.floatable))
        PaintBox(dc, HTSYSMENU, pressedLook_ && trackedHit_ == HTSYSMENU);
    if (windows4 && spec_.hasCloseBox)
        PaintBox(dc, HTCLOSE, pressedLook_ && trackedHit_ == HTCLOSE);
    if ((style_ & WS_MAXIMIZEBOX) != 0)
        PaintBox(dc, HTMAXBUTTON, pressedLook_ && trackedHit_ == HTMAXBUTTON);
    if (!windows4) FillColor(dc, {area.left, area.bottom - 1, area.right, area.bottom}, kBlack);
}

void RWinFloatingWindow::PaintBox(HDC dc, LRESULT box, bool pressed) {
    const RECT rect = BoxRect(box);
    if (IsRectEmpty(&rect)) return;
    const bool windows4 = IsWindowsVersion4OrLater();
    if (box == HTSYSMENU && !windows4) {
        // Framed, a white bar across the middle third and a grey shadow outside.
        FillColor(dc, rect, kLightGrey);
        FrameColor(dc, rect, kBlack);
        // A box 12 wide and 10 high gets a bar over columns 4 to 7 and rows 4 and 5.
        const int third = Width(rect) / 3;
        const int middle = rect.top + Height(rect) / 2 - 1;
        FillColor(dc, {rect.left + third, middle, rect.right - third, middle + 2}, kWhite);
        FillColor(dc, {rect.right, rect.top + 1, rect.right + 1, rect.bottom + 1}, kGrey);
        FillColor(dc, {rect.left + 1, rect.bottom, rect.right + 1, rect.bottom + 1}, kGrey);
        if (pressed) {
            InvertRect(dc, &rect);
            // Inverting turned the black frame white, so it is drawn again.
            FrameColor(dc, rect, kBlack);
        }
        return;
    }
    RECT inside = rect;
    if (windows4) {
        FillColor(dc, {rect.right - 1, rect.top, rect.right, rect.bottom}, kBlack);
        FillColor(dc, {rect.left, rect.bottom - 1, rect.right, rect.bottom}, kBlack);
        inside.right -= 1;
        inside.bottom -= 1;
    } else {
        FrameColor(dc, rect, kBlack);
        InflateRect(&inside, -1, -1);
    }
    FillColor(dc, inside, kLightGrey);
    // Smaller boxes stay flat, as the bevel would take up most of their face.
    if (Width(rect) >= 5 && Height(rect) > 4) {
        if (pressed) {
            FillColor(dc, {inside.left, inside.top, inside.right, inside.top + 1}, kGrey);
            FillColor(dc, {inside.left, inside.top, inside.left + 1, inside.bottom}, kGrey);
        } else {
            FillColor(dc, {inside.left, inside.top, inside.right, inside.top + 1}, kWhite);
            FillColor(dc, {inside.left, inside.top, inside.left + 1, inside.bottom}, kWhite);
            FillColor(dc, {inside.left, inside.bottom - 1, inside.right, inside.bottom}, kGrey);
            FillColor(dc, {inside.right - 1, inside.top, inside.right, inside.bottom}, kGrey);
        }
    }
    RECT glyph = inside;
    // A box 12 by 10 on Windows 4.0 has an inside of 11 by 9 and a glyph of 5 by 3. A box too
    // small for the inset gets no glyph.
    InflateRect(&glyph, -3, -3);
    if (IsRectEmpty(&glyph)) return;
    if (box == HTCLOSE) {
        DrawLine(dc, {glyph.left, glyph.top}, {glyph.right, glyph.bottom}, kBlack);
        // Mirrors the first diagonal. Both end points lie one step outside the glyph because the
        // last point is not drawn.
        DrawLine(dc, {glyph.right - 1, glyph.top}, {glyph.left - 1, glyph.bottom}, kBlack);
        return;
    }
    // Shifts the zoom glyph when pressed; the close cross has already returned and stays in place.
    if (pressed) OffsetRect(&glyph, 1, 1);
    if (windows4) {
        FrameColor(dc, glyph, kBlack);
        FillColor(dc, {glyph.left, glyph.top, glyph.right, glyph.top + 2}, kBlack);
        return;
    }
    const int centre = (glyph.left + glyph.right) / 2;
    const int height = std::max(1, Height(glyph) / 2);
    // For a glyph 7 high the triangles are 3 high. Zoomed, one fills rows 0 to 2 pointing up and
    // the other rows 4 to 6 pointing down; otherwise a single one fills rows 1 to 3.
    if (zoomed_) {
        DrawTriangle(dc, centre, glyph.top, height, true);
        DrawTriangle(dc, centre, glyph.bottom - 1, height, false);
    } else {
        DrawTriangle(dc, centre, glyph.top + height / 2, height, true);
    }
}

// The message is sent, not posted, so its handling has finished when this returns. Callers should
// not touch the window afterwards.
void RWinFloatingWindow::Close() {
    SendMessageA(GetHandle(), WM_CLOSE, 0, 0);
}

// A double click on the caption goes on to the client side only when the owner takes caption
// presses.
void RWinFloatingWindow::DoubleClick(LRESULT hit, POINT screenPoint) {
    if (hit == HTSYSMENU && spec_.hasCloseBox) Close();
    if (hit == HTCAPTION && TakesCaptionPresses()) HandCaptionPress(WM_LBUTTONDBLCLK, screenPoint);
}

// Flips the flag first, so the queued event reports the new state. The size does not change here;
// without an application the flag changes but no event is queued.
void RWinFloatingWindow::ToggleZoom() {
    zoomed_ = !zoomed_;
    RCommandContext* application = GetFoundationHooks().application.getApplication();
    if (application == nullptr) return;
    auto* event = new RWinEvent(application);
    event->kind = zoomed_ ? kZoomedEvent : kUnzoomedEvent;
    event->nativeMessage.window = GetHandle();
    event->window = FindWindowObject(GetHandle());
    application->QueueCommand(event);
}
