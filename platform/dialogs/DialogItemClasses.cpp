/*
 * Two window classes paint dialog items. The coloured static builds on the system's STATIC class:
 * it keeps an item pointer in extra window bytes and paints the text itself when that item has
 * colours, leaving other work to the system's procedure. The picture class finds the template of
 * its parent dialog and lets it draw the item whose number is the control's ID.
 * RegisterColoredStaticClass has to run before the item of a window is read or set, since it fills
 * in the slot offset used for both.
 */
#include "platform/dialogs/DialogItemClasses.h"

#include <strings.h>

#include "foundation/failure/Failure.h"
#include "platform/dialogs/DialogTemplate.h"
#include "platform/dialogs/RWinDialog.h"
#include "platform/ports/RWinGDPort.h"
#include "platform/shell/ShellState.h"
#include "platform/toolbox/ShellWindows.h"

namespace {

WNDPROC gStaticProcedure = nullptr;
int gStaticSlot = 0;  // where the system static's own window bytes end

COLORREF ColorOf(const uint16_t (&color)[3]) {
    return RGB(color[0] >> 8, color[1] >> 8, color[2] >> 8);
}

bool IsBlack(const uint16_t (&color)[3]) {
    return color[0] == 0 && color[1] == 0 && color[2] == 0;
}

void PaintColoredText(HWND window, const DialogItemDescription& item) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    // Black is not set, so such a text keeps the colour the device context came with.
    if (!IsBlack(item.textColor)) SetTextColor(dc, ColorOf(item.textColor));
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ font =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(window, WM_GETFONT, 0, 0)));
    // Holds 256 characters and the NUL; a longer window text is cut.
    char text[257] = {};
    const int length = GetWindowTextA(window, text, sizeof text);
    TextOutA(dc, 0, 0, text, length);
    // The previous font goes back in before EndPaint, so the control's font is not left selected
    // in the context.
    SelectObject(dc, font);
    EndPaint(window, &paint);
}

LRESULT ColoredStaticProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        const DialogItemDescription* item = GetStaticItem(window);
        if (item != nullptr && item->hasColors) {
            PaintColoredText(window, *item);
            return 0;
        }
    }
    return CallWindowProcA(gStaticProcedure, window, message, wParam, lParam);
}

HBRUSH DialogBackground() {
    HBRUSH brush = GetShellState().backgroundBrush;
    return brush != nullptr ? brush : GetSysColorBrush(COLOR_BTNFACE);
}

// The dialog's template draws the item of the control's number over the whole control.
void PaintPictureItem(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT area;
    GetClientRect(window, &area);
    HBRUSH background = DialogBackground();
    FillRect(dc, &area, background);
    LOGBRUSH face{};
    GetObjectA(background, sizeof face, &face);
    // The back colour is read from the brush itself, so it matches the fill for a shell brush as
    // well as for the button-face one.
    SetBkColor(dc, face.lbColor);
    HWND dialog = GetParent(window);
    if (const DialogTemplate* dialogTemplate = RWinDialog::TemplateOf(dialog)) {
        RWinGDPort port(dc);
        const ShortRect extent{0, 0, static_cast<int16_t>(area.bottom),
                               static_cast<int16_t>(area.right)};
        // WriteItem stores the item's number as the control ID, which is how the template finds
        // the item again.
        dialogTemplate->DrawPictureItem(&port, static_cast<int16_t>(GetDlgCtrlID(window)), extent);
    }
    RWinDialog::PaintFrame(dialog);
    EndPaint(window, &paint);
}

LRESULT PictureItemProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The hit test then goes on to the windows of the same thread that lie beneath.
    if (message == WM_NCHITTEST) return HTTRANSPARENT;
    if (message == WM_PAINT) {
        PaintPictureItem(window);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

void RegisterColoredStaticClass() {
    WNDCLASSA system{};
    if (!GetClassInfoA(nullptr, "STATIC", &system)) RaiseFailure(kFailGeneral);
    gStaticProcedure = system.lpfnWndProc;
    gStaticSlot = system.cbWndExtra;
    WNDCLASSA colored = system;
    colored.lpfnWndProc = ColoredStaticProcedure;
    // The item pointer goes behind the bytes the system's procedure uses: with 8 of those, the
    // slot starts at offset 8.
    colored.cbWndExtra = system.cbWndExtra + static_cast<int>(sizeof(LONG_PTR));
    colored.hInstance = GetProgramInstance();
    colored.lpszClassName = kColoredStaticClassName;
    if (RegisterClassA(&colored) == 0) RaiseFailure(kFailGeneral);
}

void RegisterPictureItemClass() {
    WNDCLASSA picture{};
    picture.style = CS_VREDRAW | CS_HREDRAW;
    picture.lpfnWndProc = PictureItemProcedure;
    picture.hInstance = GetProgramInstance();
    picture.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    picture.lpszClassName = kPictureItemClassName;
    if (RegisterClassA(&picture) == 0) RaiseFailure(kFailGeneral);
}

bool IsColoredStatic(HWND window) {
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    // Window class names ignore case. A name too long for the buffer is cut to 15 characters and
    // cannot equal this 9-character one.
    return strcasecmp(name, kColoredStaticClassName) == 0;
}

const DialogItemDescription* GetStaticItem(HWND window) {
    // Other classes need not have bytes at this offset, or may use them for something else.
    if (!IsColoredStatic(window)) return nullptr;
    return reinterpret_cast<const DialogItemDescription*>(GetWindowLongPtrA(window, gStaticSlot));
}

void SetStaticItem(HWND window, const DialogItemDescription* item) {
    // Only the pointer is stored, so the item must stay at its address while the window can still
    // paint.
    SetWindowLongPtrA(window, gStaticSlot, reinterpret_cast<LONG_PTR>(item));
}
