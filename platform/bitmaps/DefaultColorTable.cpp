/*
 * Turns a colour table resource into 256 entries ready for a DIB. The result is built on the first
 * successful call and kept in static storage, so later calls return the same pointer, which
 * callers must not free.
 */
#include "platform/bitmaps/DefaultColorTable.h"

#include <cmath>

#include "foundation/failure/Failure.h"
#include "foundation/utilities/RGB16.h"
#include "platform/ports/ColorTableResource.h"

namespace {

constexpr double kGamma = 60 * 0.01;
constexpr int32_t kEntries = 256;

}  // namespace

void GammaCorrectedEntry(const RGB16& color, uint8_t entry[4]) {
    // 0 and 65535 map to 0 and 255, while middle values get lighter: 0x8000 gives 43237 and, after
    // the shift, 168 instead of 128.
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
    static uint8_t table[4 * kEntries];
    static bool made = false;
    if (made) return table;
    // Entries the resource leaves out stay black.
    RGB16 colors[kEntries] = {};
    RGB16* read = colors;
    int32_t count = kEntries;
    if (std::optional<CaughtFailure> failure =
            CatchFailure([&] { ReadColorTableResource(kDefaultClutID, &read, &count); })) {
        // Nothing is kept, so that a later call reads the resource again.
        RaiseFailure(failure->code, failure->message);
        return table;
    }
    for (int i = 0; i < kEntries; i++) GammaCorrectedEntry(colors[i], table + 4 * i);
    made = true;
    return table;
}
