/*
 * Supplies window procedures for a label, an edit, a radio button and a push button that answer
 * the dialog manager's queries, and a builder that writes dialog templates byte by byte. The edit
 * and the buttons append what happens to them to one shared log, which registering the classes
 * empties. The builder's constructor writes a header with an item count of zero; each item then
 * pads to alignment, raises that count in place and appends its own entry.
 */
#include "tests/winsys/dialogs/StandInControls.h"

namespace {

std::vector<std::string> gLog;

std::string TextOf(HWND window) {
    // Texts longer than 63 characters are cut in the log.
    char text[64];
    GetWindowTextA(window, text, sizeof text);
    return text;
}

LRESULT LabelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETDLGCODE) return DLGC_STATIC;
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // DLGC_HASSETSEL is what makes the dialog manager send EM_SETSEL when it moves the focus here,
    // which the next line records.
    if (message == WM_GETDLGCODE) return DLGC_HASSETSEL | DLGC_WANTCHARS;
    if (message == EM_SETSEL) gLog.push_back("select:" + TextOf(window));
    return DefWindowProcA(window, message, wParam, lParam);
}

// Logs before sending, because SendMessage runs the parent's handler at once and its effects
// should follow the click in the log.
void NotifyClick(HWND window) {
    gLog.push_back("click:" + TextOf(window));
    SendMessageA(GetParent(window), WM_COMMAND,
                 MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(window)), BN_CLICKED),
                 reinterpret_cast<LPARAM>(window));
}

LRESULT RadioProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETDLGCODE:
            return DLGC_RADIOBUTTON | DLGC_BUTTON;
        case BM_GETCHECK:
            // The check state lives in the window's extra bytes, so the class must be registered
            // with room for a LONG_PTR.
            return GetWindowLongPtrA(window, 0);
        case BM_SETCHECK:
            SetWindowLongPtrA(window, 0, static_cast<LONG_PTR>(wParam));
            return 0;
        case BM_CLICK:
            // The state is set before the parent is told, so a handler that queries the button
            // finds it checked. Siblings are not unchecked here.
            SetWindowLongPtrA(window, 0, BST_CHECKED);
            NotifyClick(window);
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETDLGCODE:
            // The low four style bits hold the button's type. Reading them afresh lets the answer
            // follow a later BM_SETSTYLE.
            return (GetWindowLongA(window, GWL_STYLE) & 0xF) == BS_DEFPUSHBUTTON
                       ? DLGC_DEFPUSHBUTTON | DLGC_BUTTON
                       : DLGC_UNDEFPUSHBUTTON | DLGC_BUTTON;
        case BM_SETSTYLE:
            // Replaces only the type bits: style 0x50010001 with wParam 0 becomes 0x50010000, so
            // visibility and tab stop survive.
            SetWindowLongA(window, GWL_STYLE,
                           static_cast<LONG>((GetWindowLongA(window, GWL_STYLE) & ~0xFu) | wParam));
            gLog.push_back("style:" + TextOf(window) + "=" + std::to_string(wParam));
            return 0;
        case BM_CLICK:
            NotifyClick(window);
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

void Register(const char* name, WNDPROC procedure, int extra) {
    // CS_GLOBALCLASS lets a dialog find the class whatever module instance it is created with.
    WNDCLASSA description{CS_GLOBALCLASS, procedure, 0,       extra,   nullptr,
                          nullptr,        nullptr,   nullptr, nullptr, name};
    RegisterClassA(&description);
}

}  // namespace

void RegisterStandInControls() {
    gLog.clear();
    Register("TestLabel", LabelProc, 0);
    Register("TestEdit", EditProc, 0);
    Register("TestRadio", RadioProc, 8);
    Register("TestButton", ButtonProc, 0);
}

std::vector<std::string>& StandInLog() {
    return gLog;
}

TemplateBuilder::TemplateBuilder(DWORD style, short x, short y, short cx, short cy,
                                 const std::string& title, WORD pointSize,
                                 const std::string& typeface) {
    // The two style fields take eight bytes, which puts the item count at bytes 8 and 9, where
    // ItemHeader updates it.
    Dword(style);
    Dword(0);
    Word(0);  // the item count, raised by each item
    for (short value : {x, y, cx, cy}) Word(static_cast<WORD>(value));
    Word(0);  // no menu
    Word(0);  // the dialog class
    Text(title);
    // Size and typeface may be present only with DS_SETFONT; without it a reader would take them
    // for the first item.
    if (style & DS_SETFONT) {
        Word(pointSize);
        Text(typeface);
    }
}

// Low byte first, so 0x1234 is stored as 34 12.
void TemplateBuilder::Word(WORD value) {
    bytes_.push_back(static_cast<BYTE>(value));
    bytes_.push_back(static_cast<BYTE>(value >> 8));
}

void TemplateBuilder::Dword(DWORD value) {
    Word(static_cast<WORD>(value));
    Word(static_cast<WORD>(value >> 16));
}

// ASCII texts only: each byte is its UTF-16 unit.
void TemplateBuilder::Text(const std::string& text) {
    // The cast to BYTE keeps a negative char from being sign-extended to 0xFFxx.
    for (char c : text) Word(static_cast<BYTE>(c));
    Word(0);
}

// Each item has to start on a four-byte boundary, so a template of 26 bytes gets two zero bytes
// first.
void TemplateBuilder::ItemHeader(DWORD style, short x, short y, short cx, short cy, WORD id) {
    while (bytes_.size() % 4 != 0) bytes_.push_back(0);
    const WORD count = static_cast<WORD>(bytes_[8] | bytes_[9] << 8) + 1;
    bytes_[8] = static_cast<BYTE>(count);
    bytes_[9] = static_cast<BYTE>(count >> 8);
    Dword(style);
    Dword(0);
    for (short value : {x, y, cx, cy}) Word(static_cast<WORD>(value));
    Word(id);
}

void TemplateBuilder::ItemEnd(const std::string& title) {
    Text(title);
    Word(0);  // no creation data
}

// Appending can move the buffer, so a pointer from Template() is good only until the next item is
// added.
TemplateBuilder& TemplateBuilder::Item(DWORD style, short x, short y, short cx, short cy, WORD id,
                                       const std::string& className, const std::string& title) {
    ItemHeader(style, x, y, cx, cy, id);
    Text(className);
    ItemEnd(title);
    return *this;
}

TemplateBuilder& TemplateBuilder::Item(DWORD style, short x, short y, short cx, short cy, WORD id,
                                       WORD classOrdinal, const std::string& title) {
    ItemHeader(style, x, y, cx, cy, id);
    // 0xFFFF in place of a class name says that a predefined class number follows.
    Word(0xFFFF);
    Word(classOrdinal);
    ItemEnd(title);
    return *this;
}
