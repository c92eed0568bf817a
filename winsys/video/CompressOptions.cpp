// The compression options record: stored form, and the buffers the library lends it.

#include "winsys/video/VideoState.h"

namespace {

// The stored form is a row of 32-bit fields; loading reads up to index 10, so eleven must fit.
constexpr size_t kFieldCount = kStoredCompressOptionsSize / 4;

void FreeBlock(LPVOID& pointer, DWORD& size) {
    auto& blocks = Video().optionBlocks;
    // Erasing tells whose buffer it is: a pointer not found among the library's blocks is left
    // untouched. Clearing pointer and size afterwards makes a second call do nothing.
    if (pointer == nullptr || blocks.erase(pointer) == 0) return;
    pointer = nullptr;
    size = 0;
}

}  // namespace

// The two buffer pointers are stored as 0 in slots 6 and 8, since an address means nothing once
// stored; the slots keep the later fields in place.
void StoreCompressOptions(const AVICOMPRESSOPTIONS& options, BYTE out[kStoredCompressOptionsSize]) {
    const DWORD fields[kFieldCount] = {options.fccType,          options.fccHandler,
                                       options.dwKeyFrameEvery,  options.dwQuality,
                                       options.dwBytesPerSecond, options.dwFlags,
                                       0,                        options.cbFormat,
                                       0,                        options.cbParms,
                                       options.dwInterleaveEvery};
    // The lowest byte goes first, so 0x01020304 is stored as 04 03 02 01.
    for (size_t i = 0; i < kFieldCount; ++i)
        for (size_t b = 0; b < 4; ++b) out[4 * i + b] = BYTE(fields[i] >> (8 * b));
}

AVICOMPRESSOPTIONS LoadCompressOptions(const BYTE in[kStoredCompressOptionsSize]) {
    DWORD fields[kFieldCount];
    for (size_t i = 0; i < kFieldCount; ++i)
        fields[i] = DWORD(in[4 * i]) | (DWORD(in[4 * i + 1]) << 8) | (DWORD(in[4 * i + 2]) << 16) |
                    (DWORD(in[4 * i + 3]) << 24);
    // Both pointers stay null while cbFormat and cbParms take their stored sizes, so the caller
    // must attach buffers before relying on those sizes.
    AVICOMPRESSOPTIONS options{};
    options.fccType = fields[0];
    options.fccHandler = fields[1];
    options.dwKeyFrameEvery = fields[2];
    options.dwQuality = fields[3];
    options.dwBytesPerSecond = fields[4];
    options.dwFlags = fields[5];
    options.cbFormat = fields[7];
    options.cbParms = fields[9];
    options.dwInterleaveEvery = fields[10];
    return options;
}

// Buffers the program supplied itself are its own to free; only the library's are freed.
HRESULT AVISaveOptionsFree(int streamCount, LPAVICOMPRESSOPTIONS* options) {
    if (streamCount < 0 || (streamCount > 0 && options == nullptr)) return AVIERR_BADPARAM;
    for (int i = 0; i < streamCount; ++i) {
        if (options[i] == nullptr) continue;
        FreeBlock(options[i]->lpFormat, options[i]->cbFormat);
        FreeBlock(options[i]->lpParms, options[i]->cbParms);
    }
    return AVIERR_OK;
}
