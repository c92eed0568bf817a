/*
 * Stores copies of metafile bytes in a map keyed by the number that serves as the handle, so a
 * deleted or unknown handle fails the lookup with ERROR_INVALID_HANDLE instead of being followed.
 */
#include <cstring>
#include <map>
#include <vector>

#include "winsys/api/WinBase.h"
#include "winsys/api/WinClipboard.h"

// Metafiles are kept as their bytes under numbered handles that are never reused.

namespace {

std::map<uintptr_t, std::vector<BYTE>> metafiles;
uintptr_t nextMetafile = 0x30000000;

std::vector<BYTE>* FindMetafile(HMETAFILE metafile) {
    auto found = metafiles.find(reinterpret_cast<uintptr_t>(metafile));
    if (found != metafiles.end()) return &found->second;
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

}  // namespace

HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE* bits) {
    // Null bits are accepted with size 0, which makes an empty metafile.
    if (size > 0 && !bits) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    uintptr_t number = nextMetafile++;
    metafiles[number] = std::vector<BYTE>(bits, bits + size);
    return reinterpret_cast<HMETAFILE>(number);
}

UINT GetMetaFileBitsEx(HMETAFILE metafile, UINT size, LPVOID bits) {
    std::vector<BYTE>* found = FindMetafile(metafile);
    if (!found) return 0;
    // With null bits the call answers the size needed; a buffer that is too small gets nothing and
    // the answer is 0.
    if (bits) {
        if (size < found->size()) return 0;
        if (!found->empty()) std::memcpy(bits, found->data(), found->size());
    }
    return static_cast<UINT>(found->size());
}

BOOL DeleteMetaFile(HMETAFILE metafile) {
    if (!FindMetafile(metafile)) return FALSE;
    metafiles.erase(reinterpret_cast<uintptr_t>(metafile));
    return TRUE;
}
