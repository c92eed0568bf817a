/*
 * Serialises an image as a big-endian version 2 picture: a header, one opcode with its pixel map,
 * the rows and an end opcode. ByteWriter and the row code append to the same vector, so the order
 * of the calls is the layout of the picture. Indexed images go out with their palette and one byte
 * a pixel, direct ones as separate colour planes, and rows wide enough to pack pass through
 * PackBitsAppend. The size word at the front is filled in last, when the length is known.
 */
#include "tools/png2pict/PictWriter.h"

#include <algorithm>

namespace {

constexpr int32_t kMostRun = 128;

class ByteWriter {
public:
    explicit ByteWriter(std::vector<uint8_t>& out) : out_(out) {}
    void Byte(uint32_t value) { out_.push_back(static_cast<uint8_t>(value)); }
    void Word(uint32_t value) {
        Byte(value >> 8);
        Byte(value);
    }
    void Long(uint32_t value) {
        Word(value >> 16);
        Word(value);
    }
    void Rect(int32_t height, int32_t width) {
        Word(0);
        Word(0);
        Word(static_cast<uint32_t>(height));
        Word(static_cast<uint32_t>(width));
    }
    void Zeros(int32_t count) { out_.insert(out_.end(), static_cast<size_t>(count), 0); }
    void Align() {
        if (out_.size() % 2 != 0) Byte(0);
    }

private:
    std::vector<uint8_t>& out_;
};

void WriteHeader(ByteWriter& out, const PictImage& image) {
    out.Word(0);  // size: patched once known
    out.Rect(image.height, image.width);
    out.Word(0x0011);
    out.Word(0x02FF);
    out.Word(0x0C00);
    out.Word(0xFFFE);  // extended header version
    out.Word(0);
    out.Long(0x00480000);  // 72 dpi each way
    out.Long(0x00480000);
    out.Rect(image.height, image.width);
    out.Long(0);
    out.Word(0x0001);  // clip region: the frame
    out.Word(10);
    out.Rect(image.height, image.width);
}

void WritePixMapHeader(ByteWriter& out, const PictImage& image, int32_t rowBytes) {
    // The high bit marks a pixel map, so the row bytes themselves must stay below 0x8000; the
    // widest direct row, 8191 * 4 = 32764, does.
    out.Word(static_cast<uint32_t>(rowBytes) | 0x8000);
    out.Rect(image.height, image.width);
    out.Word(0);                      // version
    out.Word(image.indexed ? 0 : 4);  // pack type
    out.Long(0);                      // pack size
    out.Long(0x00480000);
    out.Long(0x00480000);
    out.Word(image.indexed ? 0 : 16);  // pixel type
    out.Word(image.indexed ? 8 : 32);  // pixel size
    out.Word(image.indexed ? 1 : 3);   // components
    out.Word(8);                       // component size
    out.Long(0);                       // plane bytes
    out.Long(0);                       // colour table handle
    out.Long(0);
}

void WriteColorTable(ByteWriter& out, const std::vector<PictColor>& palette) {
    out.Long(0);
    out.Word(0);
    // The table stores its entry count less one, so the palette must have at least one entry.
    out.Word(static_cast<uint32_t>(palette.size() - 1));
    for (size_t i = 0; i < palette.size(); ++i) {
        out.Word(static_cast<uint32_t>(i));
        // Multiplying by 0x101 repeats the byte in both halves of the 16-bit component: 0x80
        // becomes 0x8080 and 0xFF the full 0xFFFF.
        out.Word(palette[i].red * 0x101u);
        out.Word(palette[i].green * 0x101u);
        out.Word(palette[i].blue * 0x101u);
    }
}

// The row's data as the reader expects it: indexed bytes padded to the row bytes, or the
// red, green and blue planes (the unpacked form of a one-pixel direct row: pad, red,
// green, blue).
std::vector<uint8_t> RowData(const PictImage& image, int32_t y, int32_t rowBytes) {
    const int32_t width = image.width;
    std::vector<uint8_t> row;
    if (image.indexed) {
        const uint8_t* start = image.pixels.data() + static_cast<size_t>(y) * width;
        row.assign(start, start + width);
        row.resize(static_cast<size_t>(rowBytes), 0);
        return row;
    }
    const uint8_t* start = image.pixels.data() + static_cast<size_t>(y) * width * 3;
    if (rowBytes < 8) return {0, start[0], start[1], start[2]};
    // Two pixels stored as R G B R G B become R R G G B B, each plane one width long.
    row.resize(static_cast<size_t>(width) * 3);
    for (int32_t x = 0; x < width; ++x)
        for (int32_t c = 0; c < 3; ++c) row[c * width + x] = start[x * 3 + c];
    return row;
}

void WriteRows(ByteWriter& out, std::vector<uint8_t>& bytes, const PictImage& image,
               int32_t rowBytes) {
    std::vector<uint8_t> packed;
    for (int32_t y = 0; y < image.height; ++y) {
        const std::vector<uint8_t> row = RowData(image, y, rowBytes);
        // Rows of fewer than eight row bytes are stored unpacked and without a length: indexed
        // widths up to 6 and the direct width of 1.
        if (rowBytes < 8) {
            bytes.insert(bytes.end(), row.begin(), row.end());
            continue;
        }
        packed.clear();
        PackBitsAppend(row.data(), static_cast<int32_t>(row.size()), packed);
        // The row bytes, not the packed size, choose between a one-byte and a two-byte length,
        // since a reader must know which to expect. A direct row of 63 pixels has 252 row bytes
        // and takes a word, though its planes hold only 189 bytes.
        if (rowBytes > 250) {
            out.Word(static_cast<uint32_t>(packed.size()));
        } else {
            out.Byte(static_cast<uint32_t>(packed.size()));
        }
        // The writer appends to this same vector, so the packed bytes land right behind their
        // length.
        bytes.insert(bytes.end(), packed.begin(), packed.end());
    }
}

}  // namespace

void PackBitsAppend(const uint8_t* row, int32_t count, std::vector<uint8_t>& out) {
    int32_t i = 0;
    while (i < count) {
        int32_t run = 1;
        while (i + run < count && run < kMostRun && row[i + run] == row[i]) ++run;
        if (run >= 3) {
            // A run of 3 gives the flag 254 and one of 128 gives 129, which keeps repeat flags
            // apart from the literal flags 0 to 127.
            out.push_back(static_cast<uint8_t>(257 - run));
            out.push_back(row[i]);
            i += run;
            continue;
        }
        // A literal run ends where a repeat of three begins.
        int32_t end = i;
        while (end < count && end - i < kMostRun) {
            // This cannot stop at end == i, because the run counted above was shorter than three;
            // each literal therefore holds at least one byte and the outer loop advances.
            if (end + 2 < count && row[end] == row[end + 1] && row[end] == row[end + 2]) break;
            ++end;
        }
        out.push_back(static_cast<uint8_t>(end - i - 1));
        out.insert(out.end(), row + i, row + end);
        i = end;
    }
}

std::vector<uint8_t> WritePict(const PictImage& image) {
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    WriteHeader(out, image);
    // Row bytes are even; direct rows hold four bytes a pixel.
    const int32_t rowBytes = image.indexed ? (image.width + 1) & ~1 : image.width * 4;
    out.Word(image.indexed ? 0x0098 : 0x009A);
    if (!image.indexed) out.Long(0x000000FF);  // base address
    WritePixMapHeader(out, image, rowBytes);
    if (image.indexed) WriteColorTable(out, image.palette);
    out.Rect(image.height, image.width);  // source
    out.Rect(image.height, image.width);  // destination
    out.Word(0);                          // copy
    WriteRows(out, bytes, image, rowBytes);
    // The packed rows may add up to an odd length, and the next opcode must start at an even
    // offset.
    out.Align();
    out.Word(0x00FF);
    // The word keeps the low 16 bits of the size: a picture of 0x12345 bytes stores 0x2345.
    bytes[0] = static_cast<uint8_t>(bytes.size() >> 8);
    bytes[1] = static_cast<uint8_t>(bytes.size());
    return bytes;
}
