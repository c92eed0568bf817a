/*
 * Widens Windows-1252 text one byte to one WCHAR, so the needed length is known before any byte is
 * converted.
 */
#include <cstring>

#include "winsys/api/WinBase.h"
#include "winsys/api/WinDialogs.h"
#include "winsys/gdi/Codepage1252.h"

int MultiByteToWideChar(UINT codePage, DWORD, LPCSTR text, int length, WCHAR* out, int capacity) {
    if ((codePage != CP_ACP && codePage != CP_1252) || text == nullptr || length < -1 ||
        capacity < 0 || (capacity > 0 && out == nullptr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // With -1 the terminator is counted and converted too: "abc" gives 4.
    const size_t count = length == -1 ? std::strlen(text) + 1 : static_cast<size_t>(length);
    if (capacity == 0) return static_cast<int>(count);
    // Checked before the loop, so a short buffer is left untouched.
    if (count > static_cast<size_t>(capacity)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    for (size_t i = 0; i < count; ++i)
        out[i] = static_cast<WCHAR>(UnicodeOf1252(static_cast<uint8_t>(text[i])));
    return static_cast<int>(count);
}
