/*
 * Moves pixels between TImage objects and plain vectors of 0x00RRGGBB colours or float channels,
 * and turns colours back into pixel values. Reading goes through the image cursor row by row, so
 * the vectors are indexed by y * width + x. A Quantizer is built from an image and then serves
 * WriteQuantized, which asks it for the pixel nearest to a colour and, when dithering, for the
 * colour that pixel really shows. The cursor belongs to the image, so two of these functions
 * cannot interleave on one image.
 */
#include "images/enhance/RgbRaster.h"

#include <algorithm>
#include <cmath>

#include "foundation/utilities/RGB16.h"
#include "images/Image.h"

namespace {

uint32_t Pack(const RGB16& colour) {
    return static_cast<uint32_t>(colour.red >> 8) << 16 |
           static_cast<uint32_t>(colour.green >> 8) << 8 | (colour.blue >> 8);
}

// Multiplying by 0x101 repeats the byte in both halves: 0x80 becomes 0x8080 and 0xFF becomes
// 0xFFFF. White thus stays full white, and Pack, which keeps the high byte, gets the same colour
// back.
RGB16 Unpack(uint32_t colour) {
    return {static_cast<uint16_t>(((colour >> 16) & 0xFF) * 0x101),
            static_cast<uint16_t>(((colour >> 8) & 0xFF) * 0x101),
            static_cast<uint16_t>((colour & 0xFF) * 0x101)};
}

// Channel 0 is red (shift 16), 1 is green (shift 8) and 2 is blue (shift 0). The result is signed
// so that callers can subtract two components.
int32_t Component(uint32_t colour, int c) {
    return static_cast<int32_t>((colour >> (16 - 8 * c)) & 0xFF);
}

}  // namespace

std::vector<uint32_t> ReadValues(TImage& image, const ShortRect& rect) {
    std::vector<uint32_t> values;
    values.reserve(static_cast<size_t>(rect.right - rect.left) *
                   static_cast<size_t>(rect.bottom - rect.top));
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        image.MoveCursorForRead(rect.left, y);
        for (int32_t x = rect.left; x < rect.right; ++x) {
            values.push_back(image.ReadPixelValue());
            // No step follows the last pixel of a row, so the cursor does not leave the rectangle;
            // the next row starts with its own move.
            if (x + 1 < rect.right) image.StepCursorRight(false);
        }
    }
    return values;
}

std::vector<uint32_t> ReadRGB(TImage& image, const ShortRect& rect) {
    std::vector<uint32_t> colours = ReadValues(image, rect);
    for (uint32_t& colour : colours) colour = Pack(image.PixelToRGB(colour));
    return colours;
}

void WriteValueAt(TImage& image, int32_t x, int32_t y, uint32_t value) {
    image.MoveCursor(x, y);
    image.WritePixelValue(value);
}

std::vector<uint8_t> ReadMask(TImage& mask, const ShortRect& rect) {
    // The mask is set up white: the pixels painted over that background are selected.
    uint8_t background = 0;
    mask.ReadBackground(&background);
    // The top bit of the background byte tells how white is stored. With a background of 0xFF
    // white is 1, so 0 bits count as selected; with 0x00 it is the 1 bits.
    const int32_t set = (background & 0x80) != 0 ? 0 : 1;
    std::vector<uint8_t> selected;
    selected.reserve(static_cast<size_t>(rect.right - rect.left) *
                     static_cast<size_t>(rect.bottom - rect.top));
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        mask.MoveCursorForRead(rect.left, y);
        for (int32_t x = rect.left; x < rect.right; ++x) {
            selected.push_back(mask.ReadBit() == set ? 1 : 0);
            if (x + 1 < rect.right) mask.StepCursorRight(false);
        }
    }
    return selected;
}

// Entry i lands at position i, so a position in this table is itself a pixel value. Quantizer
// depends on that, and takes an empty table to mean direct colour.
std::vector<uint32_t> ColourTable(TImage& image) {
    std::vector<uint32_t> table;
    if (image.GetColorTable() == nullptr || image.GetDepth() > 8) return table;
    for (int32_t i = 0; i < image.GetColorCount(); ++i) {
        RGB16 entry;
        image.GetColorEntryRGB(i, &entry);
        table.push_back(Pack(entry));
    }
    return table;
}

std::vector<float> ToChannels(const std::vector<uint32_t>& colours) {
    std::vector<float> channels;
    channels.reserve(colours.size() * 3);
    for (uint32_t colour : colours)
        for (int c = 0; c < 3; ++c) channels.push_back(static_cast<float>(Component(colour, c)));
    return channels;
}

std::vector<uint32_t> FromChannels(const std::vector<float>& channels) {
    std::vector<uint32_t> colours;
    colours.reserve(channels.size() / 3);
    // Three floats make one colour, red first; one or two left over at the end are ignored.
    // Results of a filter may overshoot, so -3.2 becomes 0 and 260.4 becomes 255.
    for (size_t i = 0; i + 2 < channels.size(); i += 3) {
        uint32_t colour = 0;
        for (int c = 0; c < 3; ++c)
            colour = colour << 8 |
                     static_cast<uint32_t>(std::clamp(std::lround(channels[i + c]), 0L, 255L));
        colours.push_back(colour);
    }
    return colours;
}

TImage* NewImageLike(TImage& image, int32_t width, int32_t height, int16_t depth) {
    auto* result = new TImage;
    result->Setup(image.GetCache(), width, height, RGB16{0xFFFF, 0xFFFF, 0xFFFF}, depth, 1);
    return result;
}

// The table is copied here, so a palette set on the image later goes unnoticed: build the
// quantizer after the palette is in place. The image is held by reference and must outlive it. The
// weights add up to 1000 or 999, which does not matter because distances are compared only within
// one set.
Quantizer::Quantizer(TImage& image, bool ntsc) : image_(image), table_(ColourTable(image)) {
    // Luminance weights in thousandths, or equal ones.
    const int32_t luminance[3] = {299, 587, 114};
    for (int c = 0; c < 3; ++c) weights_[c] = ntsc ? luminance[c] : 333;
}

// Tries each table entry and keeps the smallest weighted squared distance. An entry 10 off in
// green costs 587 * 100 = 58700 with NTSC, one 20 off in blue 114 * 400 = 45600, so the blue miss
// wins; with equal weights it is 33300 against 133200 and the green miss wins.
uint32_t Quantizer::PixelOf(uint32_t colour) const {
    if (table_.empty()) return image_.RGBToPixel(Unpack(colour));
    uint32_t best = 0;
    int64_t bestDistance = INT64_MAX;
    for (size_t i = 0; i < table_.size(); ++i) {
        int64_t distance = 0;
        for (int c = 0; c < 3; ++c) {
            const int64_t d = Component(colour, c) - Component(table_[i], c);
            distance += weights_[c] * d * d;
        }
        // The strict comparison lets the lowest index win among duplicate or equally distant
        // entries.
        if (distance < bestDistance) {
            best = static_cast<uint32_t>(i);
            bestDistance = distance;
        }
    }
    return best;
}

uint32_t Quantizer::ColourOf(uint32_t pixel) const {
    // A pixel value past the end of the table reads as black.
    if (!table_.empty()) return pixel < table_.size() ? table_[pixel] : 0;
    return Pack(image_.PixelToRGB(pixel));
}

// Expects width * height colours. The carry for column x sits at slot x + 1, so the first and last
// columns can spill into the margins without a test; those slots are never read.
void WriteQuantized(TImage& image, const std::vector<uint32_t>& colours, const Quantizer& quantizer,
                    bool dither) {
    const int32_t width = image.GetWidth();
    const int32_t height = image.GetHeight();
    // The errors carried into this row and the next, a pixel of margin on each side.
    std::vector<float> current(static_cast<size_t>(width + 2) * 3, 0.0f);
    std::vector<float> next(current.size(), 0.0f);
    for (int32_t y = 0; y < height; ++y) {
        image.MoveCursor(0, y);
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t colour = colours[static_cast<size_t>(y) * width + x];
            float wanted[3];
            uint32_t adjusted = 0;
            for (int c = 0; c < 3; ++c) {
                wanted[c] = static_cast<float>(Component(colour, c)) +
                            (dither ? current[static_cast<size_t>(x + 1) * 3 + c] : 0.0f);
                adjusted = adjusted << 8 |
                           static_cast<uint32_t>(std::clamp(std::lround(wanted[c]), 0L, 255L));
            }
            // With a black and white palette, grey 100 becomes black and leaves an error of 100.
            // The right neighbour gets 43.75, so another grey 100 there is wanted as 143.75 and
            // turns white, leaving -111.25.
            const uint32_t pixel = quantizer.PixelOf(adjusted);
            image.WritePixelValue(pixel);
            if (x + 1 < width) image.StepCursorRight(true);
            if (!dither) continue;
            const uint32_t shown = quantizer.ColourOf(pixel);
            for (int c = 0; c < 3; ++c) {
                // The error is taken from the unclamped wanted value, so what clamping cut off is
                // still passed on.
                const float error = wanted[c] - static_cast<float>(Component(shown, c));
                current[static_cast<size_t>(x + 2) * 3 + c] += error * 7 / 16;
                next[static_cast<size_t>(x) * 3 + c] += error * 3 / 16;
                next[static_cast<size_t>(x + 1) * 3 + c] += error * 5 / 16;
                next[static_cast<size_t>(x + 2) * 3 + c] += error * 1 / 16;
            }
        }
        // The row below becomes the current one, and the buffer just used must be zeroed or its
        // old errors would be counted again.
        std::swap(current, next);
        std::fill(next.begin(), next.end(), 0.0f);
    }
}
