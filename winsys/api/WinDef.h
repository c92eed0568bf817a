#pragma once
#include <cstdint>

// Basic types of the window-system interface, laid out as on 64-bit Windows: LONG and
// DWORD stay 32 bits, while WPARAM, LPARAM and LRESULT are pointer-sized. Handles are
// distinct opaque pointer types so that one kind cannot be passed for another; their
// values are numbers that winsys never reuses, so a stale handle is detected, not followed.

using BOOL = int32_t;
using BYTE = uint8_t;
using WORD = uint16_t;
using SHORT = int16_t;
using USHORT = uint16_t;
using DWORD = uint32_t;
using UINT = uint32_t;
using INT = int32_t;
using LONG = int32_t;
using ULONG = uint32_t;
using ATOM = uint16_t;
using COLORREF = uint32_t;
using LONG_PTR = int64_t;
using ULONG_PTR = uint64_t;
using UINT_PTR = uint64_t;
using INT_PTR = int64_t;
using DWORD_PTR = uint64_t;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;

constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;

struct WindowHandleTag;
struct InstanceHandleTag;
struct IconHandleTag;
struct CursorHandleTag;
struct BrushHandleTag;
struct MenuHandleTag;
struct DeviceContextTag;
struct HookHandleTag;
struct DropHandleTag;
struct RegionHandleTag;

using HWND = WindowHandleTag*;
using HINSTANCE = InstanceHandleTag*;
using HMODULE = HINSTANCE;
using HICON = IconHandleTag*;
using HCURSOR = CursorHandleTag*;
using HBRUSH = BrushHandleTag*;
using HMENU = MenuHandleTag*;
using HDC = DeviceContextTag*;
using HHOOK = HookHandleTag*;
using HDROP = DropHandleTag*;
using HRGN = RegionHandleTag*;

struct POINT {
    LONG x;
    LONG y;
};

struct SIZE {
    LONG cx;
    LONG cy;
};

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

using LPRECT = RECT*;
using LPCRECT = const RECT*;
using LPPOINT = POINT*;

constexpr WORD LOWORD(uint64_t value) {
    return static_cast<WORD>(value & 0xFFFF);
}
constexpr WORD HIWORD(uint64_t value) {
    return static_cast<WORD>((value >> 16) & 0xFFFF);
}
constexpr BYTE LOBYTE(uint64_t value) {
    return static_cast<BYTE>(value & 0xFF);
}
constexpr LONG MAKELONG(WORD low, WORD high) {
    return static_cast<LONG>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
constexpr WPARAM MAKEWPARAM(WORD low, WORD high) {
    return static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(low, high)));
}
constexpr LPARAM MAKELPARAM(WORD low, WORD high) {
    return static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(low, high)));
}
constexpr int GET_X_LPARAM(LPARAM value) {
    return static_cast<SHORT>(LOWORD(value));
}
constexpr int GET_Y_LPARAM(LPARAM value) {
    return static_cast<SHORT>(HIWORD(value));
}
constexpr COLORREF RGB(BYTE red, BYTE green, BYTE blue) {
    return static_cast<COLORREF>(red) | (static_cast<COLORREF>(green) << 8) |
           (static_cast<COLORREF>(blue) << 16);
}

// A resource or class name given as a 16-bit number in place of a string.
inline LPCSTR MAKEINTRESOURCEA(WORD id) {
    return reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(id));
}
inline LPCSTR MAKEINTATOM(ATOM atom) {
    return MAKEINTRESOURCEA(atom);
}
inline bool IS_INTRESOURCE(LPCSTR name) {
    return reinterpret_cast<uintptr_t>(name) < 0x10000;
}
