// A spherical shading domain shading a million points through its primer, a composite
// whose colour is an interpolated map element over a 1024 x 1024 image map, beside the
// same mapping of each point into (u, v) followed by a plain bilinear lookup in a flat
// buffer of the same pixels: the domain's cost is its layering and the element tree.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "components/ComponentRegistry.h"
#include "images/ImagePools.h"
#include "images/TileCache.h"
#include "platform/PlatformHooks.h"
#include "platform/palette/ScreenPalette.h"
#include "scene/maps/ImageMap.h"
#include "scene/maps/MapStartup.h"
#include "scene/shading/ShComposite.h"
#include "scene/shading/ShMap.h"
#include "scene/shading/ShadingDomain.h"

namespace {

// A single shared Setup prepares the component registry, a tiled image map, a flat copy of its
// pixels and a million points on the unit sphere. Both benchmarks make their domain with MapDomain
// and walk the same points. The first calls Shade, which goes through the composite and its map
// element. The second uses only the domain's mapping to get (u, v) and then mixes four pixels of
// the flat copy by hand. Summing the colours keeps the work from being optimised away.
constexpr int32_t kSide = 1024;
constexpr int32_t kTileBytes = 0x10000;
// At 4 bytes a pixel the image takes 4 MiB, or 64 tiles of 64 KiB, so 80 buffers leave room for
// all of its pixels at once.
constexpr int16_t kBuffers = 80;
constexpr int32_t kRows = 1000;
constexpr uint32_t kFamily = FourCharCode("shdr");

// Red follows x, green follows y and blue their exclusive or, each modulo 256: (300, 5) gives
// 0x2C0529. Neighbouring pixels therefore differ, and the interpolation has something to mix.
uint32_t PixelAt(int32_t x, int32_t y) {
    return static_cast<uint32_t>((x & 0xFF) << 16 | (y & 0xFF) << 8 | ((x ^ y) & 0xFF));
}

// A factory with one signature for any element type, so that New<TShMap> can be handed to the
// registry as a plain function pointer.
template <typename Element>
TComponentInstance* New() {
    return new Element;
}

// The order matters: hooks, pools and graphics come first, then the element types, and the map
// last. The shader family is registered before its components, and both before MapDomain asks for
// instances by family and type.
struct Setup {
    Setup() {
        RegisterImagePools();
        InstallPlatformHooks();
        InitScreenGraphics();
        auto* registry = new TComponentRegistry;
        registry->RegisterFamily("Shaders", kFamily, nullptr, nullptr, TShComposite::kElementType,
                                 nullptr);
        registry->RegisterBuiltInComponent(kFamily, "", TShComposite::kElementType,
                                           New<TShComposite>, "", nullptr, 0);
        registry->RegisterBuiltInComponent(kFamily, "", TShMap::kElementType, New<TShMap>, "",
                                           nullptr, 0);
        StartSceneMaps();
        cache = new TileCache(nullptr, "", kBuffers, kBuffers, kTileBytes);
        map = new TImageMap;
        map->Setup(cache, kSide, kSide, RGB16{0xFFFF, 0xFFFF, 0xFFFF}, 32, 1);
        // Outlives the elements that share it.
        map->AddUser(this);
        flat.resize(size_t{kSide} * kSide);
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x) {
                // The cursor is set before each write, so the write does not depend on how the
                // cursor moves by itself. The same value goes to the flat buffer, which keeps the
                // two lookups comparable.
                map->MoveCursor(x, y);
                map->WritePixel32(PixelAt(x, y));
                flat[size_t(y) * kSide + size_t(x)] = PixelAt(x, y);
            }
        // Points of the unit sphere by latitude and longitude.
        for (int32_t i = 0; i < kRows; ++i)
            for (int32_t j = 0; j < kRows; ++j) {
                // The half step keeps the rows off the poles, where all longitudes would fall on
                // one point. Longitude stops one step short of the full turn, so no column
                // repeats.
                const double theta = (i + 0.5) * M_PI / kRows;
                const double phi = j * 2 * M_PI / kRows;
                FixedVector3 p;
                // Scaled to 16.16 and truncated towards zero. For i = 499 and j = 0 the raw point
                // is (65535, 0, 102), just inside the unit sphere.
                p.Set(FixedNumber{static_cast<int32_t>(std::sin(theta) * std::cos(phi) * 65536)},
                      FixedNumber{static_cast<int32_t>(std::sin(theta) * std::sin(phi) * 65536)},
                      FixedNumber{static_cast<int32_t>(std::cos(theta) * 65536)});
                points.push_back(p);
            }
        // The smallest and largest corners of a cube from -1 to 1, which just encloses the sphere.
        box = {{-kFixedOne, -kFixedOne, -kFixedOne}, {kFixedOne, kFixedOne, kFixedOne}};
    }
    TileCache* cache;
    TImageMap* map;
    std::vector<uint32_t> flat;
    std::vector<FixedVector3> points;
    FixedBBox3 box;
};

// Built on the first call, which both benchmarks make before their timed loops, and kept until
// exit. The global registrations in Setup therefore run once for the two of them.
Setup& Shared() {
    static Setup setup;
    return setup;
}

// The request points at the other members of the same object. A copied Point would still point
// into the original, so use it in place.
struct Point {
    Point() {
        hit.normal.Set(0, 0, kFixedOne);
        request.hit = &hit;
        request.channels = &channels;
        request.uvInfo = &uvInfo;
    }
    ShadingHit hit;
    ShadingChannels channels;
    ShadingUVInfo uvInfo;
    ShadingRequest request;
};

std::unique_ptr<TShadingDomain> MapDomain(Setup& s) {
    auto domain = std::make_unique<TShadingDomain>();
    domain->GetMapping().SetMapping(TShadingDomainMapping::kSpherical,
                                    TShadingDomainMapping::kAxisZ);
    // The box is passed by address. It lives in the static Setup, so it outlasts the domains made
    // here.
    domain->GetMapping().SetMappingBox(&s.box);
    std::unique_ptr<TShElement> composite(static_cast<TShElement*>(
        GetComponentRegistry()->CreateInstance(kFamily, TShComposite::kElementType)));
    auto* element =
        static_cast<TShMap*>(GetComponentRegistry()->CreateInstance(kFamily, TShMap::kElementType));
    element->SetMap(s.map);
    TShElement* child = element;
    static_cast<TShComposite*>(composite.get())->SetChild(1, child, true);
    // The local composite is destroyed on return, so after this the domain has only what SetPrimer
    // kept of it.
    domain->SetPrimer(composite.get());
    return domain;
}

void BM_ShadingDomainSphereMap(benchmark::State& state) {
    Setup& s = Shared();
    std::unique_ptr<TShadingDomain> domain = MapDomain(s);
    Point point;
    ShadingFlags flags;
    int64_t sum = 0;
    for (auto _ : state) {
        for (const FixedVector3& p : s.points) {
            point.hit.position = p;
            // One request serves all points, so the mask is cleared to keep what was marked done
            // for the previous point from carrying over.
            point.request.doneMask = 0;
            domain->Shade(&point.request, nullptr, &flags);
            sum += point.channels.color.c1 + point.channels.color.c2 + point.channels.color.c3;
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * int64_t(s.points.size()));
}
BENCHMARK(BM_ShadingDomainSphereMap)->Unit(benchmark::kMillisecond);

// The baseline: the same mapping into (u, v), then the bilinear mix of the four pixels
// around it in the flat buffer, 8 bits a component; the UV space is 2.0 on each side.
void BM_ShadingDomainBaselineMapAndFlatBilinear(benchmark::State& state) {
    Setup& s = Shared();
    std::unique_ptr<TShadingDomain> domain = MapDomain(s);
    // A reference into the domain, which must stay alive for the whole loop even though nothing is
    // shaded through it here.
    const TShadingDomainMapping& mapping = domain->GetMapping();
    Point point;
    ShadingFlags flags;
    int64_t sum = 0;
    for (auto _ : state) {
        for (const FixedVector3& p : s.points) {
            point.hit.position = p;
            mapping.MapPoint(&point.hit, &point.uvInfo, &flags, 1);
            // Scales a coordinate from 0 to 2.0 into pixels, keeping 16 fraction bits. A raw u of
            // 65600 gives 33587200, which is pixel 512 with a fraction of 0x8000, halfway to the
            // next.
            const int64_t u = int64_t{point.hit.u.raw} * kSide / 2;
            const int64_t v = int64_t{point.hit.v.raw} * kSide / 2;
            // At u = 2.0 the scaled value is pixel 1024, one past the end; the clamp brings it
            // back to 1023.
            const int32_t x = static_cast<int32_t>(std::clamp<int64_t>(u >> 16, 0, kSide - 1));
            const int32_t y = static_cast<int32_t>(std::clamp<int64_t>(v >> 16, 0, kSide - 1));
            const int64_t fx = u & 0xFFFF;
            const int64_t fy = v & 0xFFFF;
            // At the last column or row the neighbour is the pixel itself, so the mix holds the
            // edge colour and does not wrap round.
            const int32_t x1 = x + 1 < kSide ? x + 1 : x;
            const int32_t y1 = y + 1 < kSide ? y + 1 : y;
            const uint32_t c00 = s.flat[size_t(y) * kSide + size_t(x)];
            const uint32_t c10 = s.flat[size_t(y) * kSide + size_t(x1)];
            const uint32_t c01 = s.flat[size_t(y1) * kSide + size_t(x)];
            const uint32_t c11 = s.flat[size_t(y1) * kSide + size_t(x1)];
            // Goes through red, green and blue. The weights add up to 0x10000 in each direction,
            // so the mix is scaled by 2^32 and needs 64 bits until the shift takes that off.
            // Values 100 and 200 at half way give 150, and the shift by 8 then puts it in the high
            // byte of a 16-bit component, 38400.
            for (int shift = 16; shift >= 0; shift -= 8) {
                const int64_t a = (c00 >> shift) & 0xFF;
                const int64_t b = (c10 >> shift) & 0xFF;
                const int64_t c = (c01 >> shift) & 0xFF;
                const int64_t d = (c11 >> shift) & 0xFF;
                const int64_t top = a * (0x10000 - fx) + b * fx;
                const int64_t bottom = c * (0x10000 - fx) + d * fx;
                sum += static_cast<int64_t>((top * (0x10000 - fy) + bottom * fy) >> 32) << 8;
            }
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * int64_t(s.points.size()));
}
BENCHMARK(BM_ShadingDomainBaselineMapAndFlatBilinear)->Unit(benchmark::kMillisecond);

}  // namespace
