// The items of a dialog: finding them, their texts, numbers and check marks.

#include <cctype>
#include <climits>
#include <string>

#include "winsys/api/WinBase.h"
#include "winsys/api/WinDialogs.h"

namespace {

// Leading and trailing blanks, an optional minus sign when signed, then decimal digits
// that fit the type; nothing else.
bool ParseNumber(const std::string& text, bool isSigned, UINT& value) {
    size_t at = 0, end = text.size();
    while (at < end && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    while (end > at && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    const bool negative = isSigned && at < end && text[at] == '-';
    if (negative) ++at;
    // Catches empty text, blanks alone and a lone minus sign.
    if (at == end) return false;
    // The negative side reaches one further: -2147483648 fits an int, 2147483648 does not.
    const unsigned long long limit = !isSigned  ? UINT_MAX
                                     : negative ? static_cast<unsigned long long>(INT_MAX) + 1
                                                : INT_MAX;
    unsigned long long number = 0;
    for (; at < end; ++at) {
        if (!std::isdigit(static_cast<unsigned char>(text[at]))) return false;
        number = number * 10 + static_cast<unsigned>(text[at] - '0');
        // Tested after each digit, so number stays far too small to overflow its 64 bits however
        // long the text is.
        if (number > limit) return false;
    }
    // A negative number is returned as its two's complement bits: -5 becomes 0xFFFFFFFB, which the
    // caller casts back to int.
    value = negative ? static_cast<UINT>(0 - number) : static_cast<UINT>(number);
    return true;
}

}  // namespace

// Searches direct children only, in Z order, so the first of several with the same id wins.
HWND GetDlgItem(HWND dialog, int id) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgCtrlID(child) == id) return child;
    SetLastError(IsWindow(dialog) ? ERROR_CONTROL_ID_NOT_FOUND : ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
}

int GetDlgCtrlID(HWND control) {
    // Only a child window keeps an id in that slot; for other windows it holds the menu handle.
    if ((GetWindowLongA(control, GWL_STYLE) & WS_CHILD) == 0) return 0;
    return static_cast<int>(GetWindowLongPtrA(control, GWLP_ID));
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND control = GetDlgItem(dialog, id);
    // A missing control also gives 0, which the caller cannot tell from a control that answered 0.
    return control != nullptr ? SendMessageA(control, message, wParam, lParam) : 0;
}

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
    HWND control = GetDlgItem(dialog, id);
    return control != nullptr && SetWindowTextA(control, text);
}

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR text, int capacity) {
    HWND control = GetDlgItem(dialog, id);
    if (control == nullptr) {
        // Leaves the caller an empty string instead of whatever the buffer held.
        if (text != nullptr && capacity > 0) text[0] = 0;
        return 0;
    }
    return static_cast<UINT>(GetWindowTextA(control, text, capacity));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    // The same bits read two ways: 0xFFFFFFFF is written as -1 when signed and as 4294967295 when
    // not.
    const std::string text =
        isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
    return SetDlgItemTextA(dialog, id, text.c_str());
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    // Cleared first, so that each early return below reports failure.
    if (translated != nullptr) *translated = FALSE;
    HWND control = GetDlgItem(dialog, id);
    if (control == nullptr) return 0;
    // One more than the length, for the terminator; the resize then cuts the string to what was
    // really copied.
    std::string text(static_cast<size_t>(GetWindowTextLengthA(control)) + 1, '\0');
    text.resize(
        static_cast<size_t>(GetWindowTextA(control, text.data(), static_cast<int>(text.size()))));
    UINT value = 0;
    // The result 0 may be a failure or a real zero; only translated tells them apart.
    if (!ParseNumber(text, isSigned != FALSE, value)) return 0;
    if (translated != nullptr) *translated = TRUE;
    return value;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND control = GetDlgItem(dialog, id);
    if (control == nullptr) return FALSE;
    SendMessageA(control, BM_SETCHECK, check, 0);
    // Says that the control exists, not that it accepted the state.
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    return static_cast<UINT>(SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0));
}

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
    if (firstId > lastId) return FALSE;
    // Ids in the range without a control are passed over. A checkId outside the range clears the
    // whole group.
    for (int id = firstId; id <= lastId; ++id)
        SendDlgItemMessageA(dialog, id, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED,
                            0);
    return TRUE;
}
