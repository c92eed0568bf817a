/*
 * Builds a push button that shows a colour and opens the colour dialog on a plain release, by
 * putting its own window procedure in front of the system button's. The colour lives in extra
 * window bytes behind those of the system class, so painting, the dialog and the two colour
 * messages share no other state. Registration has to come before the first button is created,
 * because it sets the saved procedure and the offset that the rest depends on.
 */
#include "platform/panes/ColorButtonClass.h"

#include <algorithm>
#include <cstring>

#include "foundation/failure/Failure.h"
#include "platform/dialogs/ColorDialog.h"
#include "platform/toolbox/ShellWindows.h"
#include "winsys/api/Windows.h"

namespace {

// The system "Button" procedure, which gets the messages that ColorButtonProcedure does not answer
// itself.
WNDPROC gButtonProcedure = nullptr;
int gColorSlot = 0;  // where the system button's own window bytes end

// Indexes of 32-bit words, not byte offsets: word 0 is the model and word 4 the last component.
constexpr int kRedWord = 1;
constexpr int kGreenWord = 2;
constexpr int kBlueWord = 3;

int32_t ReadWord(HWND button, int word) {
    return GetWindowLongA(button, gColorSlot + word * 4);
}

void WriteWord(HWND button, int word, int32_t value) {
    SetWindowLongA(button, gColorSlot + word * 4, value);
}

// A 16.16 component as a 16-bit fraction: 1.0 and more count as 0xFFFF, less than 0 as 0.
uint16_t Component(HWND button, int word) {
    // The clamp comes before the cast because 1.0 is 0x10000, which would otherwise be cut to 0
    // and show as black.
    return static_cast<uint16_t>(std::clamp(ReadWord(button, word), 0, 0xFFFF));
}

void Paint(HWND button) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(button, &paint);
    const uint16_t red = Component(button, kRedWord);
    const uint16_t green = Component(button, kGreenWord);
    const uint16_t blue = Component(button, kBlueWord);
    HBRUSH brush = nullptr;
    bool owned = false;
    // Stock brushes belong to the system, so only a brush created below is marked as owned and
    // deleted.
    if (red == 0 && green == 0 && blue == 0) {
        brush = reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    } else if (red == 0xFFFF && green == 0xFFFF && blue == 0xFFFF) {
        brush = reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    } else {
        // A COLORREF has eight bits for each component, so the high byte is taken: 0x8000 becomes
        // 0x80.
        brush = CreateSolidBrush(RGB(red >> 8, green >> 8, blue >> 8));
        owned = brush != nullptr;
    }
    RECT area;
    GetClientRect(button, &area);
    if (brush != nullptr) FillRect(dc, &area, brush);
    // With the null brush, Rectangle draws just the white border and leaves the colour inside it.
    // The old pen and brush go back before EndPaint gives up the context.
    HGDIOBJ pen = SelectObject(dc, GetStockObject(WHITE_PEN));
    HGDIOBJ fill = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, area.left, area.top, area.right, area.bottom);
    SelectObject(dc, fill);
    SelectObject(dc, pen);
    if (owned) DeleteObject(brush);
    EndPaint(button, &paint);
}

// The parent hears of a new colour as of a click, under the button's control ID.
void ChooseNewColor(HWND button) {
    uint16_t red = Component(button, kRedWord);
    uint16_t green = Component(button, kGreenWord);
    uint16_t blue = Component(button, kBlueWord);
    if (!ChooseColorDialog(&red, &green, &blue, button)) return;
    // The model and the last component are reset to 0, whatever record was stored before.
    WriteWord(button, 0, 0);
    WriteWord(button, kRedWord, red);
    WriteWord(button, kGreenWord, green);
    WriteWord(button, kBlueWord, blue);
    WriteWord(button, 4, 0);
    InvalidateRect(button, nullptr, TRUE);
    UpdateWindow(button);
    // Sent last, so a parent that asks for the colour while handling the click already gets the
    // new one.
    SendMessageA(GetParent(button), WM_COMMAND,
                 MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(button)), 0),
                 reinterpret_cast<LPARAM>(button));
}

// The keys of a release name what is still held, so 0 means no Shift, Ctrl or other mouse button.
bool IsPlainReleaseInside(HWND button, WPARAM keys, LPARAM point) {
    RECT area;
    GetClientRect(button, &area);
    return keys == 0 && PtInRect(&area, {GET_X_LPARAM(point), GET_Y_LPARAM(point)});
}

LRESULT ColorButtonProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            Paint(button);
            return 0;
        case WM_LBUTTONUP:
            // Other releases go on to the system procedure, which ends its own press.
            if (!IsPlainReleaseInside(button, wParam, lParam)) break;
            // The system button pressed itself on the press; its release is ours.
            if (GetCapture() == button) ReleaseCapture();
            ChooseNewColor(button);
            return 0;
        // Swallowed, so the system procedure does not change its pressed state and draw its own
        // face over the colour.
        case BM_SETSTATE:
            return 0;
        case kSetButtonColorMessage:
            if (lParam != 0) {
                int32_t words[kButtonColorWords];
                std::memcpy(words, reinterpret_cast<const void*>(lParam), sizeof words);
                for (int i = 0; i < kButtonColorWords; ++i) WriteWord(button, i, words[i]);
                InvalidateRect(button, nullptr, TRUE);
            }
            return 0;
        case kGetButtonColorMessage:
            if (lParam != 0) {
                int32_t words[kButtonColorWords];
                for (int i = 0; i < kButtonColorWords; ++i) words[i] = ReadWord(button, i);
                std::memcpy(reinterpret_cast<void*>(lParam), words, sizeof words);
            }
            return 0;
        default:
            break;
    }
    return CallWindowProcA(gButtonProcedure, button, message, wParam, lParam);
}

}  // namespace

void RegisterColorButtonClass() {
    WNDCLASSA system{};
    if (!GetClassInfoA(nullptr, "Button", &system)) return RaiseFailure(kFailGeneral);
    gButtonProcedure = system.lpfnWndProc;
    // With 4 system bytes, for example, the red word would start at 4 + 1 * 4 = 8.
    gColorSlot = system.cbWndExtra;
    WNDCLASSA colored = system;
    // A global class can be found by name from dialog templates of other modules in the process.
    colored.style |= CS_GLOBALCLASS;
    colored.lpfnWndProc = ColorButtonProcedure;
    colored.cbWndExtra = system.cbWndExtra + kButtonColorWords * 4;
    colored.hInstance = GetProgramInstance();
    colored.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    colored.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1));
    colored.lpszClassName = kColorButtonClassName;
    if (RegisterClassA(&colored) == 0) RaiseFailure(kFailGeneral);
}
