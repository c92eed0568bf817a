#include "platform/bitmaps/DefaultColorTable.h"

#include <cmath>
#include <memory>

#include "foundation/failure/Failure.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceHandle.h"
#include "foundation/resources/ResourceStream.h"
#include "foundation/utilities/RGB16.h"

namespace {

constexpr uint32_t kClutType = FourCharCode("clut");
constexpr double kGamma = 60 * 0.01;
constexpr uint8_t kRampLevels[10] = {0xEE, 0xDD, 0xBB, 0xAA, 0x88, 0x77, 0x55, 0x44, 0x22, 0x11};

uint16_t Wide(uint8_t value) {
    return static_cast<uint16_t>(value * 257);
}

void BuiltInColors(RGB16 colors[256]) {
    int n = 0;
    for (int i = 0; i < 215; i++) {
        colors[n++] =
            RGB16{Wide(uint8_t(255 - 51 * (i / 36))), Wide(uint8_t(255 - 51 * (i / 6 % 6))),
                  Wide(uint8_t(255 - 51 * (i % 6)))};
    }
    for (int channel = 0; channel < 4; channel++) {
        for (uint8_t level : kRampLevels) {
            uint16_t v = Wide(level);
            colors[n++] = RGB16{channel == 0 || channel == 3 ? v : uint16_t(0),
                                channel == 1 || channel == 3 ? v : uint16_t(0),
                                channel == 2 || channel == 3 ? v : uint16_t(0)};
        }
    }
    colors[n] = RGB16{0, 0, 0};
}

// The resource's colours, or the built-in ones when it is missing or unreadable.
void SourceColors(RGB16 colors[256]) {
    BuiltInColors(colors);
    RResourceHandle* handle = GetResource(kClutType, kDefaultClutID);
    if (!handle) return;
    std::unique_ptr<RResourceStream> stream(NewResourceStream(handle));
    RGB16 read[256];
    CatchFrame frame;
    try {
        int32_t count = ReadClutColors(*stream, read);
        for (int32_t i = 0; i < count; i++) colors[i] = read[i];
    } catch (const FailureException&) {
    }
}

}  // namespace

int32_t ReadClutColors(RReadStream& stream, RGB16 colors[256]) {
    stream.ReadBigEndianLong();
    stream.ReadBigEndianShort();
    int32_t count = static_cast<uint16_t>(stream.ReadBigEndianShort()) + 1;
    if (count > 256) {
        RaiseFailure(kFailBadBlockHeader, 0);
        return 0;
    }
    for (int32_t i = 0; i < count; i++) {
        stream.ReadBigEndianShort();
        colors[i].red = static_cast<uint16_t>(stream.ReadBigEndianShort());
        colors[i].green = static_cast<uint16_t>(stream.ReadBigEndianShort());
        colors[i].blue = static_cast<uint16_t>(stream.ReadBigEndianShort());
    }
    return count;
}

void GammaCorrectedEntry(const RGB16& color, uint8_t entry[4]) {
    auto correct = [](uint16_t c) {
        return static_cast<uint8_t>(
            static_cast<uint16_t>(std::pow(c / 65535.0, kGamma) * 65535.0) >> 8);
    };
    entry[0] = correct(color.blue);
    entry[1] = correct(color.green);
    entry[2] = correct(color.red);
    entry[3] = 0;
}

const uint8_t* DefaultColorTable() {
    static uint8_t table[1024];
    static bool made = false;
    if (!made) {
        RGB16 colors[256];
        SourceColors(colors);
        for (int i = 0; i < 256; i++) GammaCorrectedEntry(colors[i], table + 4 * i);
        made = true;
    }
    return table;
}
