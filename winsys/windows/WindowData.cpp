/*
 * Reads and writes the data attached to a window: extra bytes, named fields and text. The indexed
 * functions first try the index as an offset into the extra bytes and then as one of the named
 * negative indexes, going through ReadField and WriteField. Style changes take a longer path,
 * because the window is told before and after. Text is not touched here at all: it is set and
 * fetched by messages, so the window procedure decides what it is.
 */
#include <cstring>

#include "winsys/api/WinBase.h"
#include "winsys/windows/WindowRecords.h"

namespace {

// With 12 extra bytes, index 8 holds a 4-byte value (8 + 4 = 12) but not an 8-byte one. Negative
// indexes are rejected before the cast would turn them into huge numbers.
bool ExtraFits(const Window& record, int index, size_t size) {
    return index >= 0 && static_cast<size_t>(index) + size <= record.extraBytes.size();
}

// The caller must have checked ExtraFits for the same type. Copying bytes allows offsets that are
// not aligned for T.
template <typename T>
T ReadExtra(const Window& record, int index) {
    T value;
    std::memcpy(&value, record.extraBytes.data() + index, sizeof(T));
    return value;
}

template <typename T>
void WriteExtra(Window& record, int index, T value) {
    std::memcpy(record.extraBytes.data() + index, &value, sizeof(T));
}

bool ReadField(const Window& record, int index, LONG_PTR& value) {
    switch (index) {
        case GWLP_WNDPROC:
            value = reinterpret_cast<LONG_PTR>(record.procedure);
            return true;
        case GWLP_HINSTANCE:
            value = reinterpret_cast<LONG_PTR>(record.instance);
            return true;
        case GWLP_HWNDPARENT:
            // One index serves two relations: the owner for a top-level window, the parent for a
            // child.
            value = reinterpret_cast<LONG_PTR>(IsTopLevel(record) ? record.owner : record.parent);
            return true;
        case GWLP_ID:
            // The menu field also holds the control id, which NotifyParents reads from it too.
            value = reinterpret_cast<LONG_PTR>(record.menu);
            return true;
        case GWL_STYLE:
            value = static_cast<LONG_PTR>(record.style);
            return true;
        case GWL_EXSTYLE:
            value = static_cast<LONG_PTR>(record.exStyle);
            return true;
        case GWLP_USERDATA:
            value = record.userData;
            return true;
        default:
            return false;
    }
}

// Style changes are announced before and after, and the window may adjust the new style.
void ChangeStyle(HWND window, int index, DWORD newStyle) {
    Window* record = LookupWindowRecord(window);
    // The handler receives this structure by address and may edit styleNew; the edited value is
    // stored and then reported by WM_STYLECHANGED.
    STYLESTRUCT change{index == GWL_STYLE ? record->style : record->exStyle, newStyle};
    SendMessageA(window, WM_STYLECHANGING, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&change));
    // The handler may have destroyed the window, so the earlier pointer cannot be reused.
    if ((record = LookupWindowRecord(window)) == nullptr) return;
    (index == GWL_STYLE ? record->style : record->exStyle) = change.styleNew;
    SendMessageA(window, WM_STYLECHANGED, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&change));
}

// SetWindowLongPtrA calls this only after ReadField has accepted the index and the record was
// found, hence no null check.
void WriteField(HWND window, int index, LONG_PTR value) {
    Window* record = LookupWindowRecord(window);
    switch (index) {
        case GWLP_WNDPROC:
            // Only this window's procedure changes, not the class. The setter returns the old one,
            // so a replacement can pass messages on to it.
            record->procedure = reinterpret_cast<WNDPROC>(value);
            break;
        case GWLP_HINSTANCE:
            record->instance = reinterpret_cast<HINSTANCE>(value);
            break;
        case GWLP_HWNDPARENT:
            // The owner is stored as a top-level window even if a child was given. For a child
            // window the write is ignored.
            if (IsTopLevel(*record)) record->owner = TopLevelOf(reinterpret_cast<HWND>(value));
            break;
        case GWLP_ID:
            record->menu = reinterpret_cast<HMENU>(value);
            break;
        case GWL_STYLE:
        case GWL_EXSTYLE:
            ChangeStyle(window, index, static_cast<DWORD>(value));
            break;
        case GWLP_USERDATA:
            record->userData = value;
            break;
        default:
            break;
    }
}

}  // namespace

LONG_PTR GetWindowLongPtrA(HWND window, int index) {
    Window* record = FindWindowRecord(window);
    if (record == nullptr) return 0;
    if (ExtraFits(*record, index, sizeof(LONG_PTR))) return ReadExtra<LONG_PTR>(*record, index);
    LONG_PTR value = 0;
    // Zero can be a genuine value, so the last error is what marks an unknown index.
    if (!ReadField(*record, index, value)) SetLastError(ERROR_INVALID_INDEX);
    return value;
}

LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
    Window* record = FindWindowRecord(window);
    if (record == nullptr) return 0;
    if (ExtraFits(*record, index, sizeof(LONG_PTR))) {
        LONG_PTR previous = ReadExtra<LONG_PTR>(*record, index);
        WriteExtra(*record, index, value);
        return previous;
    }
    // The old value is read before the write, and the same read rejects an unknown index before
    // anything is changed.
    LONG_PTR previous = 0;
    if (!ReadField(*record, index, previous)) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    WriteField(window, index, value);
    return previous;
}

// The 32-bit forms reach extra bytes in 4-byte units and the fields that fit 32 bits;
// addresses need the pointer-sized forms.
LONG GetWindowLongA(HWND window, int index) {
    Window* record = FindWindowRecord(window);
    if (record == nullptr) return 0;
    if (ExtraFits(*record, index, sizeof(LONG))) return ReadExtra<LONG>(*record, index);
    // These values are cut to their low 32 bits, so user data holding a 64-bit pointer does not
    // survive this form.
    if (index == GWL_STYLE || index == GWL_EXSTYLE || index == GWL_ID || index == GWL_USERDATA)
        return static_cast<LONG>(GetWindowLongPtrA(window, index));
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
}

LONG SetWindowLongA(HWND window, int index, LONG value) {
    Window* record = FindWindowRecord(window);
    if (record == nullptr) return 0;
    if (ExtraFits(*record, index, sizeof(LONG))) {
        LONG previous = ReadExtra<LONG>(*record, index);
        WriteExtra(*record, index, value);
        return previous;
    }
    // Passing through DWORD avoids sign extension: WS_POPUP is negative as a LONG but arrives as
    // 0x80000000.
    if (index == GWL_STYLE || index == GWL_EXSTYLE)
        return static_cast<LONG>(
            SetWindowLongPtrA(window, index, static_cast<LONG_PTR>(static_cast<DWORD>(value))));
    // Here the sign is kept, so an id or user value of -1 is still -1 at pointer width.
    if (index == GWL_ID || index == GWL_USERDATA)
        return static_cast<LONG>(SetWindowLongPtrA(window, index, value));
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
}

BOOL SetWindowTextA(HWND window, LPCSTR text) {
    if (FindWindowRecord(window) == nullptr) return FALSE;
    return SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0;
}

int GetWindowTextA(HWND window, LPSTR text, int capacity) {
    if (text == nullptr || capacity <= 0 || FindWindowRecord(window) == nullptr) return 0;
    // The buffer is made an empty string first, so it is terminated even if the window procedure
    // writes nothing.
    text[0] = 0;
    return static_cast<int>(SendMessageA(window, WM_GETTEXT, static_cast<WPARAM>(capacity),
                                         reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextLengthA(HWND window) {
    if (FindWindowRecord(window) == nullptr) return 0;
    return static_cast<int>(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0));
}
