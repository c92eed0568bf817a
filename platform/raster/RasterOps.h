#pragma once
#include <array>
#include <cstdint>
#include <utility>

// The 16 binary raster operations on one pixel, in the order of the Win32 codes
// R2_BLACK .. R2_WHITE. The pen is the pixel value of the drawing; the destination is the
// pixel already in the buffer.
enum RasterOp : int32_t {
    kRasterBlack,
    kRasterNotMergePen,
    kRasterMaskNotPen,
    kRasterNotCopyPen,
    kRasterMaskPenNot,
    kRasterNot,
    kRasterXorPen,
    kRasterNotMaskPen,
    kRasterMaskPen,
    kRasterNotXorPen,
    kRasterNop,
    kRasterMergeNotPen,
    kRasterCopyPen,
    kRasterMergePenNot,
    kRasterMergePen,
    kRasterWhite,
    kRasterOpCount
};

template <int32_t Op, typename Pixel>
constexpr Pixel ApplyRasterOp(Pixel pen, Pixel destination) {
    auto result = [](auto value) { return static_cast<Pixel>(value); };
    const Pixel p = pen, d = destination;
    if constexpr (Op == kRasterBlack) return 0;
    if constexpr (Op == kRasterNotMergePen) return result(~(d | p));
    if constexpr (Op == kRasterMaskNotPen) return result(d & ~p);
    if constexpr (Op == kRasterNotCopyPen) return result(~p);
    if constexpr (Op == kRasterMaskPenNot) return result(p & ~d);
    if constexpr (Op == kRasterNot) return result(~d);
    if constexpr (Op == kRasterXorPen) return result(d ^ p);
    if constexpr (Op == kRasterNotMaskPen) return result(~(d & p));
    if constexpr (Op == kRasterMaskPen) return result(d & p);
    if constexpr (Op == kRasterNotXorPen) return result(~(d ^ p));
    if constexpr (Op == kRasterNop) return d;
    if constexpr (Op == kRasterMergeNotPen) return result(d | ~p);
    if constexpr (Op == kRasterCopyPen) return p;
    if constexpr (Op == kRasterMergePenNot) return result(p | ~d);
    if constexpr (Op == kRasterMergePen) return result(d | p);
    if constexpr (Op == kRasterWhite) return result(~Pixel{0});
}

template <typename Pixel>
using RasterOpFunction = Pixel (*)(Pixel pen, Pixel destination);

template <typename Pixel, int32_t... Ops>
constexpr std::array<RasterOpFunction<Pixel>, kRasterOpCount> MakeRasterOpTable(
    std::integer_sequence<int32_t, Ops...>) {
    return {&ApplyRasterOp<Ops, Pixel>...};
}

// One table per pixel width: uint8_t, uint16_t and uint32_t.
template <typename Pixel>
inline constexpr std::array<RasterOpFunction<Pixel>, kRasterOpCount> kRasterOps =
    MakeRasterOpTable<Pixel>(std::make_integer_sequence<int32_t, kRasterOpCount>{});
