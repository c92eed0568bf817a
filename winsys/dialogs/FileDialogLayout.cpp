/*
 * Fills a file dialog's frame with its standard controls, laid out in dialog units and scaled to
 * pixels by the frame's font. LayOutFileDialog places the program's child first, because the
 * marker in it decides both the origin of the standard controls and how far the child's own
 * controls shift. The standard controls are then created at that origin, and the frame is sized
 * after them, since FitFrame measures the children where they stand.
 */
#include "winsys/dialogs/FileDialogLayout.h"

#include <algorithm>

#include "winsys/api/CommDlg.h"
#include "winsys/api/WinControls.h"
#include "winsys/dialogs/FileList.h"

namespace {

// In dialog units, from the area's top-left.
struct Place {
    int id;
    const char* kind;
    DWORD style;
    // Right and bottom hold the width and height here, until InPixels turns them into edges.
    RECT rect;
};
// The list and the buttons end at 274 across (6 + 268, 220 + 54) and Cancel at 151 down (137 +
// 14), which leaves margins of 6 and 5.
constexpr LONG kAreaWidth = 280;
constexpr LONG kAreaHeight = 156;

// Expects a width and height in right and bottom and returns edges: {6, 24, 268, 90} becomes 6,
// 24, 274, 114 before scaling.
RECT InPixels(HWND frame, RECT rect) {
    rect.right += rect.left;
    rect.bottom += rect.top;
    MapDialogRect(frame, &rect);
    return rect;
}

// The text of a standard control, which depends on the dialog.
const char* TextOf(int id, bool save) {
    switch (id) {
        case stc4:
            return save ? "Save &in:" : "Look &in:";
        case kUpButton:
            return "Up";
        case stc3:
            return "File &name:";
        case stc2:
            return save ? "Save as &type:" : "Files of &type:";
        case IDOK:
            return save ? "&Save" : "&Open";
        case IDCANCEL:
            return "Cancel";
        default:
            return "";
    }
}

void AddControls(HWND frame, POINT origin, bool save, bool multiple) {
    constexpr DWORD kTab = WS_TABSTOP;
    // The order here is the tab order, and a label comes just before its field so that its access
    // key leads there. A combo box's height includes its dropped list, so cmb1 may reach past
    // kAreaHeight.
    const Place places[] = {
        {stc4, "STATIC", SS_LEFT, {6, 8, 40, 8}},
        {cmb2, "COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | kTab, {48, 6, 180, 120}},
        {kUpButton, "BUTTON", BS_PUSHBUTTON | kTab, {234, 5, 40, 14}},
        {lst1,
         kFileListClass,
         WS_BORDER | LBS_NOTIFY | (multiple ? LBS_EXTENDEDSEL : 0) | kTab,
         {6, 24, 268, 90}},
        {stc3, "STATIC", SS_LEFT, {6, 122, 52, 8}},
        {edt1, "EDIT", WS_BORDER | ES_AUTOHSCROLL | kTab, {60, 120, 154, 12}},
        {stc2, "STATIC", SS_LEFT, {6, 140, 52, 8}},
        {cmb1, "COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | kTab, {60, 138, 154, 100}},
        {IDOK, "BUTTON", BS_DEFPUSHBUTTON | kTab, {220, 119, 54, 14}},
        {IDCANCEL, "BUTTON", BS_PUSHBUTTON | kTab, {220, 137, 54, 14}},
    };
    for (const Place& place : places) {
        const RECT rect = InPixels(frame, place.rect);
        CreateWindowExA(0, place.kind, TextOf(place.id, save), WS_CHILD | WS_VISIBLE | place.style,
                        origin.x + rect.left, origin.y + rect.top, rect.right - rect.left,
                        rect.bottom - rect.top, frame,
                        reinterpret_cast<HMENU>(static_cast<intptr_t>(place.id)), nullptr, nullptr);
    }
}

RECT RectInParent(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    // A null source means the screen; the rectangle is mapped as its two corner points.
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

struct Growth {
    RECT marker;
    LONG dx;
    LONG dy;
};

// Moves the child's controls right of the marker or below it by the room the standard
// controls need beyond it.
BOOL MakeRoom(HWND control, LPARAM data) {
    const auto& growth = *reinterpret_cast<const Growth*>(data);
    RECT rect = RectInParent(control);
    // With a marker from 10 to 210 and a dx of 100, a control at 220 moves to 320 and one at 150
    // stays. A control both right of the marker and below it moves both ways.
    const LONG dx = rect.left >= growth.marker.right ? growth.dx : 0;
    const LONG dy = rect.top >= growth.marker.bottom ? growth.dy : 0;
    if (dx != 0 || dy != 0)
        SetWindowPos(control, nullptr, rect.left + dx, rect.top + dy, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

// Where the standard controls go in the frame; the child grows round them.
POINT PlaceChild(HWND child, SIZE area) {
    RECT childRect;
    GetClientRect(child, &childRect);
    HWND marker = GetDlgItem(child, stc32);
    if (marker == nullptr) {
        SetWindowPos(child, nullptr, 0, area.cy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return {0, 0};
    }
    Growth growth{RectInParent(marker), 0, 0};
    // Only the shortage counts: a marker wider or taller than the area gives 0, so controls are
    // never pulled inwards.
    growth.dx = std::max<LONG>(0, area.cx - (growth.marker.right - growth.marker.left));
    growth.dy = std::max<LONG>(0, area.cy - (growth.marker.bottom - growth.marker.top));
    EnumChildWindows(child, MakeRoom, reinterpret_cast<LPARAM>(&growth));
    ShowWindow(marker, SW_HIDE);
    // With the child at the frame's 0, 0, the marker's place in the child also serves as the
    // origin in the frame.
    SetWindowPos(child, nullptr, 0, 0, childRect.right + growth.dx, childRect.bottom + growth.dy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    return {growth.marker.left, growth.marker.top};
}

// The frame's client holds every child; its centre stays where it was.
void FitFrame(HWND frame) {
    SIZE needed{0, 0};
    for (HWND child = GetWindow(frame, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        const RECT rect = RectInParent(child);
        needed.cx = std::max(needed.cx, rect.right);
        needed.cy = std::max(needed.cy, rect.bottom);
    }
    RECT margin = InPixels(frame, {0, 0, 6, 6});
    RECT window{0, 0, needed.cx + margin.right, needed.cy + margin.bottom};
    // Widens the client rectangle by border and caption, which can make left and top negative; the
    // size is therefore taken as a difference.
    AdjustWindowRectEx(&window, static_cast<DWORD>(GetWindowLongA(frame, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(frame, GWL_EXSTYLE)));
    RECT now;
    GetWindowRect(frame, &now);
    const LONG width = window.right - window.left, height = window.bottom - window.top;
    // A frame from 300 to 700 that becomes 600 wide starts at (1000 - 600) / 2 = 200. The lower
    // bound of 0 wins over the centre.
    const LONG left = std::max<LONG>(0, (now.left + now.right - width) / 2);
    const LONG top = std::max<LONG>(0, (now.top + now.bottom - height) / 2);
    SetWindowPos(frame, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void LayOutFileDialog(HWND frame, HWND child, bool save, bool multiple) {
    const RECT area = InPixels(frame, {0, 0, kAreaWidth, kAreaHeight});
    const POINT origin = child != nullptr ? PlaceChild(child, {area.right, area.bottom}) : POINT{};
    AddControls(frame, origin, save, multiple);
    // Under the standard controls, so that its drawing and its clicks leave them alone.
    if (child != nullptr)
        SetWindowPos(child, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    FitFrame(frame);
    SetFocus(GetDlgItem(frame, edt1));
}
