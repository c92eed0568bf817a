/*
 * Turns the braced text form of a class ID, 8-4-4-4-12 hexadecimal digits with dashes, into its
 * binary fields. The helpers share one moving text position and stop at the first character that
 * does not fit, so a short text is never read past its NUL.
 */
#include "winsys/api/WinCom.h"

namespace {

int HexDigit(OLECHAR c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The value of `digits` hexadecimal digits at `text`; false at anything else.
bool ReadHex(LPCOLESTR& text, int digits, uint32_t& value) {
    value = 0;
    for (int i = 0; i < digits; ++i) {
        const int digit = HexDigit(*text);
        if (digit < 0) return false;
        value = value << 4 | uint32_t(digit);
        ++text;
    }
    return true;
}

bool Expect(LPCOLESTR& text, OLECHAR c) {
    if (*text != c) return false;
    ++text;
    return true;
}

bool Parse(LPCOLESTR text, CLSID& id) {
    uint32_t value = 0;
    if (!Expect(text, '{') || !ReadHex(text, 8, id.Data1) || !Expect(text, '-')) return false;
    if (!ReadHex(text, 4, value) || !Expect(text, '-')) return false;
    id.Data2 = uint16_t(value);
    if (!ReadHex(text, 4, value) || !Expect(text, '-')) return false;
    id.Data3 = uint16_t(value);
    for (int i = 0; i < 8; ++i) {
        // The last two groups fill one array of eight bytes, with a dash after the first two.
        if (i == 2 && !Expect(text, '-')) return false;
        if (!ReadHex(text, 2, value)) return false;
        id.Data4[i] = uint8_t(value);
    }
    return Expect(text, '}') && *text == 0;
}

}  // namespace

HRESULT CLSIDFromString(LPCOLESTR text, CLSID* id) {
    if (id == nullptr) return E_POINTER;
    // Parsing into a local keeps a half-read ID from the caller, who gets all zeros on failure.
    CLSID parsed{};
    const bool valid = text != nullptr && Parse(text, parsed);
    *id = valid ? parsed : CLSID{};
    return valid ? S_OK : CO_E_CLASSSTRING;
}
