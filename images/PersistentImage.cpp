/*
 * Stores a tiled image in a tagged text stream and reads it back. Reading is driven by tags:
 * ReadTag collects the stored sizes, depth and planes in fields, and the tiles tag then checks
 * them, allocates the image and fills it cell by cell. The depth must therefore precede the colour
 * table, and all the format fields must precede the tiles, which is the order WriteFields keeps.
 * An image whose storage mode is not 0 writes its path record, if it has one, instead of pixels
 * from version 4 on. A separate conversion gives an inverted gray form of the image.
 */
#include "images/PersistentImage.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"
#include "foundation/streams/RStream.h"
#include "foundation/text/TaggedText.h"
#include "images/FilePathRecord.h"
#include "images/PersistentImageCaches.h"
#include "images/StoredCells.h"
#include "images/TileCache.h"

namespace {

constexpr uint32_t kStorageTag = FourCharCode("stor");
constexpr uint32_t kWidthTag = FourCharCode("w   ");
constexpr uint32_t kHeightTag = FourCharCode("h   ");
constexpr uint32_t kDepthTag = FourCharCode("dpth");
constexpr uint32_t kPlanesTag = FourCharCode("npln");
// The table and the tiles each have two tags: lower case for raw binary blocks, upper case for hex
// text.
constexpr uint32_t kRawTableTag = FourCharCode("ctab");
constexpr uint32_t kHexTableTag = FourCharCode("CTAB");
constexpr uint32_t kTileSizeTag = FourCharCode("tils");
constexpr uint32_t kRawTilesTag = FourCharCode("tdta");
constexpr uint32_t kHexTilesTag = FourCharCode("TDTA");
constexpr uint32_t kImageTag = FourCharCode("PImg");
constexpr int32_t kTableEntries = 256;

ExternalImageReader gExternalImageReader = nullptr;

// Lets a unique_ptr give back blocks that came from the memory manager rather than from new.
struct FreeBlock {
    void operator()(uint8_t* block) const { FreeMemory(block); }
};

bool IsStoredDepth(int32_t depth) {
    return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16 || depth == 32;
}

bool InSides(int32_t value) {
    return value >= 1 && value <= TPersistentImage::kLargestSide;
}

// Entry i of the inverted gray ramp: gray 255 - i.
uint32_t InvertedGray(int32_t i) {
    // Entry 0 is white (0xFFFFFF), entry 1 is 0xFEFEFE and entry 255 is black.
    const uint32_t level = static_cast<uint32_t>(255 - i);
    return level << 16 | level << 8 | level;
}

// Compares entries 0 to 254 only, so a table of 255 entries passes and the value of a last entry
// 255 does not matter.
bool HasInvertedGrayTable(const TImage& image) {
    const uint32_t* table = image.GetColorTable();
    if (table == nullptr || image.GetColorCount() < 255) return false;
    for (int32_t i = 0; i < 255; ++i)
        if (table[i] != InvertedGray(i)) return false;
    return true;
}

void FailFile() {
    RaiseFailure(kFailIO, 0);
}

}  // namespace

void SetExternalImageReader(ExternalImageReader reader) {
    gExternalImageReader = reader;
}

TPersistentImage::TPersistentImage() = default;

TPersistentImage::~TPersistentImage() {
    delete pathRecord_;
}

// A cache the image already has is kept; otherwise the depth picks one, with 8 bits or less going
// to the persistent image cache. The fill colour is white, and planeCount_ must be set beforehand,
// as ReadTiles does.
void TPersistentImage::Allocate(int32_t width, int32_t height, int16_t depth) {
    TileCache* cache = cache_;
    if (cache == nullptr)
        cache = depth <= 8 ? GetPersistentImageCache() : GetApplicationImageCache();
    Setup(cache, width, height, RGB16{0xFFFF, 0xFFFF, 0xFFFF}, depth, planeCount_);
}

TPersistentImage* TPersistentImage::NewOfSameClass() const {
    return new TPersistentImage;
}

// False when no reader has been installed, as well as when the reader itself returns false.
bool TPersistentImage::ReadExternalFile(RFileSpec& file) {
    return gExternalImageReader != nullptr && gExternalImageReader(*this, file);
}

// Makes the record on first use. Its mere existence matters to ReadTag, which then hands it the
// tags it does not know itself.
TFilePathRecord& TPersistentImage::PathRecord() {
    if (pathRecord_ == nullptr) pathRecord_ = new TFilePathRecord;
    return *pathRecord_;
}

// The storage mode is taken over only from another persistent image, and the path only in mode 1;
// any other source leaves both as they were.
void TPersistentImage::CopyTilesFrom(TTiledImage& source) {
    TImage::CopyTilesFrom(source);
    auto* persistent = dynamic_cast<TPersistentImage*>(&source);
    if (persistent == nullptr) return;
    storageMode_ = persistent->storageMode_;
    if (storageMode_ == 1 && persistent->pathRecord_ != nullptr)
        PathRecord().CopyFrom(*persistent->pathRecord_);
}

// Leaving mode 1 keeps an existing path record; only mode 1 sets the path.
void TPersistentImage::SetStorageMode(int32_t mode, const char* path) {
    storageMode_ = static_cast<int16_t>(mode);
    if (mode == 1) PathRecord().SetPath(path != nullptr ? path : "");
}

uint32_t TPersistentImage::GetTag() const {
    return kImageTag;
}

// Returns this image itself when it is 1 bit deep or already inverted gray, else a new image that
// the caller owns. A caller must compare the result with the image before deleting it.
TPersistentImage* TPersistentImage::GetStandardForm() {
    if (depth_ == 0) {
        RaiseFailure(kFailGeneral, 0);
        return nullptr;
    }
    if (depth_ == 1 || (depth_ == 8 && HasInvertedGrayTable(*this))) return this;
    TPersistentImage* gray = NewOfSameClass();
    // Caught so that the half-made image is deleted before the failure is raised again.
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        uint32_t table[kTableEntries];
        for (int32_t i = 0; i < kTableEntries; ++i) table[i] = InvertedGray(i);
        gray->SetColorTable(table, kTableEntries);
        gray->Allocate(width_, height_, 8);
        for (int32_t y = 0; y < height_; ++y) {
            for (int32_t x = 0; x < width_; ++x) {
                MoveCursorForRead(x, y);
                const RGB16 color = PixelToRGB(ReadPixelValue());
                // Weights red, green and blue 1:2:1. White gives 4 * 65535 = 262140, which shifted
                // by 10 is 255 and inverted is 0, the ramp's white entry; black gives 0 and so
                // pixel 255.
                const uint32_t sum = uint32_t{color.red} + 2u * color.green + color.blue;
                gray->MoveCursor(x, y);
                gray->WritePixel8(static_cast<uint8_t>((sum >> 10) ^ 0xFF));
            }
        }
    });
    if (failure) {
        delete gray;
        RaiseFailure(failure->code, failure->message);
        return nullptr;
    }
    return gray;
}

void TPersistentImage::ReadTag(uint32_t tag, RStream& stream) {
    switch (tag) {
        case kStorageTag:
            storageMode_ = static_cast<int16_t>(TaggedText::GetLong(stream));
            return;
        case kWidthTag:
            storedWidth_ = TaggedText::GetLong(stream);
            return;
        case kHeightTag:
            storedHeight_ = TaggedText::GetLong(stream);
            return;
        case kDepthTag:
            // Clamped before narrowing, so that a large value cannot wrap into a valid one: 65544
            // would become depth 8 in 16 bits, but is held at 255, which CheckStoredFormat
            // refuses.
            storedDepth_ = static_cast<int16_t>(std::clamp(TaggedText::GetLong(stream), -1, 255));
            return;
        case kPlanesTag:
            storedPlanes_ = static_cast<int16_t>(std::clamp(TaggedText::GetLong(stream), -1, 255));
            return;
        case kTileSizeTag: {
            int16_t sizes[2] = {};
            TaggedText::GetShortList(stream, 2, sizes);
            storedTileWidth_ = sizes[0];
            storedTileHeight_ = sizes[1];
            return;
        }
        case kRawTableTag:
        case kHexTableTag:
            return ReadColorTable(tag, stream);
        case kRawTilesTag:
        case kHexTilesTag:
            return ReadTiles(tag, stream);
        default:
            break;
    }
    // Tags unknown here belong to the path record if the image has one or is in mode 1, so the
    // storage tag has to come before them. Otherwise the value is skipped to keep the stream at
    // the next tag.
    if (storageMode_ == 1 || pathRecord_ != nullptr)
        PathRecord().ReadTag(tag, stream);
    else
        TaggedText::SkipValue(stream);
}

// The stored depth sets the number of entries, so it must have been read already: depth 4 means 16
// entries and 64 bytes. Depths above 8 have no table and fail.
void TPersistentImage::ReadColorTable(uint32_t tag, RStream& stream) {
    const int16_t depth = storedDepth_;
    if (depth != 1 && depth != 2 && depth != 4 && depth != 8) return FailFile();
    const int32_t count = 1 << depth;
    uint8_t bytes[4 * kTableEntries];
    if (tag == kHexTableTag) {
        TaggedText::GetHexBytes(stream, 4 * count, bytes);
    } else {
        int32_t length = 0;
        TaggedText::GetBinaryHeader(stream, length);
        // A length of -1 is let through; any other must match the table exactly.
        if (length != -1 && length != 4 * count) return RaiseFailure(kFailEndOfFile, 0);
        TaggedText::GetBlockBytes(stream, bytes, 4 * count, true);
        TaggedText::SkipToBlockEnd(stream);
    }
    if (stream.HasFailed()) return;
    uint32_t entries[kTableEntries];
    // Each entry takes four bytes, of which the first is ignored: 00 12 34 56 becomes 0x123456.
    for (int32_t i = 0; i < count; ++i)
        entries[i] =
            uint32_t{bytes[4 * i + 1]} << 16 | uint32_t{bytes[4 * i + 2]} << 8 | bytes[4 * i + 3];
    SetColorTable(entries, static_cast<int16_t>(count));
}

void TPersistentImage::CheckStoredFormat() const {
    // Depths 17 to 31 raise a different failure from the other depths that are refused.
    if (storedDepth_ > 16 && storedDepth_ < 32) return RaiseFailure(kFailGeneral, 0);
    // The cell limit is tested as if pixels were 32 bits deep, whatever the stored depth, so a
    // tile size is accepted or refused alike for every depth.
    if (!InSides(storedWidth_) || !InSides(storedHeight_) || !IsStoredDepth(storedDepth_) ||
        storedPlanes_ < 1 || storedPlanes_ > 16 || !InSides(storedTileWidth_) ||
        !InSides(storedTileHeight_) ||
        StoredCellBytes(32, storedTileWidth_, storedTileHeight_) > kLargestCellBytes) {
        FailFile();
    }
}

// Cells follow each other from left to right, then down, without positions of their own; left and
// top are counted here and must advance just as WriteTiles does.
void TPersistentImage::ReadTiles(uint32_t tag, RStream& stream) {
    // The tile size must come first: cells are cut from it.
    if (storedTileWidth_ == 0 && storedTileHeight_ == 0) return FailFile();
    CheckStoredFormat();
    planeCount_ = storedPlanes_;
    Allocate(storedWidth_, storedHeight_, storedDepth_);
    const bool raw = tag == kRawTilesTag;
    const uint32_t itemTag = raw ? FourCharCode("tile") : FourCharCode("TILE");
    const int32_t cellWidth = storedTileWidth_;
    const int32_t cellHeight = storedTileHeight_;
    // Sized for a whole cell, the largest that occurs, and used again for each one.
    std::unique_ptr<uint8_t, FreeBlock> bytes(static_cast<uint8_t*>(FailIfNull(AllocateClearedArray(
        static_cast<size_t>(WholeCellBytes(storedDepth_, cellWidth, cellHeight)) + 4, 1))));
    TaggedText::GetBegin(stream);
    char token[TaggedText::kTokenBufferSize];
    int32_t left = 0;
    int32_t top = 0;
    for (;;) {
        if (TaggedText::ReadToken(stream, token, false) != 0) return TaggedText::FailEnd();
        // Looked for before the height test, because after the last cell top has already reached
        // the stored height. A further cell there fails.
        if (TaggedText::IsEndToken(token)) return;
        if (TaggedText::TokenToTag(token) != itemTag || top >= storedHeight_) return FailFile();
        // Cells on the right and bottom edges are cut to the image: at height 200 with cells of
        // 128, the second row runs from 128 to 200 and is 72 high.
        const ShortRect cell = {static_cast<int16_t>(top), static_cast<int16_t>(left),
                                static_cast<int16_t>(std::min(top + cellHeight, storedHeight_)),
                                static_cast<int16_t>(std::min(left + cellWidth, storedWidth_))};
        const int32_t width = cell.right - cell.left;
        const int32_t height = cell.bottom - cell.top;
        GetStoredCell(stream, bytes.get(), storedDepth_, width, height, raw);
        // Leaves before the bytes of a cell that failed to read reach the image.
        if (stream.HasFailed()) return;
        WriteCellPixels(*this, cell, bytes.get());
        left += cellWidth;
        if (left >= storedWidth_) {
            left = 0;
            top += cellHeight;
        }
    }
}

// Before version 4 there is no storage tag, the blocks are raw and the pixels are written whatever
// the storage mode. From version 4 the mode comes first, and hex text is used unless raw blocks
// are asked for.
void TPersistentImage::WriteFields(RStream& stream) {
    const bool raw = gTaggedTextRawBlocks != 0 || gTaggedTextVersion < 4;
    if (gTaggedTextVersion >= 4) {
        TaggedText::PutTokenLong(stream, kStorageTag, storageMode_);
        if (storageMode_ != 0) {
            if (pathRecord_ != nullptr) pathRecord_->WriteFields(stream);
            return;
        }
    }
    TaggedText::PutTokenLong(stream, kWidthTag, width_);
    TaggedText::PutTokenLong(stream, kHeightTag, height_);
    TaggedText::PutTokenLong(stream, kDepthTag, depth_);
    TaggedText::PutTokenLong(stream, kPlanesTag, planeCount_);
    if (depth_ == 8) WriteColorTable(stream, raw);
    WriteTiles(stream, raw);
}

void TPersistentImage::WriteColorTable(RStream& stream, bool raw) {
    // All 256 entries are written even when the table is shorter, since ReadColorTable expects
    // 1024 bytes at depth 8. The missing ones stay zero, which reads back as black.
    uint8_t bytes[4 * kTableEntries] = {};
    const uint32_t* table = GetColorTable();
    for (int32_t i = 0; i < kTableEntries && table != nullptr && i < GetColorCount(); ++i) {
        bytes[4 * i + 1] = static_cast<uint8_t>(table[i] >> 16);
        bytes[4 * i + 2] = static_cast<uint8_t>(table[i] >> 8);
        bytes[4 * i + 3] = static_cast<uint8_t>(table[i]);
    }
    if (!raw) return TaggedText::PutTokenHexBytes(stream, kHexTableTag, sizeof bytes, bytes);
    TaggedText::PutBinaryHeader(stream, kRawTableTag, sizeof bytes);
    TaggedText::PutBlockBytes(stream, bytes, sizeof bytes, true);
    TaggedText::PutBinaryEnd(stream);
}

void TPersistentImage::WriteTiles(RStream& stream, bool raw) {
    if (!IsStoredDepth(depth_)) return RaiseFailure(kFailGeneral, 0);
    // A stored cell can be smaller than a tile, so the size written is the cell's, and the reader
    // cuts its cells by that.
    const int32_t cellWidth = std::min(tileWidth_, kLargestStoredCell);
    const int32_t cellHeight = std::min(tileHeight_, kLargestStoredCell);
    const int16_t sizes[2] = {static_cast<int16_t>(cellWidth), static_cast<int16_t>(cellHeight)};
    TaggedText::PutTokenShortList(stream, kTileSizeTag, 2, sizes);
    const size_t cellBytes = static_cast<size_t>(WholeCellBytes(depth_, cellWidth, cellHeight));
    std::unique_ptr<uint8_t, FreeBlock> bytes(
        static_cast<uint8_t*>(FailIfNull(AllocateMemory(cellBytes + 4))));
    TaggedText::PutTokenAndBegin(stream, raw ? kRawTilesTag : kHexTilesTag, false);
    for (int32_t top = 0; top < height_; top += cellHeight) {
        for (int32_t left = 0; left < width_; left += cellWidth) {
            const ShortRect cell = {static_cast<int16_t>(top), static_cast<int16_t>(left),
                                    static_cast<int16_t>(std::min(top + cellHeight, height_)),
                                    static_cast<int16_t>(std::min(left + cellWidth, width_))};
            const int32_t width = cell.right - cell.left;
            const int32_t height = cell.bottom - cell.top;
            // Cleared for each cell, so that bytes the next read does not set hold zero and not
            // the previous cell's pixels.
            std::fill_n(bytes.get(), cellBytes + 4, uint8_t{0});
            ReadCellPixels(*this, cell, bytes.get());
            PutStoredCell(stream, bytes.get(), depth_, width, height, raw);
        }
    }
    // Closes the block opened with the tiles tag; ReadTiles returns on this token.
    TaggedText::PutEnd(stream);
}
