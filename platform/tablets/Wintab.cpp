/*
 * Forwards five Wintab calls to a library that is loaded at run time, so the program also starts
 * where no tablet driver is installed. Each wrapper asks Bound for its function, which calls
 * BindWintabEntry while the entry has no address. Bound entries form a list, through which
 * ResetWintabBindings finds the addresses to clear.
 */
#include "platform/tablets/Wintab.h"

#include "winsys/api/WinBase.h"

namespace {

// The name serves only for an entry whose ordinal is 0.
struct WintabEntry {
    const char* name;
    WORD ordinal;
    FARPROC address;
    WintabEntry* next;
};

WintabEntry infoEntry{"WTInfoA", 20, nullptr, nullptr};
WintabEntry openEntry{"WTOpenA", 21, nullptr, nullptr};
WintabEntry closeEntry{"WTClose", 22, nullptr, nullptr};
WintabEntry packetsGetEntry{"WTPacketsGet", 23, nullptr, nullptr};
WintabEntry packetEntry{"WTPacket", 24, nullptr, nullptr};

HMODULE wintabLibrary = nullptr;
WintabEntry* boundEntries = nullptr;

void BindWintabEntry(WintabEntry& entry) {
    // A failed load leaves the handle null, so the next call of any wrapper tries again.
    if (!wintabLibrary) wintabLibrary = LoadLibraryA("Wintab32");
    if (!wintabLibrary) return;
    LPCSTR name = entry.ordinal ? MAKEINTRESOURCEA(entry.ordinal) : entry.name;
    entry.address = GetProcAddress(wintabLibrary, name);
    // An entry without an address stays out of the list and is looked up again on its next use.
    if (!entry.address) return;
    // An entry is linked just once, because binding is attempted only while its address is null.
    entry.next = boundEntries;
    boundEntries = &entry;
}

// The bound function as its own type, or null without one.
template <typename Function>
Function Bound(WintabEntry& entry) {
    if (!entry.address) BindWintabEntry(entry);
    // Through the generic function type, as the library exports are untyped.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(entry.address));
}

}  // namespace

UINT WTInfoA(UINT category, UINT index, LPVOID buffer) {
    auto function = Bound<UINT (*)(UINT, UINT, LPVOID)>(infoEntry);
    return function ? function(category, index, buffer) : 0;
}

HCTX WTOpenA(HWND window, LOGCONTEXTA* context, BOOL enable) {
    auto function = Bound<HCTX (*)(HWND, LOGCONTEXTA*, BOOL)>(openEntry);
    return function ? function(window, context, enable) : nullptr;
}

BOOL WTClose(HCTX context) {
    auto function = Bound<BOOL (*)(HCTX)>(closeEntry);
    return function ? function(context) : FALSE;
}

int WTPacketsGet(HCTX context, int count, LPVOID packets) {
    auto function = Bound<int (*)(HCTX, int, LPVOID)>(packetsGetEntry);
    return function ? function(context, count, packets) : 0;
}

BOOL WTPacket(HCTX context, UINT serial, LPVOID packet) {
    auto function = Bound<BOOL (*)(HCTX, UINT, LPVOID)>(packetEntry);
    return function ? function(context, serial, packet) : FALSE;
}

void ResetWintabBindings() {
    // Addresses must be cleared along with the library, or a later call would jump into unloaded
    // code.
    for (WintabEntry* entry = boundEntries; entry; entry = entry->next) entry->address = nullptr;
    boundEntries = nullptr;
    if (wintabLibrary) FreeLibrary(wintabLibrary);
    wintabLibrary = nullptr;
}
