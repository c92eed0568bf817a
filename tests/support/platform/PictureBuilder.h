#pragma once
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace {

// Builds version 2 pictures byte by byte, big-endian, for the reader's tests.
class PictureBuilder {
public:
    struct Rect {
        int16_t top, left, bottom, right;
    };

    PictureBuilder& Byte(uint8_t value) {
        bytes.push_back(value);
        return *this;
    }
    PictureBuilder& Word(uint16_t value) { return Byte(uint8_t(value >> 8)).Byte(uint8_t(value)); }
    PictureBuilder& Long(uint32_t value) {
        return Word(uint16_t(value >> 16)).Word(uint16_t(value));
    }
    PictureBuilder& Bytes(std::initializer_list<uint8_t> values) {
        bytes.insert(bytes.end(), values);
        return *this;
    }
    PictureBuilder& Bytes(const std::vector<uint8_t>& values) {
        bytes.insert(bytes.end(), values.begin(), values.end());
        return *this;
    }
    PictureBuilder& Zeros(int count) { return Bytes(std::vector<uint8_t>(size_t(count), 0)); }
    PictureBuilder& RectOf(Rect r) {
        return Word(uint16_t(r.top))
            .Word(uint16_t(r.left))
            .Word(uint16_t(r.bottom))
            .Word(uint16_t(r.right));
    }
    // Opcodes start at even offsets.
    PictureBuilder& Opcode(uint16_t opcode) {
        if (bytes.size() % 2 != 0) Byte(0);
        return Word(opcode);
    }
    PictureBuilder& Header(Rect frame) {
        return Word(0).RectOf(frame).Word(0x0011).Word(0x02FF).Word(0x0C00).Zeros(24);
    }
    PictureBuilder& End() { return Opcode(0x00FF); }

    // The header of a pixel map, without its row-bytes word.
    PictureBuilder& PixMap(Rect bounds, int16_t pixelType, int16_t pixelSize, int16_t cmpCount,
                           int16_t cmpSize, int16_t packType = 0) {
        RectOf(bounds).Word(0).Word(uint16_t(packType)).Long(0).Long(0x480000).Long(0x480000);
        return Word(uint16_t(pixelType))
            .Word(uint16_t(pixelSize))
            .Word(uint16_t(cmpCount))
            .Word(uint16_t(cmpSize))
            .Long(0)
            .Long(0)
            .Long(0);
    }
    // A colour table whose entries give value i the colour (i, 2i, 3i) in the high bytes.
    PictureBuilder& ColorTable(int entries, uint16_t flags = 0) {
        Long(0).Word(flags).Word(uint16_t(entries - 1));
        for (int i = 0; i < entries; ++i)
            Word(uint16_t(i))
                .Word(uint16_t(i << 8))
                .Word(uint16_t(2 * i << 8))
                .Word(uint16_t(3 * i << 8));
        return *this;
    }
    // Source, destination and transfer mode.
    PictureBuilder& Placement(Rect bounds) { return RectOf(bounds).RectOf(bounds).Word(0); }

    // A packed 8-bit pixel map with a colour table of `entries`; `rows` are already packed.
    PictureBuilder& Indexed(Rect bounds, uint16_t rowBytes, const std::vector<uint8_t>& rows,
                            int entries = 2) {
        Opcode(0x0098).Word(rowBytes).PixMap(bounds, 0, 8, 1, 8).ColorTable(entries);
        return Placement(bounds).Bytes(rows);
    }
    // A direct 32-bit pixel map of cmpCount planes per row; `rows` are already packed.
    PictureBuilder& Direct(Rect bounds, uint16_t rowBytes, int16_t cmpCount,
                           const std::vector<uint8_t>& rows) {
        Opcode(0x009A).Long(0xFF).Word(rowBytes).PixMap(bounds, 16, 32, cmpCount, 8, 4);
        return Placement(bounds).Bytes(rows);
    }

    std::vector<uint8_t> bytes;
};

// Packs one row as literal runs only, with its byte count (a word when wide).
inline std::vector<uint8_t> LiteralRow(const std::vector<uint8_t>& row, bool wordCount) {
    std::vector<uint8_t> packed;
    for (size_t start = 0; start < row.size(); start += 128) {
        const size_t n = std::min<size_t>(128, row.size() - start);
        packed.push_back(uint8_t(n - 1));
        packed.insert(packed.end(), row.begin() + long(start), row.begin() + long(start + n));
    }
    std::vector<uint8_t> out;
    if (wordCount) out.push_back(uint8_t(packed.size() >> 8));
    out.push_back(uint8_t(packed.size()));
    out.insert(out.end(), packed.begin(), packed.end());
    return out;
}

}  // namespace
