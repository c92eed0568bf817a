/*
 * Decodes icon resources into an offscreen bitmap. LoadImageResource finds the resource, opens a
 * stream on it and picks a reader by type; the fixed-size icons go straight to ReadRows, while the
 * colour icon first has its headers checked and its colours loaded. The readers consume the stream
 * strictly in order, so each field that is not needed must still be skipped by its exact size.
 * Pictures are passed on to PictReader.
 */
#include "platform/ports/ImageResources.h"

#include <algorithm>
#include <memory>

#include "foundation/failure/Failure.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "foundation/resources/ResourceHandle.h"
#include "foundation/resources/ResourceStream.h"
#include "platform/pictures/PictReader.h"
#include "platform/ports/ROffscreenBitmap.h"

namespace {

constexpr uint32_t kIconListType = FourCharCode("ICN#");
constexpr uint32_t kIconType = FourCharCode("ICON");
constexpr uint32_t kSmallIconType = FourCharCode("SICN");
constexpr uint32_t kLargeColorIconType = FourCharCode("icl8");
constexpr uint32_t kSmallColorIconType = FourCharCode("ics8");
constexpr uint32_t kColorIconType = FourCharCode("cicn");
constexpr uint32_t kPictureType = FourCharCode("PICT");

void Skip(RReadStream& stream, int32_t count) {
    if (count > 0) stream.Seek(stream.GetPosition() + count);
}

// Reads `height` rows of `sourceRowBytes` into the bitmap's rows, keeping the first bytes
// of each that the bitmap's row holds.
void ReadRows(RReadStream& stream, ROffscreenBitmap* bitmap, int32_t height,
              int32_t sourceRowBytes) {
    int32_t rowBytes = 0;
    auto* base = static_cast<uint8_t*>(bitmap->GetBaseAddress(&rowBytes));
    if (base == nullptr) return RaiseFailure(kFailNullObject, 0);
    // The bitmap's row length may be negative, with row 0 at the base address and later rows below
    // it in memory; its size alone decides how many bytes fit.
    const int32_t kept = std::min(sourceRowBytes, rowBytes < 0 ? -rowBytes : rowBytes);
    for (int32_t row = 0; row < height && !stream.HasFailed(); ++row) {
        stream.Read(base + static_cast<ptrdiff_t>(row) * rowBytes, kept);
        // Source rows can be longer than the bitmap's, and the surplus must be passed over to
        // reach the next row.
        Skip(stream, sourceRowBytes - kept);
    }
    bitmap->UnlockPixels();
}

// A set bit is black. At size 32 a row takes 4 bytes, so 128 bytes are read and anything after
// them in the resource is left alone.
void ReadMonochromeIcon(RReadStream& stream, ROffscreenBitmap* bitmap, int16_t size) {
    bitmap->Allocate(1, size, size, false);
    bitmap->SetColorEntry(0, kWhiteRGB16);
    bitmap->SetColorEntry(1, kBlackRGB16);
    ReadRows(stream, bitmap, size, size / 8);
}

// One byte per pixel; the colours are left as Allocate sets them, since the resource data read
// here holds only pixels.
void ReadIndexedIcon(RReadStream& stream, ROffscreenBitmap* bitmap, int16_t size) {
    bitmap->Allocate(8, size, size, false);
    ReadRows(stream, bitmap, size, size);
}

struct BitMapHeader {
    int32_t rowBytes;
    ShortRect bounds;
};

BitMapHeader ReadBitMapHeader(RReadStream& stream) {
    stream.ReadBigEndianLong();  // base address
    // The top bit is a flag and not part of the length: 0x8020 means 32 bytes.
    const int32_t rowBytes = static_cast<uint16_t>(stream.ReadBigEndianShort()) & 0x7FFF;
    return {rowBytes, stream.ReadShortRect()};
}

// The data comes as three headers, the mask rows, the one-bit icon rows, the colour table and last
// the pixels. Mask and one-bit icon are skipped, using the pixel map's height for both.
void ReadColorIcon(RReadStream& stream, ROffscreenBitmap* bitmap, int32_t resourceSize) {
    const BitMapHeader pixels = ReadBitMapHeader(stream);
    Skip(stream, 2 + 2 + 4 + 4 + 4 + 2);  // version, pack type, size, resolutions, type
    const int16_t depth = stream.ReadBigEndianShort();
    Skip(stream, 2 + 2 + 4 + 4 + 4);  // components, component size, plane bytes, table
    const BitMapHeader mask = ReadBitMapHeader(stream);
    const BitMapHeader icon = ReadBitMapHeader(stream);
    stream.ReadBigEndianLong();  // icon data handle
    const int32_t width = pixels.bounds.right - pixels.bounds.left;
    const int32_t height = pixels.bounds.bottom - pixels.bounds.top;
    // The differences of 16-bit edges can reach 65535, but Allocate takes 16-bit sides. The limit
    // also keeps height times a row length of at most 0x7FFF within 32 bits.
    if (width <= 0 || height <= 0 || width > INT16_MAX || height > INT16_MAX)
        return RaiseFailure(kFailGeneral, 0);
    // Rows too short for the width, or more rows than the resource holds, would make the
    // bitmap far larger than the data behind it.
    if (int64_t{pixels.rowBytes} * 8 < int64_t{width} * depth ||
        int64_t{height} * pixels.rowBytes > resourceSize)
        return RaiseFailure(kFailGeneral, 0);
    Skip(stream, height * mask.rowBytes);
    if (stream.HasFailed()) return;
    // Waits until the mask has been skipped without a stream failure, so data that ends before
    // then takes no pixels.
    bitmap->Allocate(depth, static_cast<int16_t>(width), static_cast<int16_t>(height), false);
    Skip(stream, height * icon.rowBytes);
    stream.ReadBigEndianLong();   // seed
    stream.ReadBigEndianShort();  // flags
    // Stored as the count less one; a result of zero or less reads no colours.
    const int32_t entries = stream.ReadBigEndianShort() + 1;
    for (int32_t i = 0; i < entries && !stream.HasFailed(); ++i) {
        stream.ReadBigEndianShort();  // value
        RGB16 color;
        color.red = static_cast<uint16_t>(stream.ReadBigEndianShort());
        color.green = static_cast<uint16_t>(stream.ReadBigEndianShort());
        color.blue = static_cast<uint16_t>(stream.ReadBigEndianShort());
        // Checked again here so that a colour cut off by the end of the data is not stored.
        if (!stream.HasFailed()) bitmap->SetColorEntry(i, color);
    }
    if (stream.HasFailed()) return;
    ReadRows(stream, bitmap, height, pixels.rowBytes);
}

}  // namespace

void ROffscreenBitmap::LoadImageResource(ROffscreenBitmap* bitmap, RResourceFile* file,
                                         uint32_t type, int16_t id) {
    RResourceHandle* handle =
        file != nullptr ? file->GetResourceInChain(type, id) : GetResource(type, id);
    // Comes before the type is looked at, so a missing resource raises even for a type that would
    // read nothing.
    if (handle == nullptr) return RaiseFailure(kFailImageResourceMissing, 0);
    std::unique_ptr<RResourceStream> stream(NewResourceStream(handle));
    switch (type) {
        case kIconListType:
        case kIconType:
            return ReadMonochromeIcon(*stream, bitmap, 32);
        case kSmallIconType:
            return ReadMonochromeIcon(*stream, bitmap, 16);
        case kLargeColorIconType:
            return ReadIndexedIcon(*stream, bitmap, 32);
        case kSmallColorIconType:
            return ReadIndexedIcon(*stream, bitmap, 16);
        case kColorIconType:
            // The resource size lets the reader reject a height and row length that the data
            // cannot back.
            return ReadColorIcon(*stream, bitmap, handle->size);
        case kPictureType:
            return PictReader().Read(*stream, bitmap);
        default:
            return;
    }
}
