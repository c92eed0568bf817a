/*
 * Builds BMP files byte by byte, so that a test can give header fields that disagree with the
 * palette or pixels behind them. MakeBmpFile works out the offsets from the spec, sizes a zeroed
 * buffer once and writes the fields into it with PutLittle; GetLittle reads such fields back.
 * Nothing in the spec is checked for consistency.
 */
#pragma once
#include <cstdint>
#include <vector>

namespace test_support {

// A BMP file put together from its fields, for files no writer makes: damaged ones and
// the rarer variants.
struct BmpFileSpec {
    struct Rgb {
        uint8_t r, g, b;
    };
    uint32_t header = 40;  // 12, 40, 56, 108 or 124 bytes
    int32_t width = 3;
    int32_t height = 2;  // negative for rows stored top-down
    uint16_t bits = 24;
    uint32_t compression = 0;
    std::vector<uint32_t> masks = {};  // behind a 40-byte header, inside the longer ones
    std::vector<Rgb> palette = {};
    uint32_t declaredColours = 0;      // the header's count of colours
    std::vector<uint8_t> pixels = {};  // as stored
};

inline void PutLittle(std::vector<uint8_t>& bytes, size_t at, uint32_t value, int width) {
    for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

inline uint32_t GetLittle(const std::vector<uint8_t>& bytes, size_t at, int width) {
    uint32_t value = 0;
    // Starts at the highest byte, so the stored bytes 34 12 give 0x12 and then 0x1234.
    for (int i = width - 1; i >= 0; --i) value = value << 8 | bytes[at + i];
    return value;
}

inline std::vector<uint8_t> MakeBmpFile(const BmpFileSpec& spec) {
    const bool core = spec.header == 12;
    // Masks take room of their own behind a 40-byte header: two of them move the palette from
    // offset 54 to 62. Longer headers already contain the space.
    const size_t masksBehind = spec.header == 40 ? 4 * spec.masks.size() : 0;
    const size_t entry = core ? 3 : 4;
    const size_t tableAt = 14 + spec.header + masksBehind;
    const size_t pixelsAt = tableAt + entry * spec.palette.size();
    // The buffer starts as zeros, so fields not written below, and the fourth byte of a four-byte
    // palette entry, stay 0.
    std::vector<uint8_t> file(pixelsAt + spec.pixels.size());
    file[0] = 'B';
    file[1] = 'M';
    PutLittle(file, 2, static_cast<uint32_t>(file.size()), 4);
    PutLittle(file, 10, static_cast<uint32_t>(pixelsAt), 4);
    PutLittle(file, 14, spec.header, 4);
    if (core) {
        PutLittle(file, 18, static_cast<uint32_t>(spec.width), 2);
        PutLittle(file, 20, static_cast<uint32_t>(spec.height), 2);
        PutLittle(file, 22, 1, 2);
        PutLittle(file, 24, spec.bits, 2);
    } else {
        PutLittle(file, 18, static_cast<uint32_t>(spec.width), 4);
        PutLittle(file, 22, static_cast<uint32_t>(spec.height), 4);
        PutLittle(file, 26, 1, 2);
        PutLittle(file, 28, spec.bits, 2);
        PutLittle(file, 30, spec.compression, 4);
        PutLittle(file, 34, static_cast<uint32_t>(spec.pixels.size()), 4);
        PutLittle(file, 46, spec.declaredColours, 4);
        // Offset 54 is 14 + 40: just behind a 40-byte header, or inside a longer one.
        for (size_t i = 0; i < spec.masks.size(); ++i)
            PutLittle(file, 54 + 4 * i, spec.masks[i], 4);
    }
    for (size_t i = 0; i < spec.palette.size(); ++i) {
        file[tableAt + entry * i] = spec.palette[i].b;
        file[tableAt + entry * i + 1] = spec.palette[i].g;
        file[tableAt + entry * i + 2] = spec.palette[i].r;
    }
    std::copy(spec.pixels.begin(), spec.pixels.end(), file.begin() + pixelsAt);
    return file;
}

}  // namespace test_support
