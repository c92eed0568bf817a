/*
 * Creates, sizes, places, paints and destroys a single pop-up text window. ShowToolTip drops the
 * previous tip, creates a hidden window and sets its text; the resulting WM_SETTEXT makes the
 * window procedure size the window, and only then is it placed and shown. The window, its font and
 * the font's ownership sit in one shared record, which measuring and painting both read, so the
 * font must be stored before the text is set. RegisterToolTipClass must have run before the first
 * tip.
 */
#include "platform/tooltips/ToolTipWindow.h"

#include <cstring>

#include "foundation/failure/Failure.h"
#include "platform/ports/UIFonts.h"
#include "platform/toolbox/Ctl3D.h"
#include "platform/toolbox/ShellWindows.h"
#include "winsys/api/WinBase.h"
#include "winsys/api/WinGDI.h"
#include "winsys/api/WinUser.h"

namespace {

constexpr DWORD kTipStyle = WS_POPUP | WS_BORDER;
constexpr DWORD kTipExStyle = WS_EX_LEFT;
constexpr int kTipExtraBytes = 12;
constexpr int kCursorOffset = 30;
constexpr int kPaintedCharacters = 256;
// Pale yellow with black text before the system had tool-tip colours.
constexpr COLORREF kOldTipBackground = 0x80FFFF;
constexpr COLORREF kOldTipText = 0x000000;

// The font is deleted with the tip only when fontMadeForTip is set; a null font means the base GUI
// font.
struct ToolTipState {
    HWND window = nullptr;
    HFONT font = nullptr;
    bool fontMadeForTip = false;
};

ToolTipState tip;

HFONT TipFont() {
    return tip.font != nullptr ? tip.font : GetBaseGUIFont();
}

SIZE TextExtent(HDC dc, const char* text, int length) {
    SIZE extent{0, 0};
    GetTextExtentPoint32A(dc, text, length, &extent);
    return extent;
}

void SizeToolTipToText(HWND window, const char* text) {
    int length = text != nullptr ? static_cast<int>(std::strlen(text)) : 0;
    HDC screen = GetDC(nullptr);
    HFONT previousFont = SelectObject(screen, TipFont());
    SIZE extent = TextExtent(screen, text != nullptr ? text : "", length);
    LONG spaceWidth = TextExtent(screen, " ", 1).cx;
    // The context must not go back with the tip's font still selected, as that font may be deleted
    // later.
    SelectObject(screen, previousFont);
    ReleaseDC(nullptr, screen);
    RECT bounds{0, 0, extent.cx, extent.cy};
    AdjustWindowRectEx(&bounds, static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)));
    // Makes the margin that PaintToolTip draws into: one space at each side, one pixel above and
    // below. A 60 by 13 text with 1-pixel borders and a 3-pixel space grows from 62 by 15 to 68 by
    // 17.
    InflateRect(&bounds, spaceWidth, 1);
    SetWindowPos(window, nullptr, 0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top,
                 SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE);
}

void PaintToolTip(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    bool systemColours = IsWindowsVersion4OrLater();
    HFONT previousFont = SelectObject(dc, TipFont());
    HBRUSH background =
        CreateSolidBrush(systemColours ? GetSysColor(COLOR_INFOBK) : kOldTipBackground);
    FillRect(dc, &client, background);
    int previousMode = SetBkMode(dc, TRANSPARENT);
    COLORREF previousColour =
        SetTextColor(dc, systemColours ? GetSysColor(COLOR_INFOTEXT) : kOldTipText);
    char title[kPaintedCharacters + 1] = "";
    int length = GetWindowTextA(window, title, sizeof title);
    TextOutA(dc, TextExtent(dc, " ", 1).cx, 1, title, length);
    SetTextColor(dc, previousColour);
    SetBkMode(dc, previousMode);
    SelectObject(dc, previousFont);
    DeleteObject(background);
    EndPaint(window, &paint);
}

// Where a tip of the size goes for the requested point, kept on the screen.
POINT PlaceTip(ShortPoint point, POINT cursor, int width, int height) {
    // A 32-pixel cursor gives 64, so a tip at the cursor starts 21 pixels below it.
    int cursorSize = 2 * GetSystemMetrics(SM_CYCURSOR);
    POINT place{point.h, point.v};
    if (point.h == -1 && point.v == -1)
        place = {cursor.x, cursor.y + cursorSize / 3};
    else if (point.v == -1)
        place = {cursor.x + kCursorOffset, cursor.y};
    else if (point.h == -1)
        place = {cursor.x, cursor.y + kCursorOffset};
    if (place.x + width > GetSystemMetrics(SM_CXSCREEN))
        place.x = GetSystemMetrics(SM_CXSCREEN) - width;
    // With 64 this lifts the tip by its height plus 31: one first placed 21 pixels below the
    // cursor ends 10 pixels above it.
    if (place.y + height > GetSystemMetrics(SM_CYSCREEN))
        place.y = place.y - cursorSize / 6 - height - cursorSize / 3;
    return place;
}

}  // namespace

void RegisterToolTipClass() {
    WNDCLASSA tipClass{CS_SAVEBITS | CS_HREDRAW,
                       ToolTipWindowProc,
                       0,
                       kTipExtraBytes,
                       GetProgramInstance(),
                       nullptr,
                       LoadCursorA(nullptr, IDC_ARROW),
                       nullptr,
                       nullptr,
                       kToolTipClassName};
    if (RegisterClassA(&tipClass) == 0) RaiseFailure(kFailGeneral, 0);
}

void ShowToolTip(ShortPoint point, const char* text, const UITextStyle* style) {
    // This return comes before HideToolTip, so a tip already up stays.
    if (style != nullptr && !IsWindowsVersion4OrLater()) return;
    POINT cursor{0, 0};
    GetCursorPos(&cursor);
    HideToolTip();
    tip.window = CreateWindowExA(kTipExStyle, kToolTipClassName, nullptr, kTipStyle, 0, 0, 0, 0,
                                 GetFrameWindow(), nullptr, GetProgramInstance(), nullptr);
    // An empty text leaves a hidden window behind, which GetToolTipWindow still returns until the
    // next HideToolTip.
    if (tip.window == nullptr || text == nullptr || text[0] == 0) return;
    // Must precede SetWindowTextA, whose WM_SETTEXT measures the text in this font.
    if (style != nullptr) tip.fontMadeForTip = GetFontForTextStyle(*style, &tip.font);
    SetWindowTextA(tip.window, text);
    RECT bounds;
    GetWindowRect(tip.window, &bounds);
    POINT place = PlaceTip(point, cursor, bounds.right - bounds.left, bounds.bottom - bounds.top);
    SetWindowPos(tip.window, nullptr, place.x, place.y, 0, 0,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOSIZE);
    UpdateWindow(tip.window);
}

// Destroys the window before its font, which a paint could still select. Clearing the record makes
// a second call do nothing.
void HideToolTip() {
    if (tip.window != nullptr) DestroyWindow(tip.window);
    if (tip.font != nullptr && tip.fontMadeForTip) DeleteObject(tip.font);
    tip = ToolTipState{};
}

HWND GetToolTipWindow() {
    return tip.window;
}

LRESULT ToolTipWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETTEXT:
            // The window does not hold the new text yet, so the size comes from the message's own
            // pointer.
            SizeToolTipToText(window, reinterpret_cast<LPCSTR>(lParam));
            return DefWindowProcA(window, message, wParam, lParam);
        case WM_PAINT:
            PaintToolTip(window);
            return 1;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}
