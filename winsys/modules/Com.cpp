/*
 * Offers the small part of COM that library loading needs: a count of initialisations, comparison
 * of IDs, and loading by UTF-16 path. Libraries loaded with automatic freeing are remembered in
 * the shared state, and CoFreeUnusedLibraries later asks each whether it can go.
 */
#include <cstring>
#include <string>
#include <vector>

#include "winsys/api/WinBase.h"
#include "winsys/api/WinCom.h"
#include "winsys/modules/ModuleResources.h"

const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

namespace {

struct ComState {
    int initialisations = 0;
    // Libraries loaded with automatic freeing, one element per load.
    std::vector<HINSTANCE> autoFreed;
};

ComState com;

// UTF-16 to UTF-8; unpaired surrogates make the path unusable.
bool ToUtf8(const OLECHAR* text, std::string& out) {
    for (; *text != 0; ++text) {
        uint32_t code = *text;
        if (code >= 0xD800 && code <= 0xDBFF) {
            // At the end of the text the unit read here is the NUL, which fails the range test, so
            // a lone high surrogate is refused without reading further.
            if (text[1] < 0xDC00 || text[1] > 0xDFFF) return false;
            // The pair 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, and the increment
            // steps over the second unit.
            code = 0x10000 + ((code - 0xD800) << 10) + (*++text - 0xDC00);
        } else if (code >= 0xDC00 && code <= 0xDFFF) {
            return false;
        }
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | code >> 6);
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | code >> 12);
            out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | code >> 18);
            out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return true;
}

}  // namespace

bool IsEqualGUID(const GUID& a, const GUID& b) {
    // The fields of a GUID fill its 16 bytes without padding, so comparing raw bytes is exact.
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}

HRESULT CoInitialize(LPVOID) {
    // Both results count as success; S_FALSE only tells that an earlier initialisation is still
    // open.
    return com.initialisations++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
    if (com.initialisations > 0) --com.initialisations;
}

HINSTANCE CoLoadLibrary(LPOLESTR path, BOOL autoFree) {
    std::string utf8;
    if (path == nullptr || !ToUtf8(path, utf8)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HINSTANCE library = LoadLibraryA(utf8.c_str());
    if (library != nullptr && autoFree) com.autoFreed.push_back(library);
    return library;
}

void CoFreeLibrary(HINSTANCE library) {
    FreeLibrary(library);
}

void CoFreeUnusedLibraries() {
    using CanUnloadNow = HRESULT (*)();
    std::vector<HINSTANCE> kept;
    // A library loaded twice stands here twice and is asked once per load, so each load is matched
    // by its own free. One that does not export DllCanUnloadNow cannot agree and is kept.
    for (HINSTANCE library : com.autoFreed) {
        auto canUnload = reinterpret_cast<CanUnloadNow>(
            reinterpret_cast<void*>(GetProcAddress(library, "DllCanUnloadNow")));
        if (canUnload != nullptr && canUnload() == S_OK)
            FreeLibrary(library);
        else
            kept.push_back(library);
    }
    com.autoFreed = std::move(kept);
}

void ResetCom() {
    // Only the bookkeeping is dropped; no library is freed here.
    com = ComState{};
}
