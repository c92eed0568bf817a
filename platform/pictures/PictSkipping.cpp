/*
 * Steps a stream past picture data by sizes read from it or given by the caller; SkipPictBytes
 * checks the bytes left before it seeks.
 */
#include "platform/pictures/PictSkipping.h"

#include "foundation/failure/FailureCodes.h"
#include "foundation/resources/ResourceStream.h"

ShortRect ReadPictRect(RReadStream& stream) {
    return stream.ReadShortRect();
}

void SkipPictBytes(RReadStream& stream, int32_t count) {
    if (count <= 0) return;
    if (count > stream.Remaining()) return stream.Fail(kFailEndOfFile);
    stream.Seek(stream.GetPosition() + count);
}

void SkipPictSizedData(RReadStream& stream) {
    // The cast keeps sizes from 0x8000 up positive: 0x8002 skips 32768 bytes, where a signed word
    // would go negative and skip nothing.
    SkipPictBytes(stream, static_cast<uint16_t>(stream.ReadBigEndianShort()) - 2);
}

void SkipPictClipRegion(RReadStream& stream) {
    SkipPictSizedData(stream);
}

void SkipPictText(RReadStream& stream, int32_t leading) {
    SkipPictBytes(stream, leading);
    stream.SkipCountedString();
}

void SkipPictLongComment(RReadStream& stream) {
    SkipPictBytes(stream, 2);
    SkipPictBytes(stream, static_cast<uint16_t>(stream.ReadBigEndianShort()));
}
