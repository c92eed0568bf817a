/*
 * Turns a colour table resource into a plain array of colours, stored by position; the value word
 * in front of each colour is read and dropped. The results are handed over at the end, after the
 * last check of the stream.
 */
#include "platform/ports/ColorTableResource.h"

#include <memory>

#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceStream.h"

// The allocation below counts 6 bytes for each colour.
static_assert(sizeof(RGB16) == 6);

namespace {

struct FreeBlock {
    void operator()(RGB16* block) const { FreeMemory(block); }
};

}  // namespace

void ReadColorTableResource(int16_t id, RGB16** colors, int32_t* count) {
    RResourceHandle* handle = GetResource(kColorTableType, id);
    if (handle == nullptr) return RaiseFailure(kFailNullObject, 0);
    std::unique_ptr<RResourceStream> stream(NewResourceStream(handle));
    stream->ReadBigEndianLong();   // seed
    stream->ReadBigEndianShort();  // flags
    // The resource stores the count less one, so a word of 255 means 256 colours and -1 an empty
    // table.
    const int32_t entries = stream->ReadBigEndianShort() + 1;
    if (stream->HasFailed() || entries < 0) return RaiseFailure(kFailGeneral, 0);
    if (*colors != nullptr && *count < entries) return RaiseFailure(kFailBadBlockHeader, 0);

    std::unique_ptr<RGB16, FreeBlock> allocated;
    RGB16* table = *colors;
    if (table == nullptr && entries > 0) {
        allocated.reset(static_cast<RGB16*>(AllocateMemory(static_cast<size_t>(entries) * 6)));
        table = allocated.get();
    }
    for (int32_t i = 0; i < entries && table != nullptr; ++i) {
        stream->ReadBigEndianShort();  // value
        table[i].red = static_cast<uint16_t>(stream->ReadBigEndianShort());
        table[i].green = static_cast<uint16_t>(stream->ReadBigEndianShort());
        table[i].blue = static_cast<uint16_t>(stream->ReadBigEndianShort());
    }
    // Leaving here keeps *count and *colors as they were, and allocated frees its block; a
    // caller's own array may already be partly overwritten.
    if (stream->HasFailed()) return;
    *count = entries;
    if (allocated) *colors = allocated.release();
}
