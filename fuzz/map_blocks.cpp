#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/streams/RMemoryStream.h"
#include "foundation/text/TaggedText.h"
#include "fuzz/FuzzSupport.h"
#include "images/TileCache.h"
#include "platform/palette/ScreenPalette.h"
#include "scene/maps/MapStartup.h"
#include "scene/maps/MovieMap.h"

// A map parameter record, an image map block and a movie map block as scene files hold
// them (the first byte chooses), each then looked up over a grid of points round and
// inside its placement, so that counts, turns, flips, sizes and depths all come from the
// input.
namespace {

constexpr std::initializer_list<int16_t> kExpected = {-1, -5, -7, -36, -39, -108, 17001, 32000};

TileCache* SharedCache() {
    static TileCache* cache = new TileCache(nullptr, "", 64, 64, 8192);
    return cache;
}

void LookUp(TImageMap& map, TMapParams* params) {
    FixedBBox2 placement;
    placement.min.Set(FixedNumber{-0x8000}, FixedNumber{0});
    placement.max.Set(FixedNumber{0x10000}, FixedNumber{0x20000});
    FixedBBox2 surface;
    surface.min.Set(kFixedZero, kFixedZero);
    surface.max.Set(kFixedOne, kFixedOne);
    for (int32_t u = -0x10000; u <= 0x30000; u += 0x5555)
        for (int32_t v = -0x10000; v <= 0x30000; v += 0x5555) {
            FixedVector2 point;
            point.Set(FixedNumber{u}, FixedNumber{v});
            RGB16 color;
            FixedNumber value;
            map.GetColor(placement, surface, point, &color, params);
            map.GetValue(placement, surface, point, &value, params);
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        InitScreenGraphics();
        StartSceneMaps();
        return true;
    }();
    (void)ready;
    if (size < 2) return 0;
    std::vector<uint8_t> bytes(data + 1, data + size);
    TaggedText::ResetSettings(true);
    RMemoryStream stream(bytes.data(), static_cast<int32_t>(bytes.size()), RStream::kReadable);
    const uint8_t choice = data[0] % 3;
    TImageMap* map = choice == 2 ? new TMovieMap : new TImageMap;
    map->SetCache(SharedCache());
    if (choice == 0) {
        // A record read on its own, lent to a map with a small picture.
        TMapParams params;
        Guarded(kExpected, [&] {
            params.ReadAfterToken(stream);
            map->Allocate(7, 5, 32);
            LookUp(*map, &params);
        });
    } else {
        Guarded(kExpected, [&] {
            map->ReadAfterToken(stream);
            LookUp(*map, nullptr);
        });
    }
    delete map;
    return 0;
}
