// The installable compressors: the run-length compressor is the only one.

#include <cctype>
#include <cstring>

#include "winsys/video/FrameCodec.h"
#include "winsys/video/VideoState.h"

namespace {

// Raises each of the four characters on its own, so "vidc" becomes "VIDC". The mask keeps every
// value within the range toupper accepts.
DWORD UpperCode(DWORD code) {
    DWORD upper = 0;
    for (int shift = 0; shift < 32; shift += 8)
        upper |= DWORD(std::toupper(int((code >> shift) & 0xFF))) << shift;
    return upper;
}

// A null block goes back to unit 0, chosen by bit depth, and returns 0 although it succeeds. For a
// real block 0 means it was refused, and the old unit is kept.
LRESULT SetState(CompressorObject& compressor, const void* block, DWORD_PTR size) {
    if (block == nullptr) {
        compressor.unit = 0;
        return 0;
    }
    return ReadRunLengthState(block, size_t(size), compressor.unit) ? LRESULT(size) : 0;
}

// A null block asks how large the buffer must be. One that is too small gets 0 and nothing is
// written; a stored block can be handed back to SetState.
LRESULT GetState(const CompressorObject& compressor, void* block, DWORD_PTR size) {
    if (block == nullptr) return kRunLengthStateSize;
    if (size < kRunLengthStateSize) return 0;
    StoreRunLengthState(compressor.unit, static_cast<BYTE*>(block));
    return kRunLengthStateSize;
}

}  // namespace

// The type is compared without regard to case, as compressors are registered.
HIC ICOpen(DWORD type, DWORD handler, UINT mode) {
    if (UpperCode(type) != UpperCode(ICTYPE_VIDEO) || handler != kHandlerRunLength) return nullptr;
    if (mode != ICMODE_COMPRESS && mode != ICMODE_DECOMPRESS) return nullptr;
    auto compressor = std::make_unique<CompressorObject>();
    // The mode is kept because ICImageCompress works only with a compressor opened for
    // compressing.
    compressor->mode = mode;
    return Video().compressors.Add(std::move(compressor));
}

LRESULT ICClose(HIC compressor) {
    if (Video().compressors.Find(compressor) == nullptr) return ICERR_BADPARAM;
    Video().compressors.Remove(compressor);
    return ICERR_OK;
}

LRESULT ICSendMessage(HIC compressor, UINT message, DWORD_PTR first, DWORD_PTR second) {
    CompressorObject* object = Video().compressors.Find(compressor);
    if (object == nullptr) return ICERR_BADPARAM;
    // For both state messages the first parameter is the address of the block and the second its
    // size in bytes.
    if (message == ICM_SETSTATE) return SetState(*object, reinterpret_cast<const void*>(first), second);
    if (message == ICM_GETSTATE) return GetState(*object, reinterpret_cast<void*>(first), second);
    return ICERR_UNSUPPORTED;
}

// Packs one bitmap into a movable global block laid out as header, colours and packed rows. The
// result is null when the handle, the mode or either format does not fit.
HGLOBAL ICImageCompress(HIC compressor, UINT, BITMAPINFO* in, LPVOID bits, BITMAPINFO* out,
                        LONG, LONG* size) {
    const CompressorObject* object = Video().compressors.Find(compressor);
    FrameLayout layout;
    if (object == nullptr || object->mode != ICMODE_COMPRESS || in == nullptr ||
        !ReadFrameLayout(in, in->bmiHeader.biSize + 256 * sizeof(RGBQUAD), layout) ||
        layout.header.biCompression != BI_RGB)
        return nullptr;
    if (out != nullptr && out->bmiHeader.biCompression != kHandlerRunLength) return nullptr;
    // Null bits mean a packed bitmap, whose rows follow the header and its colours. The header's
    // own biSize is used, as it may be longer than the basic header.
    const auto* rows = bits != nullptr ? static_cast<const uint8_t*>(bits)
                                       : reinterpret_cast<const uint8_t*>(in) + in->bmiHeader.biSize +
                                             layout.colorBytes;
    const std::vector<uint8_t> packed =
        RunLengthEncode(rows, layout.imageBytes, RunLengthUnit(object->unit, layout.header.biBitCount));
    const std::vector<uint8_t> start = CompressedFormat(in, layout, DWORD(packed.size()));
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, start.size() + packed.size());
    auto* target = static_cast<uint8_t*>(GlobalLock(block));
    if (target == nullptr) return nullptr;
    std::memcpy(target, start.data(), start.size());
    std::memcpy(target + start.size(), packed.data(), packed.size());
    GlobalUnlock(block);
    // Only the packed rows are counted; the block itself is larger by the header and colours in
    // front.
    if (size != nullptr) *size = LONG(packed.size());
    return block;
}
