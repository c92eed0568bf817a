#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "winsys/api/WinModules.h"
#include "winsys/api/WinVersion.h"

namespace {

constexpr WORD kVersionResource = 1;
// The copy ends with three NULs of its own, so that a walk from text to text that starts
// inside it ends inside it, whatever the resource's last bytes are.
constexpr size_t kEndMark = 3;

// The file's version resource, read through a data-file load that is freed again.
bool ReadVersionResource(LPCSTR fileName, std::string& data) {
    HMODULE module = LoadLibraryExA(fileName, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr) return false;
    HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(kVersionResource), "VERS");
    if (resource != nullptr) {
        const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module, resource)));
        data.assign(bytes, SizeofResource(module, resource));
    }
    FreeLibrary(module);
    if (resource == nullptr) SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return resource != nullptr;
}

}  // namespace

DWORD GetFileVersionInfoSizeA(LPCSTR fileName, DWORD* handle) {
    if (handle != nullptr) *handle = 0;
    std::string data;
    return fileName != nullptr && ReadVersionResource(fileName, data)
               ? static_cast<DWORD>(data.size() + kEndMark)
               : 0;
}

BOOL GetFileVersionInfoA(LPCSTR fileName, DWORD, DWORD size, LPVOID data) {
    std::string bytes;
    if (fileName == nullptr || data == nullptr || size < kEndMark ||
        !ReadVersionResource(fileName, bytes))
        return FALSE;
    size_t copied = std::min<size_t>(bytes.size(), size - kEndMark);
    std::memcpy(data, bytes.data(), copied);
    std::memset(static_cast<char*>(data) + copied, 0, kEndMark);
    return TRUE;
}

// The copied block holds key and value texts in turn, up to its end mark.
BOOL VerQueryValueA(const void* block, LPCSTR subBlock, LPVOID* buffer, UINT* length) {
    if (block == nullptr || subBlock == nullptr || buffer == nullptr) return FALSE;
    const char* at = static_cast<const char*>(block);
    while (*at != 0) {
        const char* value = at + std::strlen(at) + 1;
        if (strcasecmp(at, subBlock) == 0) {
            *buffer = const_cast<char*>(value);
            if (length != nullptr) *length = static_cast<UINT>(std::strlen(value) + 1);
            return TRUE;
        }
        at = value + std::strlen(value) + 1;
    }
    return FALSE;
}
