#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "foundation/geometry/ShortRect.h"

namespace {

using Pixel = std::pair<int32_t, int32_t>;  // (h, v)

// The pixels of one segment straight from their definition, one division per pixel:
// walked from the left end, minor offset floor((2 i s + M - 1 + c) / 2M), the given end
// point left out.
inline std::set<Pixel> ReferenceSegment(ShortPoint from, ShortPoint to) {
    const bool exchanged = from.h > to.h;
    if (exchanged) std::swap(from, to);
    const int64_t dh = to.h - from.h, dv = std::abs(to.v - from.v);
    const bool upward = to.v<from.v, vMajor = dv> dh;
    const int64_t major = vMajor ? dv : dh, minor = vMajor ? dh : dv, c = upward ? 1 : 0;
    std::set<Pixel> pixels;
    if (major == 0) return pixels;
    for (int64_t i = exchanged ? 1 : 0; i <= (exchanged ? major : major - 1); ++i) {
        const int64_t m = (2 * i * minor + major - 1 + c) / (2 * major);
        const int64_t along = vMajor ? m : i, down = vMajor ? i : m;
        pixels.insert({static_cast<int32_t>(from.h + along),
                       static_cast<int32_t>(upward ? from.v - down : from.v + down)});
    }
    return pixels;
}

inline std::set<Pixel> ClipPixels(const std::set<Pixel>& pixels, const ShortRect& clip) {
    std::set<Pixel> inside;
    for (const Pixel& p : pixels)
        if (clip.left <= p.first && p.first < clip.right && clip.top <= p.second &&
            p.second < clip.bottom)
            inside.insert(p);
    return inside;
}

// A 32-bit canvas of width x height pixels; row bytes may carry padding.
struct Canvas {
    Canvas(int32_t width, int32_t height, int32_t rowPixels)
        : width(width),
          height(height),
          rowPixels(rowPixels),
          pixels(static_cast<size_t>(rowPixels) * height) {}

    uint32_t& At(int32_t h, int32_t v) { return pixels[static_cast<size_t>(v) * rowPixels + h]; }
    uint16_t RowBytes() const { return static_cast<uint16_t>(rowPixels * 4); }

    // The pixels holding a value other than 0, each cleared again.
    std::set<Pixel> TakeSet() {
        std::set<Pixel> set;
        for (int32_t v = 0; v < height; ++v)
            for (int32_t h = 0; h < width; ++h)
                if (At(h, v) != 0) {
                    set.insert({h, v});
                    At(h, v) = 0;
                }
        return set;
    }

    int32_t width;
    int32_t height;
    int32_t rowPixels;
    std::vector<uint32_t> pixels;
};

}  // namespace
