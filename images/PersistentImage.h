#pragma once
#include <cstdint>

#include "foundation/text/RStreamable.h"
#include "images/Image.h"

class RFileSpec;
class RIconCache;
class TFilePathRecord;

// An image stored inside the program's tagged text files: its size, depth, colour table
// and tiles as fields ('stor', 'w   ', 'h   ', 'dpth', 'npln', 'ctab'/'CTAB', 'tils',
// 'tdta'/'TDTA'), or, in storage mode 1, only the path record of the external file that
// holds its pixels. Raw mode (binary blocks) is written while gTaggedTextRawBlocks is set
// or the version is below 4, text mode (hex) otherwise; both are read.
//
// Stored cells are the image's tiles (at most kLargestStoredCell on a side), clipped at
// the right and bottom edges. A cell of depth 1, 2 or 4 holds its pixels packed from the
// most significant bit, rows back to back, width x height x depth / 8 bytes (truncating);
// 8 and 16 bits rows of width x depth / 8 bytes; 32 bits three packed runs of the red,
// green and blue bytes. Depths 17 to 31 fail with -1.
//
// What comes from a file is checked before it is used: sizes 1 to 16384, depth 1, 2, 4,
// 8, 16 or 32 (17 to 31 fail -1), planes 1 to 16, tile sides 1 to 16384 whose cells fit
// kLargestCellBytes, colour tables only for depths up to 8, and 'tdta' only after 'tils';
// anything else fails with -36. A 'ctab' block of the wrong length fails with -39.
class TPersistentImage : public TImage, public RStreamable {
public:
    static constexpr int32_t kLargestSide = 16384;
    static constexpr int32_t kLargestStoredCell = 2048;
    static constexpr int32_t kLargestCellBytes = 1 << 26;

    TPersistentImage();
    ~TPersistentImage() override;

    // On the image's own cache, else on the persistent-image cache (depth 8 and below) or
    // the application's (above); white background, the image's plane count.
    virtual void Allocate(int32_t width, int32_t height, int16_t depth);
    virtual TPersistentImage* NewOfSameClass() const;
    // The image itself at depth 1 or with the inverted gray table at depth 8; else a new
    // 8-bit gray image of the same class (the caller owns it). Depth 0 fails -1. The
    // source is read without marking its tiles changed.
    virtual TPersistentImage* GetStandardForm();
    // Loads the pixels from the file; answers the external-image hook's verdict (false
    // while none is installed).
    virtual bool ReadExternalFile(RFileSpec& file);

    // Draws the whole image into a new icon of the size in the cache (variants 3) and
    // answers its key.
    void MakeIcon(RIconCache& cache, int32_t* key, int16_t width, int16_t height);

    // Also the storage mode and, in mode 1, the path.
    void CopyTilesFrom(TTiledImage& source) override;
    void SetStorageMode(int32_t mode, const char* path) override;

    using RStreamable::ReadFrom;
    void ReadTag(uint32_t tag, RStream& stream) override;
    void WriteFields(RStream& stream) override;
    uint32_t GetTag() const override;

    int16_t GetStorageMode() const { return storageMode_; }
    // Null until the storage mode becomes 1 (or a file's path fields made it).
    TFilePathRecord* GetPathRecord() const { return pathRecord_; }

protected:
    TImage* NewEmpty() const override { return NewOfSameClass(); }
    // Made on first need.
    TFilePathRecord& PathRecord();

private:
    void ReadColorTable(uint32_t tag, RStream& stream);
    void ReadTiles(uint32_t tag, RStream& stream);
    void WriteColorTable(RStream& stream, bool raw);
    void WriteTiles(RStream& stream, bool raw);
    // The size and format fields as read, checked before anything is allocated.
    void CheckStoredFormat() const;

    int16_t storageMode_ = 0;
    TFilePathRecord* pathRecord_ = nullptr;
    // What a file said while it is read.
    int32_t storedWidth_ = 0;
    int32_t storedHeight_ = 0;
    int16_t storedDepth_ = 0;
    int16_t storedPlanes_ = 1;
    int16_t storedTileWidth_ = 0;
    int16_t storedTileHeight_ = 0;
};

// Loads an external image file into a persistent image (the scene model's maps install
// one); answers whether it did.
using ExternalImageReader = bool (*)(TPersistentImage& image, RFileSpec& file);
void SetExternalImageReader(ExternalImageReader reader);
