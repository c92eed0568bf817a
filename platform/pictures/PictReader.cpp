/*
 * Reads a version 2 picture from a stream and draws its packed pixel maps into an offscreen
 * bitmap, passing over the other opcodes. After the header, a loop takes one opcode at a time; the
 * low ones go through a table that gives either a data length or a handler, and the rest are
 * skipped by range. The frame from the header sets the size of the bitmap, which is allocated when
 * the first pixel map arrives and shared by the later ones. An exact count of consumed bytes
 * matters throughout, since the next opcode is found only by where the last one ended.
 */
#include "platform/pictures/PictReader.h"

#include <memory>

#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"
#include "foundation/resources/ResourceStream.h"
#include "platform/pictures/PictRows.h"
#include "platform/pictures/PictSkipping.h"
#include "platform/pictures/PixMapReading.h"
#include "platform/ports/ROffscreenBitmap.h"

namespace {

constexpr uint16_t kVersionOpcode = 0x0011;
constexpr uint16_t kVersion2 = 0x02FF;
constexpr uint16_t kHeaderOpcode = 0x0C00;
constexpr uint16_t kEndOpcode = 0x00FF;
constexpr int32_t kHeaderBytes = 24;
// Marks a table entry whose data starts with its own 16-bit length.
constexpr int32_t kLengthWordFollows = -1;

// Row bytes with this bit describe a pixel map; without it, a one-bit bitmap.
constexpr uint16_t kPixMapFlag = 0x8000;

// A 32-bit pixel holds 24 bits of colour, so it is matched against an image depth of 24.
int16_t ImageDepth(const PixMapHeader& header) {
    return header.pixelSize == 32 ? 24 : header.pixelSize;
}

bool IsSupportedSide(int32_t side) {
    return side > 0 && side <= kMaxPictureSide;
}

// The bounds must be a real area and each row must hold the pixels of its width.
void CheckPixMap(const PixMapHeader& header, uint16_t rowBytes) {
    const ShortRect& bounds = header.bounds;
    const bool sized =
        IsSupportedSide(bounds.right - bounds.left) && IsSupportedSide(bounds.bottom - bounds.top);
    // The top bit of the row bytes is the pixel map flag and is masked off. If a row needs 100
    // bytes, 0x8064 passes, as 0x64 is 100, and 0x8062 fails.
    if (!sized || PixMapRowDataBytes(header, rowBytes) > (rowBytes & 0x7FFF))
        RaiseFailure(kFailBadPicture, 0);
}

}  // namespace

PictReader::PictReader() {
    void* memory = AllocateMemory(sizeof(PictOpcodeEntry) * kTableSize);
    // A reader without a table is left as it is here; Read then refuses the picture.
    if (memory == nullptr) return;
    opcodes_ = static_cast<PictOpcodeEntry*>(memory);
    // The memory comes raw, so the entries must be constructed before SetRange assigns to them.
    std::uninitialized_value_construct_n(opcodes_, kTableSize);
    InitOpcodes00();
    InitOpcodes20();
    InitOpcodes40();
    InitOpcodes60();
    InitOpcodes80();
}

PictReader::~PictReader() {
    FreeMemory(opcodes_);
}

// Both ends are included. When a handler is given, the data length is not looked at.
void PictReader::SetRange(int32_t first, int32_t last, int32_t dataLength,
                          PictOpcodeEntry::Handler handler) {
    for (int32_t opcode = first; opcode <= last; ++opcode) opcodes_[opcode] = {dataLength, handler};
}

// The numbers are bytes of data after the opcode. A handler stands where the length depends on the
// data itself.
void PictReader::InitOpcodes00() {
    SetRange(0x00, 0x00, 0);
    SetRange(0x01, 0x01, 0, &PictReader::SkipClipRegion);
    SetRange(0x02, 0x02, 8);
    SetRange(0x03, 0x03, 2);
    SetRange(0x04, 0x04, 1);
    SetRange(0x05, 0x05, 2);
    SetRange(0x06, 0x07, 4);
    SetRange(0x08, 0x08, 2);
    SetRange(0x09, 0x0A, 8);
    SetRange(0x0B, 0x0C, 4);
    SetRange(0x0D, 0x0D, 2);
    SetRange(0x0E, 0x0F, 4);
    SetRange(0x10, 0x10, 8);
    SetRange(0x11, 0x11, 1);
    SetRange(0x12, 0x14, 0, &PictReader::ReadPixPat);
    SetRange(0x15, 0x16, 2);
    SetRange(0x17, 0x19, 0);
    SetRange(0x1A, 0x1B, 6);
    SetRange(0x1C, 0x1C, 0);
    SetRange(0x1D, 0x1D, 6);
    SetRange(0x1E, 0x1E, 0);
    SetRange(0x1F, 0x1F, 6);
}

void PictReader::InitOpcodes20() {
    SetRange(0x20, 0x20, 8);
    SetRange(0x21, 0x21, 4);
    SetRange(0x22, 0x22, 6);
    SetRange(0x23, 0x23, 2);
    SetRange(0x24, 0x27, kLengthWordFollows);
    SetRange(0x28, 0x28, 0, &PictReader::SkipLongText);
    SetRange(0x29, 0x29, 0, &PictReader::SkipDHText);
    SetRange(0x2A, 0x2A, 0, &PictReader::SkipDVText);
    SetRange(0x2B, 0x2B, 0, &PictReader::SkipDHDVText);
    SetRange(0x2C, 0x2F, kLengthWordFollows);
    SetRange(0x30, 0x37, 8);
    SetRange(0x38, 0x3F, 0);
}

void PictReader::InitOpcodes40() {
    SetRange(0x40, 0x47, 8);
    SetRange(0x48, 0x4F, 0);
    SetRange(0x50, 0x57, 8);
    SetRange(0x58, 0x5F, 0);
}

void PictReader::InitOpcodes60() {
    // An arc is a rectangle of 8 bytes and two angles of 2 each. The next group reuses the last
    // rectangle, so only the 4 bytes of angles follow.
    SetRange(0x60, 0x67, 12);
    SetRange(0x68, 0x6F, 4);
    SetRange(0x70, 0x77, 0, &PictReader::SkipSizedData);
    SetRange(0x78, 0x7F, 0);
}

void PictReader::InitOpcodes80() {
    SetRange(0x80, 0x87, 0, &PictReader::SkipSizedData);
    SetRange(0x88, 0x8F, 0);
    // These opcodes share their readers with 0x98 and 0x99; the flag in the row bytes, not the
    // opcode, tells whether a pixel map follows.
    SetRange(0x90, 0x90, 0, &PictReader::ReadPackBitsRect);
    SetRange(0x91, 0x91, 0, &PictReader::ReadPackBitsRgn);
    SetRange(0x92, 0x97, kLengthWordFollows);
    SetRange(0x98, 0x98, 0, &PictReader::ReadPackBitsRect);
    SetRange(0x99, 0x99, 0, &PictReader::ReadPackBitsRgn);
    SetRange(0x9A, 0x9A, 0, &PictReader::ReadDirectBitsRect);
    SetRange(0x9B, 0x9B, 0, &PictReader::ReadDirectBitsRgn);
    SetRange(0x9C, 0x9F, kLengthWordFollows);
    SetRange(0xA0, 0xA0, 2);
    SetRange(0xA1, 0xA1, 0, &PictReader::SkipLongComment);
}

// Failures inside raise to the frame here, so every check may assume the failure left;
// the failure then goes on to the caller.
void PictReader::Read(RReadStream& stream, ROffscreenBitmap* image) {
    CatchFrame frame;
    try {
        if (image == nullptr || opcodes_ == nullptr) RaiseFailure(kFailBadPicture, 0);
        image_ = image;
        ReadHeader(stream);
        // Cleared for each picture, so a reader used again allocates the new image at its own
        // frame size.
        imageStarted_ = 0;
        for (;;) {
            // Opcodes start at even positions, so data of odd length is followed by a pad byte.
            // Opcode 0x04 with its single byte is such a case. The test uses the stream's
            // position, so the picture itself must start at an even one.
            if (stream.GetPosition() % 2 != 0) stream.ReadByte();
            const auto opcode = static_cast<uint16_t>(stream.ReadBigEndianShort());
            if (opcode == kEndOpcode) break;
            ReadOpcode(stream, opcode);
        }
    } catch (const FailureException& failure) {
        RaiseFailure(failure.code, failure.message);
    }
}

void PictReader::ReadHeader(RReadStream& stream) {
    stream.ReadBigEndianShort();  // size
    frame_ = ReadPictRect(stream);
    // The sides are checked only when an image is started, so an empty frame does no harm to a
    // picture without pixel maps.
    frameWidth_ = WrapShort(frame_.right - frame_.left);
    frameHeight_ = WrapShort(frame_.bottom - frame_.top);
    const auto version = static_cast<uint16_t>(stream.ReadBigEndianShort());
    const auto number = static_cast<uint16_t>(stream.ReadBigEndianShort());
    const auto header = static_cast<uint16_t>(stream.ReadBigEndianShort());
    if (version != kVersionOpcode || number != kVersion2 || header != kHeaderOpcode)
        RaiseFailure(kFailBadPicture, 0);
    // The header opcode has just been consumed with the version, so its data is passed over here
    // and not in the loop.
    SkipPictBytes(stream, kHeaderBytes);
}

// The tests go upwards and each relies on the ones before it, so their order must be kept.
void PictReader::ReadOpcode(RReadStream& stream, uint16_t opcode) {
    if (opcode < kTableSize) return ReadTableOpcode(stream, opcode);
    if (opcode == kHeaderOpcode) return SkipPictBytes(stream, kHeaderBytes);
    if (opcode <= 0x00AF)
        return SkipPictBytes(stream, static_cast<uint16_t>(stream.ReadBigEndianShort()));
    if (opcode <= 0x00CF) return;
    if (opcode <= 0x00FE) return SkipPictBytes(stream, stream.ReadBigEndianLong());
    // The high byte counts words of data: 0x0200 is followed by 4 bytes.
    if (opcode <= 0x7FFF) return SkipPictBytes(stream, 2 * (opcode >> 8));
    if (opcode <= 0x80FF) return;
    SkipPictBytes(stream, stream.ReadBigEndianLong());
}

void PictReader::ReadTableOpcode(RReadStream& stream, uint16_t opcode) {
    const PictOpcodeEntry& entry = opcodes_[opcode];
    if (entry.handler != nullptr) return (this->*entry.handler)(stream);
    if (entry.dataLength >= 0) return SkipPictBytes(stream, entry.dataLength);
    if (entry.dataLength != kLengthWordFollows) return RaiseFailure(kFailBadPicture, 0);
    // Read as unsigned, so a length of 0x9000 is 36864 bytes and not a negative number.
    SkipPictBytes(stream, static_cast<uint16_t>(stream.ReadBigEndianShort()));
}

void PictReader::SkipClipRegion(RReadStream& stream) {
    SkipPictClipRegion(stream);
}

void PictReader::SkipSizedData(RReadStream& stream) {
    SkipPictSizedData(stream);
}

// The count is of the position bytes ahead of the text: 4 for a point, 1 for a single offset and 2
// for a pair.
void PictReader::SkipLongText(RReadStream& stream) {
    SkipPictText(stream, 4);
}

void PictReader::SkipDHText(RReadStream& stream) {
    SkipPictText(stream, 1);
}

void PictReader::SkipDVText(RReadStream& stream) {
    SkipPictText(stream, 1);
}

void PictReader::SkipDHDVText(RReadStream& stream) {
    SkipPictText(stream, 2);
}

void PictReader::SkipLongComment(RReadStream& stream) {
    SkipPictLongComment(stream);
}

// Patterns are not drawn. They are read only to find where their data ends, which for a full
// pattern means going through its packed rows.
void PictReader::ReadPixPat(RReadStream& stream) {
    constexpr int16_t kFullPattern = 1;
    constexpr int16_t kDitherPattern = 2;
    const int16_t type = stream.ReadBigEndianShort();
    // With the type word these 13 bytes make 15, an odd number, so Read takes one more byte before
    // the next opcode.
    if (type == kDitherPattern) return SkipPictBytes(stream, 8 + 5);
    if (type != kFullPattern) return RaiseFailure(kFailBadPicture, 0);
    SkipPictBytes(stream, 8);  // the old pattern
    PixMapHeader header;
    uint16_t rowBytes = 0;
    ReadPixMapHeader(stream, &header, &rowBytes);
    PictColorTable table;
    ReadColorTable(stream, &table);
    CheckPixMap(header, rowBytes);
    // A target without an image address makes the rows be read and their pixels dropped.
    ReadPictRows(stream, header, rowBytes, PictRowTarget{});
}

void PictReader::ReadPackBitsRect(RReadStream& stream) {
    const auto rowBytes = static_cast<uint16_t>(stream.ReadBigEndianShort());
    // One-bit bitmaps, which lack the flag, are refused rather than skipped.
    if ((rowBytes & kPixMapFlag) == 0) return RaiseFailure(kFailBadPicture, 0);
    ReadPixMapOpcode(stream, rowBytes, false);
}

void PictReader::ReadPackBitsRgn(RReadStream& stream) {
    const auto rowBytes = static_cast<uint16_t>(stream.ReadBigEndianShort());
    if ((rowBytes & kPixMapFlag) == 0) return RaiseFailure(kFailBadPicture, 0);
    ReadPixMapOpcode(stream, rowBytes, true);
}

// Direct pixels have a base address ahead of the row bytes; it means nothing in a stream, and the
// rest is laid out as in the packed opcodes.
void PictReader::ReadDirectBitsRect(RReadStream& stream) {
    stream.ReadBigEndianLong();  // base address
    ReadPackBitsRect(stream);
}

void PictReader::ReadDirectBitsRgn(RReadStream& stream) {
    stream.ReadBigEndianLong();  // base address
    ReadPackBitsRgn(stream);
}

void PictReader::ReadPixMapOpcode(RReadStream& stream, uint16_t rowBytes, bool withRegion) {
    PixMapHeader header;
    // Null for the row bytes, because the caller has already taken them from the stream to test
    // the flag.
    ReadPixMapHeader(stream, &header, nullptr);
    PictColorTable table;
    // Direct pixels carry their colours themselves and have no table in the stream, so reading one
    // would consume pixel data.
    if (header.pixelType != kDirectPixels) ReadColorTable(stream, &table);
    // Both rectangles are dropped, so pixels are neither scaled nor moved to the destination.
    ReadPictRect(stream);         // source
    ReadPictRect(stream);         // destination
    stream.ReadBigEndianShort();  // transfer mode
    if (withRegion) SkipPictSizedData(stream);
    // Checked before the image is allocated and before any row is read.
    CheckPixMap(header, rowBytes);
    // The table is read past but not applied: the image keeps its default colours.
    if (!imageStarted_) StartImage(header);
    ReadPixelData(stream, header, rowBytes);
}

// The image takes its size from the picture's frame and its depth from the first pixel map. A
// picture without pixel maps never gets here and leaves the image unallocated.
void PictReader::StartImage(const PixMapHeader& header) {
    if (!IsSupportedSide(frameWidth_) || !IsSupportedSide(frameHeight_))
        RaiseFailure(kFailBadPicture, 0);
    image_->Allocate(header.pixelSize, frameWidth_, frameHeight_, false);
    imageStarted_ = 1;
}

void PictReader::ReadPixelData(RReadStream& stream, const PixMapHeader& header, uint16_t rowBytes) {
    PictRowTarget target;
    int32_t rowStep = 0;
    auto* top = static_cast<uint8_t*>(image_->GetBaseAddress(&rowStep));
    if (top == nullptr) RaiseFailure(kFailBadPicture, 0);
    int16_t width = 0;
    int16_t height = 0;
    int16_t depth = 0;
    image_->GetSize(&width, &height, &depth);
    // A later pixel map of another depth is read and its pixels dropped.
    if (depth == ImageDepth(header)) target.top = top;
    // The image's own row step and size describe the target; they may differ from those of the
    // pixel map being read.
    target.rowStep = rowStep;
    target.width = width;
    target.height = height;
    target.firstRow = header.bounds.top;
    image_->GetChannelOrder(&target.red, &target.green, &target.blue, &target.step);
    ReadPictRows(stream, header, rowBytes, target);
    // The base address must not be used after this, so it comes once the last row is written.
    image_->UnlockPixels();
}
