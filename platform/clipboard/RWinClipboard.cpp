/*
 * Moves typed data between the program and the Windows clipboard. RegisterType fills types_, and
 * FormatOfType turns a type into a clipboard format for queries, puts and gets. PutData opens and
 * closes the clipboard within the call, but a successful GetData leaves it open with the block
 * locked until ReleaseData. PutData does not empty the clipboard, so old contents go with Clear
 * beforehand.
 */
#include "platform/clipboard/RWinClipboard.h"

#include <cstring>
#include <new>

#include "foundation/failure/Failure.h"
#include "foundation/failure/FailureCodes.h"
#include "platform/toolbox/ShellWindows.h"

namespace {

struct TypeFormat {
    uint32_t type;
    uint32_t format;
};
static_assert(sizeof(TypeFormat) == 8);

int32_t ReadInt32(const uint8_t* bytes) {
    int32_t value;
    std::memcpy(&value, bytes, 4);
    return value;
}

}  // namespace

RWinClipboard::RWinClipboard() : types_(sizeof(TypeFormat)) {}

RWinClipboard::~RWinClipboard() {
    if (heldData_) ReleaseData();
}

// Positions count from 1 and the first match wins, so registering a type again changes nothing. An
// unknown type means text.
UINT RWinClipboard::FormatOfType(uint32_t type) const {
    if (type == kMetafileType) return CF_METAFILEPICT;
    for (int32_t i = 1; i <= types_.Count(); ++i) {
        auto entry = static_cast<const TypeFormat*>(types_.SafeAt(i));
        if (entry->type == type) return entry->format;
    }
    return CF_TEXT;
}

void RWinClipboard::Clear() {
    if (!OpenClipboard(GetFrameWindow())) return;
    EmptyClipboard();
    CloseClipboard();
}

bool RWinClipboard::HasData(uint32_t type) {
    return IsClipboardFormatAvailable(FormatOfType(type));
}

// The picture header's handle field becomes a metafile made of the bytes behind it.
HGLOBAL RWinClipboard::NewPictureBlock(const uint8_t* data, int32_t size) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(METAFILEPICT));
    if (!block) return nullptr;
    auto picture = static_cast<METAFILEPICT*>(GlobalLock(block));
    picture->mm = ReadInt32(data);
    picture->xExt = ReadInt32(data + 4);
    picture->yExt = ReadInt32(data + 8);
    // The metafile is what follows the header: 100 bytes of data give 84 of metafile.
    picture->hMF = SetMetaFileBitsEx(UINT(size - kPictureHeaderSize), data + kPictureHeaderSize);
    bool made = picture->hMF != nullptr;
    GlobalUnlock(block);
    if (made) return block;
    GlobalFree(block);
    return nullptr;
}

void RWinClipboard::PutData(uint32_t type, const void* data, int32_t size) {
    auto bytes = static_cast<const uint8_t*>(data);
    // A picture without its whole header has no metafile to make.
    if (bytes && type == kMetafileType && size < kPictureHeaderSize)
        return RaiseFailure(kFailGeneral);
    if (bytes && size < 0) return RaiseFailure(kFailGeneral);
    if (!OpenClipboard(GetFrameWindow())) return;
    UINT format = FormatOfType(type);
    HGLOBAL block = nullptr;
    if (bytes && type == kMetafileType) {
        block = NewPictureBlock(bytes, size);
    } else if (bytes) {
        block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size_t(size));
        if (block) {
            if (size > 0) std::memcpy(GlobalLock(block), bytes, size_t(size));
            GlobalUnlock(block);
        }
    }
    // Null data places a null handle, which Windows takes as a promise to render later; the null
    // answer equals block and counts as placed. A placed block belongs to the system, so it is
    // freed here just on failure.
    bool placed = (!bytes || block) && SetClipboardData(format, block) == block;
    if (!placed && block) GlobalFree(block);
    CloseClipboard();
    if (!placed) RaiseFailure(kFailOutOfMemory);
}

// The block stays the clipboard's property: use the data before ReleaseData and do not free them.
// The size is that of the memory block, which may exceed what was put.
void RWinClipboard::GetData(uint32_t type, void** data, int32_t* size) {
    *data = nullptr;
    *size = 0;
    if (!OpenClipboard(GetFrameWindow())) return;
    HGLOBAL block = GetClipboardData(FormatOfType(type));
    if (!block) return;
    heldData_ = block;
    *data = GlobalLock(block);
    *size = int32_t(GlobalSize(block));
}

void RWinClipboard::ReleaseData() {
    if (heldData_) GlobalUnlock(heldData_);
    heldData_ = nullptr;
    CloseClipboard();
}

void RWinClipboard::RegisterType(uint32_t type, const char* name) {
    TypeFormat entry{type, RegisterClipboardFormatA(name)};
    // A failed registration adds no entry, so the type goes on travelling as text.
    if (entry.format == 0) return;
    types_.InsertAt(types_.Count() + 1, &entry);
}

RPlatformClipboard* NewWinClipboard() {
    try {
        return new RWinClipboard;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
