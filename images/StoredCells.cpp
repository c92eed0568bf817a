/*
 * Moves the pixels of one image cell to and from a plain byte block, and packs that block by run
 * length into a tagged block of a stream. ReadCellPixels fills the bytes that PutStoredCell packs;
 * GetStoredCell unpacks the bytes that WriteCellPixels puts into an image. The stream block does
 * not carry the cell's depth and size, so both sides must be given the same ones. The caller owns
 * the bytes and must provide as many as WholeCellBytes answers.
 */
#include "images/StoredCells.h"

#include <memory>

#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/text/TaggedText.h"
#include "images/PixelBuffer.h"
#include "images/TiledImage.h"

namespace {

constexpr uint32_t kRawCellTag = FourCharCode("tile");
constexpr uint32_t kHexCellTag = FourCharCode("TILE");

// Lets unique_ptr return blocks through FreeMemory, the counterpart of AllocateMemory, instead of
// delete.
struct FreeBlock {
    void operator()(uint8_t* block) const { FreeMemory(block); }
};

// Bytes of 8 and more bits move through the rectangle transfer: one channel of the depth,
// or for 32 bits the red, green and blue bytes of four-byte pixels.
void DescribeCell(const TTiledImage& image, int32_t width, uint8_t* bytes, PixelBufferDesc* desc,
                  ChannelRange* range) {
    desc->base = bytes;
    SetIdentityChannelOrder(desc->channelOrder);
    if (image.GetDepth() == 32) {
        desc->bitsPerChannel = 8;
        desc->channelCount = 4;
        desc->rowBytes = width * 4;
        desc->layoutKind = kLayoutPlanar;
        *range = {0, 0, 3};
    } else {
        desc->bitsPerChannel = image.GetDepth();
        desc->channelCount = 1;
        // Rows follow each other without padding: 64 pixels of 16 bits take 128 bytes.
        desc->rowBytes = width * image.GetDepth() / 8;
        *range = {0, 0, 1};
    }
}

// Pixels below 8 bits go one at a time through the cursor, rows packed back to back.
void MovePackedPixels(TTiledImage& image, const ShortRect& cell, uint8_t* bytes, bool intoBytes) {
    const int32_t depth = image.GetDepth();
    const int32_t width = cell.right - cell.left;
    const int64_t length = WholeCellBytes(image.GetDepth(), width, cell.bottom - cell.top);
    // Keeps the top bits of a byte, where the cursor holds a pixel: 0x80 for depth 1, 0xC0 for 2,
    // 0xF0 for 4.
    const int32_t mask = (0xFF00 >> depth) & 0xFF;
    // Counts on across rows and is not rounded up at a row's end: at depth 1 and width 5, the
    // second row starts at bit 5 of the first byte.
    int64_t bit = 0;
    for (int32_t y = cell.top; y < cell.bottom; ++y) {
        for (int32_t x = cell.left; x < cell.right; ++x, bit += depth) {
            const int64_t index = bit / 8;
            if (index >= length) return;
            const int32_t shift = static_cast<int32_t>(bit % 8);
            if (intoBytes) {
                image.MoveCursorForRead(x, y);
                uint8_t pixel[4] = {};
                image.ReadPixel(pixel);
                // The bits are only added, so the caller must hand in zeroed bytes. At depth 2 the
                // third pixel has shift 4, and 0xC0 lands as 0x0C.
                bytes[index] = static_cast<uint8_t>(bytes[index] | ((pixel[0] & mask) >> shift));
            } else {
                image.MoveCursor(x, y);
                // The reverse shift brings the pixel to the top and the mask drops its neighbours:
                // at depth 4 the second pixel of 0xAB becomes 0xB0.
                const uint8_t pixel[4] = {static_cast<uint8_t>((bytes[index] << shift) & mask)};
                image.WritePixel(pixel);
            }
        }
    }
}

// A packed block is never much longer than its bytes: one header a literal group.
int64_t LongestPacked(int64_t bytes) {
    // 4096 bytes may pack into 4096 + 64 + 64 = 4224. The constant part leaves room for headers
    // when the cell is tiny.
    return bytes + bytes / 64 + 64;
}

// Whether packed groups follow before the block's closing '$'.
bool MoreGroupsFollow(RStream& stream, bool raw) {
    uint8_t next = 0;
    stream.Read(&next, 1);
    if (stream.GetLastCount() != 1) return false;
    // The byte was read just to look at it and has to go back, as it may be the header of the next
    // group.
    stream.PutBack(next);
    // In raw form any byte value can begin a group, so '$' ends nothing there; the end of the
    // packed bytes does, caught by the count above.
    return raw || next != '$';
}

void GetCellRuns(RStream& stream, uint8_t* bytes, int16_t depth, int32_t width, int32_t height,
                 bool raw) {
    const int32_t pixels = width * height;
    if (depth == 32) {
        // Each run fills one byte of every pixel, four apart. The fourth byte of a pixel is not
        // written and keeps what the caller had there.
        for (int32_t byte = 0; byte < 3; ++byte)
            TaggedText::GetPackedBytes(bytes + byte, stream, pixels, 4, raw);
        return;
    }
    const auto count = static_cast<int32_t>(StoredCellBytes(depth, width, height));
    TaggedText::GetPackedBytes(bytes, stream, count, 1, raw);
    // A 5 x 5 cell of depth 1 has 25 bits: 3 counted bytes and a fourth for the last bit. A block
    // without that extra group is accepted, and the last byte then stays as the caller set it.
    if (WholeCellBytes(depth, width, height) > count && !stream.HasFailed() &&
        MoreGroupsFollow(stream, raw)) {
        TaggedText::GetPackedBytes(bytes + count, stream, 1, 1, raw);
    }
}

}  // namespace

int64_t StoredCellBytes(int16_t depth, int32_t width, int32_t height) {
    // Widened before multiplying, so the product of two large sides does not overflow 32 bits.
    const int64_t pixels = int64_t{width} * height;
    return depth == 32 ? pixels * 4 : pixels * depth / 8;
}

int64_t WholeCellBytes(int16_t depth, int32_t width, int32_t height) {
    const int64_t pixels = int64_t{width} * height;
    return depth == 32 ? pixels * 4 : (pixels * depth + 7) / 8;
}

void ReadCellPixels(TTiledImage& image, const ShortRect& cell, uint8_t* bytes) {
    if (image.GetDepth() < 8) return MovePackedPixels(image, cell, bytes, true);
    PixelBufferDesc desc;
    ChannelRange range;
    DescribeCell(image, cell.right - cell.left, bytes, &desc, &range);
    image.ReadRect(cell, desc, range, false);
}

void WriteCellPixels(TTiledImage& image, const ShortRect& cell, const uint8_t* bytes) {
    // Both directions share one descriptor with a writable base; the path below 8 bits only reads
    // the block when intoBytes is false.
    auto* writable = const_cast<uint8_t*>(bytes);
    if (image.GetDepth() < 8) return MovePackedPixels(image, cell, writable, false);
    PixelBufferDesc desc;
    ChannelRange range;
    DescribeCell(image, cell.right - cell.left, writable, &desc, &range);
    image.WriteRect(cell, desc, range, false);
}

void PutStoredCell(RStream& stream, const uint8_t* bytes, int16_t depth, int32_t width,
                   int32_t height, bool raw) {
    const int32_t pixels = width * height;
    // The byte of a row's last bits goes in a group of its own, after the counted bytes
    // that readers of the truncated length take.
    auto putRuns = [&](RStream& to, bool rawRuns) {
        if (depth == 32) {
            for (int32_t byte = 0; byte < 3; ++byte)
                TaggedText::PutPackedBytes(bytes + byte, to, pixels, 4, rawRuns);
            return;
        }
        const auto count = static_cast<int32_t>(StoredCellBytes(depth, width, height));
        TaggedText::PutPackedBytes(bytes, to, count, 1, rawRuns);
        if (WholeCellBytes(depth, width, height) > count)
            TaggedText::PutPackedBytes(bytes + count, to, 1, 1, rawRuns);
    };
    // The hex form goes straight to the stream with -1 for its length. The raw header needs the
    // real length, so that form is packed into memory first.
    if (!raw) {
        TaggedText::PutBinaryHeader(stream, kHexCellTag, -1);
        putRuns(stream, false);
        TaggedText::PutBinaryEnd(stream);
        return;
    }
    RMemoryStream packed;
    putRuns(packed, true);
    const int32_t length = packed.GetOffset();
    // Takes over the detached buffer and frees it on the way out.
    std::unique_ptr<uint8_t, FreeBlock> block(packed.DetachBuffer());
    TaggedText::PutBinaryHeader(stream, kRawCellTag, length);
    TaggedText::PutBlockBytes(stream, block.get(), length, true);
    TaggedText::PutBinaryEnd(stream);
}

void GetStoredCell(RStream& stream, uint8_t* bytes, int16_t depth, int32_t width, int32_t height,
                   bool raw) {
    const int64_t count = WholeCellBytes(depth, width, height);
    int32_t length = 0;
    TaggedText::GetBinaryHeader(stream, length);
    if (!raw) {
        GetCellRuns(stream, bytes, depth, width, height, false);
    } else {
        // The length comes from the stream, so it is bounded by the cell's size before anything is
        // allocated.
        if (length < 0 || length > LongestPacked(count)) return RaiseFailure(kFailIO, 0);
        if (length > 0) {
            // Declared before the memory stream that reads from it, so it is freed after that
            // stream is gone.
            std::unique_ptr<uint8_t, FreeBlock> block(
                static_cast<uint8_t*>(FailIfNull(AllocateMemory(static_cast<size_t>(length)))));
            TaggedText::GetBlockBytes(stream, block.get(), length, true);
            RMemoryStream packed(block.get(), length, RStream::kReadable);
            GetCellRuns(packed, bytes, depth, width, height, true);
        } else if (count > 0) {
            // An empty block is accepted only for a cell without pixels.
            return TaggedText::FailEnd();
        }
    }
    // Leaves the stream behind the block even when the runs did not use up everything in it.
    TaggedText::SkipToBlockEnd(stream);
}
