#include "platform/pictures/PixMapReading.h"

#include <algorithm>
#include <cstring>

#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"
#include "foundation/resources/ResourceStream.h"
#include "platform/pictures/PictSkipping.h"

void ReadPixMapHeader(RReadStream& stream, PixMapHeader* header, uint16_t* rowBytes) {
    if (rowBytes != nullptr) *rowBytes = static_cast<uint16_t>(stream.ReadBigEndianShort());
    header->bounds = ReadPictRect(stream);
    header->version = stream.ReadBigEndianShort();
    header->packType = stream.ReadBigEndianShort();
    header->packSize = stream.ReadBigEndianLong();
    header->hRes = stream.ReadBigEndianLong();
    header->vRes = stream.ReadBigEndianLong();
    header->pixelType = stream.ReadBigEndianShort();
    header->pixelSize = stream.ReadBigEndianShort();
    header->cmpCount = stream.ReadBigEndianShort();
    header->cmpSize = stream.ReadBigEndianShort();
    header->planeBytes = stream.ReadBigEndianLong();
    header->pmTable = stream.ReadBigEndianLong();
    header->pmReserved = stream.ReadBigEndianLong();
    const bool knownType =
        header->pixelType == kIndexedPixels || header->pixelType == kDirectPixels;
    const int16_t count = header->cmpCount;
    const bool knownCount = count == 1 || count == 3 || count == 4;
    const int16_t size = header->pixelSize;
    const bool knownSize =
        size == 1 || size == 2 || size == 4 || size == 8 || size == 16 || size == 24 || size == 32;
    if (!knownType || !knownCount || !knownSize || header->cmpSize < 0 ||
        size < count * header->cmpSize)
        RaiseFailure(kFailBadPicture, 0);
}

PictColorTable::~PictColorTable() {
    FreeMemory(colors_);
}

void ReadColorTable(RReadStream& stream, PictColorTable* table) {
    constexpr int32_t kEntryBytes = 8;
    stream.ReadBigEndianLong();  // seed
    const bool device = stream.ReadBigEndianShort() < 0;
    const int32_t last = static_cast<uint16_t>(stream.ReadBigEndianShort());
    const int32_t count = last + 1;
    if (stream.HasFailed()) return;
    if (count > stream.Remaining() / kEntryBytes) return RaiseFailure(kFailBadPicture, 0);
    FreeMemory(table->colors_);
    table->colors_ = static_cast<RGB16*>(AllocateClearedArray(size_t(count), sizeof(RGB16)));
    table->count_ = 0;
    if (table->colors_ == nullptr) return RaiseFailure(kFailBadPicture, 0);
    table->count_ = count;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t value = static_cast<uint16_t>(stream.ReadBigEndianShort());
        if (value > last) return RaiseFailure(kFailBadPicture, 0);
        RGB16& color = table->colors_[device ? i : value];
        color.red = static_cast<uint16_t>(stream.ReadBigEndianShort());
        color.green = static_cast<uint16_t>(stream.ReadBigEndianShort());
        color.blue = static_cast<uint16_t>(stream.ReadBigEndianShort());
    }
}

namespace {

// Stores a run of n bytes: a copy of source, or with kRepeat the value that the 16 bytes at
// source all hold. Runs are short, so they go in 16-byte steps with the last one flush with
// the end, and below 16 bytes as two overlapping words; the library's copies cost more to
// start than such runs take.
template <bool kRepeat>
void StoreRun(uint8_t* out, const uint8_t* source, int32_t n) {
    const auto from = [&](int32_t offset) { return kRepeat ? source : source + offset; };
    if (n >= 16) {
        for (int32_t i = 0; i < n - 16; i += 16) std::memcpy(out + i, from(i), 16);
        std::memcpy(out + n - 16, from(n - 16), 16);
    } else if (n >= 8) {
        std::memcpy(out, from(0), 8);
        std::memcpy(out + n - 8, from(n - 8), 8);
    } else if (n >= 4) {
        std::memcpy(out, from(0), 4);
        std::memcpy(out + n - 4, from(n - 4), 4);
    } else {
        for (int32_t i = 0; i < n; ++i) out[i] = *from(i);
    }
}

// A run in whole 16-byte steps, storing (and for a copy reading) up to 15 bytes past its
// end: one loop whatever the length, for runs that have that room on both sides. The
// bytes past the end are written over by the runs that follow.
template <bool kRepeat>
void StoreRunWide(uint8_t* out, const uint8_t* source, int32_t n) {
    for (int32_t i = 0; i < n; i += 16) std::memcpy(out + i, kRepeat ? source : source + i, 16);
}

constexpr int32_t kWideSlack = 15;

// The unit fixed, so that byte runs take no general case.
template <int32_t kUnit>
int32_t UnpackUnits(const uint8_t* packed, int32_t count, uint8_t* out, int32_t outSize) {
    const uint8_t* end = packed + count;
    int32_t written = 0;
    while (end - packed >= 1 + kUnit && written < outSize) {
        const uint8_t flag = *packed++;
        const int32_t room = outSize - written;
        if (flag >= 0x80) {
            const int32_t bytes = std::min((257 - flag) * kUnit, room);
            if (kUnit == 1) {
                uint8_t value[16];
                std::memset(value, *packed, sizeof value);
                if (room - bytes >= kWideSlack)
                    StoreRunWide<true>(out + written, value, bytes);
                else
                    StoreRun<true>(out + written, value, bytes);
            } else {
                for (int32_t i = 0; i < bytes; ++i) out[written + i] = packed[i % kUnit];
            }
            packed += kUnit;
            written += bytes;
        } else {
            const int32_t available = static_cast<int32_t>(end - packed);
            const int32_t run = std::min((flag + 1) * kUnit, available);
            const int32_t bytes = std::min(run, room);
            if (available - bytes >= kWideSlack && room - bytes >= kWideSlack)
                StoreRunWide<false>(out + written, packed, bytes);
            else
                StoreRun<false>(out + written, packed, bytes);
            packed += run;
            written += bytes;
        }
    }
    return written;
}

}  // namespace

int32_t UnpackBits(const uint8_t* packed, int32_t count, uint8_t* out, int32_t outSize,
                   int32_t unit) {
    return unit == 1 ? UnpackUnits<1>(packed, count, out, outSize)
                     : UnpackUnits<2>(packed, count, out, outSize);
}
