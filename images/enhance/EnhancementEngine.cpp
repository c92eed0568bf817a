/*
 * Builds a new image from an existing one, either resized, filtered and reduced to a depth, or
 * only reduced. Enhancing unpacks the source into float channels, resamples them, smooths and
 * limits them on request, packs them again, puts source colours back where nothing is selected and
 * then quantizes. Both entry points share the quantizing step and a wrapper that turns a failed
 * allocation into a raised failure. The caller owns the image returned.
 */
#include "images/enhance/EnhancementEngine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "foundation/failure/Failure.h"
#include "images/Image.h"
#include "images/enhance/EnhanceSettings.h"
#include "images/enhance/RgbRaster.h"

namespace {

constexpr int32_t kLargestSide = 0x7FFF;

bool IsDepth(int16_t depth) {
    return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16 || depth == 32;
}

// The source pixel that pixel i of an axis resampled from `from` to `to` stands on.
int32_t SourceIndex(int32_t i, int32_t from, int32_t to) {
    // This is (i + 0.5) * from / to in whole numbers. From 2 to 4, pixels 0 to 3 stand on 0, 0, 1
    // and 1; from 4 to 2 they stand on 1 and 3. As 2 * i + 1 is less than 2 * to, the result stays
    // below from. The products are taken in 64 bits.
    return static_cast<int32_t>((int64_t{2} * i + 1) * from / (int64_t{2} * to));
}

// One axis of the resampling: for each new sample, the weights of the old samples.
struct Tap {
    int32_t index;
    float weight;
};

std::vector<std::vector<Tap>> AxisTaps(int32_t from, int32_t to) {
    std::vector<std::vector<Tap>> taps(static_cast<size_t>(to));
    const double scale = static_cast<double>(from) / to;
    for (int32_t i = 0; i < to; ++i) {
        auto& out = taps[static_cast<size_t>(i)];
        if (to <= from) {
            // The area [i, i + 1) of the new axis covers [start, end) of the old one.
            const double start = i * scale;
            const double end = (i + 1) * scale;
            // From 5 to 2 the scale is 2.5: sample 0 takes old samples 0, 1 and 2 with weights
            // 0.4, 0.4 and 0.2, and sample 1 takes 2, 3 and 4 with 0.2, 0.4 and 0.4. The test
            // against from stops an end that rounding pushed past the last sample.
            for (auto j = static_cast<int32_t>(start); j < end && j < from; ++j) {
                const double covered = std::min<double>(end, j + 1) - std::max<double>(start, j);
                if (covered > 0) out.push_back({j, static_cast<float>(covered / scale)});
            }
        } else {
            // Enlarging interpolates between the two nearest centres. From 2 to 4, sample 1 has
            // its centre at 0.25 and takes 0.75 of old sample 0 and 0.25 of old sample 1.
            const double centre = (i + 0.5) * scale - 0.5;
            // Centres outside the first or last old centre take that sample's value: sample 0 in
            // the same example lies at -0.25 and is moved to 0.
            const double clamped = std::clamp(centre, 0.0, static_cast<double>(from - 1));
            const auto left = static_cast<int32_t>(std::floor(clamped));
            const int32_t right = std::min(left + 1, from - 1);
            const auto fraction = static_cast<float>(clamped - left);
            out.push_back({left, 1.0f - fraction});
            if (right != left) out.push_back({right, fraction});
        }
    }
    return taps;
}

// Resamples planar float channels (3 per pixel) of width x height to the new size.
std::vector<float> Resample(const std::vector<float>& source, int32_t width, int32_t height,
                            int32_t newWidth, int32_t newHeight) {
    // The axes are independent, so the image is resampled across first and then down, which needs
    // far fewer products than weighting a whole area for each pixel.
    const auto across = AxisTaps(width, newWidth);
    const auto down = AxisTaps(height, newHeight);
    // Holds the new width at the old height. It must start at zero, as the weighted samples are
    // added up in place.
    std::vector<float> rows(static_cast<size_t>(newWidth) * height * 3, 0.0f);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < newWidth; ++x)
            for (const Tap& tap : across[static_cast<size_t>(x)])
                for (int c = 0; c < 3; ++c)
                    rows[(static_cast<size_t>(y) * newWidth + x) * 3 + c] +=
                        tap.weight * source[(static_cast<size_t>(y) * width + tap.index) * 3 + c];
    std::vector<float> result(static_cast<size_t>(newWidth) * newHeight * 3, 0.0f);
    for (int32_t y = 0; y < newHeight; ++y)
        for (const Tap& tap : down[static_cast<size_t>(y)])
            for (int32_t x = 0; x < newWidth; ++x)
                for (int c = 0; c < 3; ++c)
                    result[(static_cast<size_t>(y) * newWidth + x) * 3 + c] +=
                        tap.weight * rows[(static_cast<size_t>(tap.index) * newWidth + x) * 3 + c];
    return result;
}

// Smooths with the 3 x 3 box wherever the neighbourhood's largest component difference
// stays under the threshold, so that edges keep their sharpness.
void SmoothFlatAreas(std::vector<float>& pixels, int32_t width, int32_t height, int16_t threshold) {
    // Neighbours are read from a copy, so pixels already smoothed do not influence those that
    // follow.
    const std::vector<float> source = pixels;
    auto at = [&](int32_t x, int32_t y, int c) {
        // Outside the image the nearest edge pixel is repeated, so there are always nine values;
        // at a corner the pixel itself counts four times.
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        return source[(static_cast<size_t>(y) * width + x) * 3 + c];
    };
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) {
                float low = 255.0f, high = 0.0f, sum = 0.0f;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const float value = at(x + dx, y + dy, c);
                        low = std::min(low, value);
                        high = std::max(high, value);
                        sum += value;
                    }
                // Each channel is judged alone, so red can be smoothed while blue stays. The
                // comparison is strict: with a threshold of 32 a spread of 31 is smoothed and one
                // of 32 is not, and a threshold of 0 changes nothing.
                if (high - low < threshold)
                    pixels[(static_cast<size_t>(y) * width + x) * 3 + c] = sum / 9.0f;
            }
}

// Scales each colour's chroma towards its luminance until its components lie within
// 16 to 235, the range a broadcast signal carries.
void LimitToBroadcast(std::vector<float>& pixels) {
    for (size_t i = 0; i < pixels.size(); i += 3) {
        float* pixel = &pixels[i];
        // Clamping the luminance first keeps the factors below between 0 and 1. White has
        // luminance 255, held at 235, and a factor of 0, so it becomes 235 in each component.
        const float luma =
            std::clamp(0.299f * pixel[0] + 0.587f * pixel[1] + 0.114f * pixel[2], 16.0f, 235.0f);
        float factor = 1.0f;
        // The component that needs the most reduction decides. For 255, 0, 0 the luminance is
        // about 76.2; red alone asks for 0.89, green and blue for 0.79, so the result is about
        // 217, 16, 16.
        for (int c = 0; c < 3; ++c) {
            const float chroma = pixel[c] - luma;
            if (chroma > 0 && luma + chroma > 235.0f)
                factor = std::min(factor, (235.0f - luma) / chroma);
            if (chroma < 0 && luma + chroma < 16.0f)
                factor = std::min(factor, (16.0f - luma) / chroma);
        }
        // One factor for the three components keeps their differences from the luminance in
        // proportion, and so the hue.
        for (int c = 0; c < 3; ++c) pixel[c] = luma + (pixel[c] - luma) * factor;
    }
}

// The palette of the image's colours by median cut: the box of colours with the widest
// range is split at its median along that range until there are enough boxes; each box
// gives the mean of its colours.
std::vector<uint32_t> MedianCutPalette(const std::vector<uint32_t>& pixels, size_t count) {
    std::vector<uint32_t> colours = pixels;
    std::sort(colours.begin(), colours.end());
    // Each colour counts once however many pixels have it, so medians and means are taken over
    // distinct colours.
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    // With few enough colours the palette is exact and may be shorter than count.
    if (colours.size() <= count) return colours;
    struct Box {
        // A half-open range of the sorted colours. Boxes never overlap and never become empty.
        size_t begin, end;
    };
    // Channel 0 is bits 16 to 23, channel 1 bits 8 to 15 and channel 2 bits 0 to 7.
    auto component = [](uint32_t colour, int c) { return (colour >> (16 - 8 * c)) & 0xFF; };
    auto widest = [&](const Box& box, int* channel) {
        uint32_t best = 0;
        for (int c = 0; c < 3; ++c) {
            uint32_t low = 255, high = 0;
            for (size_t i = box.begin; i < box.end; ++i) {
                low = std::min(low, component(colours[i], c));
                high = std::max(high, component(colours[i], c));
            }
            // On a tie the later channel wins, and a channel is set even when the range is 0.
            if (high - low >= best) {
                best = high - low;
                *channel = c;
            }
        }
        return best;
    };
    std::vector<Box> boxes{{0, colours.size()}};
    while (boxes.size() < count) {
        // An index one past the last box means that none has been chosen yet.
        size_t chosen = boxes.size();
        uint32_t range = 0;
        int channel = 0;
        for (size_t b = 0; b < boxes.size(); ++b) {
            int c = 0;
            const uint32_t width = widest(boxes[b], &c);
            // A box of one colour cannot be split. The first box that can is taken whatever its
            // range; after that only a wider one replaces it.
            if (boxes[b].end - boxes[b].begin > 1 && (chosen == boxes.size() || width > range)) {
                chosen = b;
                range = width;
                channel = c;
            }
        }
        if (chosen == boxes.size()) break;
        const Box box = boxes[chosen];
        // Only the chosen box's range is reordered, so the other boxes keep their colours.
        std::sort(colours.begin() + static_cast<ptrdiff_t>(box.begin),
                  colours.begin() + static_cast<ptrdiff_t>(box.end), [&](uint32_t a, uint32_t b) {
                      return component(a, channel) < component(b, channel);
                  });
        // A chosen box has at least two colours, so both halves get some: five colours are split
        // into two and three.
        const size_t middle = box.begin + (box.end - box.begin) / 2;
        boxes[chosen].end = middle;
        boxes.push_back({middle, box.end});
    }
    std::vector<uint32_t> palette;
    for (const Box& box : boxes) {
        uint64_t sums[3] = {};
        for (size_t i = box.begin; i < box.end; ++i)
            for (int c = 0; c < 3; ++c) sums[c] += component(colours[i], c);
        // Adding n / 2 rounds the mean to the nearest value: components 10 and 13 give (23 + 1) /
        // 2 = 12. No box is empty, so n is not 0.
        const uint64_t n = box.end - box.begin;
        palette.push_back(static_cast<uint32_t>((sums[0] + n / 2) / n) << 16 |
                          static_cast<uint32_t>((sums[1] + n / 2) / n) << 8 |
                          static_cast<uint32_t>((sums[2] + n / 2) / n));
    }
    return palette;
}

// The engine's buffers come from the standard allocator: running out of memory there is
// the program's -108, not an exception that would leave the operation's thread.
template <typename Body>
TImage* ReportingMemory(Body body) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        RaiseFailure(kFailOutOfMemory, 0);
        return nullptr;
    }
}

ShortRect WholeImage(TImage& image) {
    return {0, 0, static_cast<int16_t>(image.GetHeight()), static_cast<int16_t>(image.GetWidth())};
}

// The palettes a result at 8 bits or fewer can take.
enum class Palette { kSystem, kAdaptive, kSource };

// A new image like the source of the size and depth holding the colours (row by row) as
// its nearest pixels, with the palette asked for at 8 bits or fewer.
std::unique_ptr<TImage> QuantizedImage(TImage& source, int32_t width, int32_t height, int16_t depth,
                                       const std::vector<uint32_t>& colours, Palette palette,
                                       bool dither, bool ntsc) {
    // Held by a unique_ptr so that an allocation failing in a later step does not leak the image.
    std::unique_ptr<TImage> result(NewImageLike(source, width, height, depth));
    // The colour table is settled before the Quantizer is built on the result. For kSystem neither
    // branch applies, and the table that NewImageLike gave stays.
    if (depth <= 8 && palette == Palette::kSource && source.GetColorTable() != nullptr)
        result->SetColorTable(source.GetColorTable(), source.GetColorCount());
    if (depth <= 8 && palette == Palette::kAdaptive) {
        // The depth sets the size of the table: at most 2 entries at 1 bit, 16 at 4 bits and 256
        // at 8 bits.
        const std::vector<uint32_t> table = MedianCutPalette(colours, size_t{1} << depth);
        result->SetColorTable(table.data(), static_cast<int16_t>(table.size()));
    }
    WriteQuantized(*result, colours, Quantizer(*result, ntsc), dither);
    return result;
}

// Whether each pixel of the new size is selected: inside the bounds and, with a mask, set
// in it, at the source pixel it stands on (nearest).
std::vector<uint8_t> SelectedPixels(TImage& image, const ShortRect& bounds, TImage* mask,
                                    int32_t newWidth, int32_t newHeight) {
    const int32_t width = image.GetWidth();
    const int32_t height = image.GetHeight();
    // The selection is first laid out at the source's size and then sampled at the new one. The
    // bounds must lie inside the image, because they index this buffer without a check; Enhance
    // clips them beforehand.
    std::vector<uint8_t> inside(static_cast<size_t>(width) * height, 0);
    const std::vector<uint8_t> masked =
        mask != nullptr ? ReadMask(*mask, bounds) : std::vector<uint8_t>();
    // The mask was read for the bounds only, so its rows are this wide and start at the bounds'
    // corner.
    const int32_t boundsWidth = bounds.right - bounds.left;
    for (int32_t y = bounds.top; y < bounds.bottom; ++y)
        for (int32_t x = bounds.left; x < bounds.right; ++x)
            inside[static_cast<size_t>(y) * width + x] =
                mask == nullptr ||
                masked[static_cast<size_t>(y - bounds.top) * boundsWidth + (x - bounds.left)];
    std::vector<uint8_t> selected(static_cast<size_t>(newWidth) * newHeight);
    for (int32_t y = 0; y < newHeight; ++y)
        for (int32_t x = 0; x < newWidth; ++x)
            selected[static_cast<size_t>(y) * newWidth + x] =
                inside[static_cast<size_t>(SourceIndex(y, height, newHeight)) * width +
                       SourceIndex(x, width, newWidth)];
    return selected;
}

TImage* Enhance(TImage& image, const ShortRect& bounds, TImage* mask,
                const EnhanceSettings& settings, int16_t workingDepth) {
    const ShortRect whole = WholeImage(image);
    ShortRect area{};
    bounds.Intersection(&area, whole);
    const int32_t width = image.GetWidth();
    const int32_t height = image.GetHeight();
    const int32_t newWidth = settings.newWidth;
    const int32_t newHeight = settings.newHeight;
    // The steps below rely on these checks: a side of 0 would be a divisor in the resampling,
    // sides must fit the 16-bit rectangles, and a mask of another size would not line up with the
    // bounds.
    if (area.right <= area.left || area.bottom <= area.top || newWidth <= 0 || newHeight <= 0 ||
        newWidth > kLargestSide || newHeight > kLargestSide || !IsDepth(workingDepth) ||
        (mask != nullptr && (mask->GetWidth() != width || mask->GetHeight() != height)))
        RaiseFailure(kFailGeneral, 0);
    const std::vector<uint32_t> source = ReadRGB(image, whole);
    // The whole image is resampled, not just the selection, so pixels at the selection's edge
    // blend with their real neighbours.
    std::vector<float> pixels = Resample(ToChannels(source), width, height, newWidth, newHeight);
    if (settings.rmlp != 0) SmoothFlatAreas(pixels, newWidth, newHeight, settings.threshold);
    if (settings.ntsc != 0) LimitToBroadcast(pixels);
    std::vector<uint32_t> colours = FromChannels(pixels);
    // The pixels left out keep the colour of the source pixel they stand on.
    const std::vector<uint8_t> selected = SelectedPixels(image, area, mask, newWidth, newHeight);
    auto sourceIndex = [&](int32_t x, int32_t y) {
        return static_cast<size_t>(SourceIndex(y, height, newHeight)) * width +
               SourceIndex(x, width, newWidth);
    };
    // Done before quantizing, so an adaptive palette is made from the restored colours as well.
    for (int32_t y = 0; y < newHeight; ++y)
        for (int32_t x = 0; x < newWidth; ++x)
            if (selected[static_cast<size_t>(y) * newWidth + x] == 0)
                colours[static_cast<size_t>(y) * newWidth + x] = source[sourceIndex(x, y)];
    Palette palette = settings.systemPalette != 0 ? Palette::kSystem : Palette::kAdaptive;
    // At an unchanged depth the source's palette is kept, even when the system palette was asked
    // for; the copying of raw values below depends on that.
    if (workingDepth == image.GetDepth()) palette = Palette::kSource;
    std::unique_ptr<TImage> result =
        QuantizedImage(image, newWidth, newHeight, workingDepth, colours, palette,
                       settings.dither != 0, settings.ntsc != 0);
    result->SetResolution(settings.targetResolution, settings.targetResolution);
    // At the source's depth and palette, the pixels left out are the source's own values.
    if (workingDepth == image.GetDepth()) {
        // Quantizing and dithering may have altered the pixels left out, so their stored values
        // are copied over. At another depth those values would not fit the result's pixels, and
        // the quantized colours stay.
        const std::vector<uint32_t> values = ReadValues(image, whole);
        for (int32_t y = 0; y < newHeight; ++y)
            for (int32_t x = 0; x < newWidth; ++x)
                if (selected[static_cast<size_t>(y) * newWidth + x] == 0)
                    WriteValueAt(*result, x, y, values[sourceIndex(x, y)]);
    }
    return result.release();
}

TImage* Reduce(TImage& image, bool systemPalette, bool dither, int16_t targetDepth, bool ntsc) {
    if (!IsDepth(targetDepth) || image.GetWidth() <= 0 || image.GetHeight() <= 0)
        RaiseFailure(kFailGeneral, 0);
    // The size stays and the palette is never the source's, so an image already at the target
    // depth still gets a new one.
    std::unique_ptr<TImage> result = QuantizedImage(
        image, image.GetWidth(), image.GetHeight(), targetDepth, ReadRGB(image, WholeImage(image)),
        systemPalette ? Palette::kSystem : Palette::kAdaptive, dither, ntsc);
    int32_t h = 0;
    int32_t v = 0;
    // The two resolutions are carried over separately, as they may differ; Enhance sets both from
    // its settings instead.
    image.GetResolution(&h, &v);
    result->SetResolution(h, v);
    return result.release();
}

}  // namespace

TImage* EnhanceImage(TImage& image, const ShortRect& bounds, TImage* mask,
                     const EnhanceSettings& settings, int16_t workingDepth) {
    return ReportingMemory([&] { return Enhance(image, bounds, mask, settings, workingDepth); });
}

TImage* ReduceColors(TImage& image, bool systemPalette, bool dither, int16_t targetDepth,
                     bool ntsc) {
    return ReportingMemory([&] { return Reduce(image, systemPalette, dither, targetDepth, ntsc); });
}
