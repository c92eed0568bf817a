/*
 * Checks frame formats, builds their headers, and packs and unpacks frame rows. ReadFrameLayout
 * must succeed first: the format builders copy colours by the sizes it worked out, without
 * checking them again. Packed rows begin with their unit size but do not hold their full length,
 * so decoding needs the size from the layout. The functions keep no state between calls; a small
 * block carries the chosen unit instead.
 */
#include "winsys/video/FrameCodec.h"

#include <algorithm>
#include <cstring>

#include "winsys/gdi/DibFormat.h"

namespace {

// Control bytes 0 to 127 announce 1 to 128 literal units, and 128 to 255 announce runs of 2 to
// 129. Changing either limit changes the packed form.
constexpr size_t kMaxLiteral = 128;
constexpr size_t kMaxRun = 129;
// Rows larger than this are refused before anything is allocated for them.
constexpr size_t kMaxImageBytes = size_t{1} << 28;

bool SameUnit(const uint8_t* a, const uint8_t* b, int unit) {
    return std::memcmp(a, b, size_t(unit)) == 0;
}

// Equal units from `at` on, at most kMaxRun.
size_t RunAt(const uint8_t* bits, size_t units, size_t at, int unit) {
    // The unit at `at` counts itself, so the result is at least 1; callers keep `at` below
    // `units`.
    size_t run = 1;
    while (at + run < units && run < kMaxRun &&
           SameUnit(bits + at * size_t(unit), bits + (at + run) * size_t(unit), unit))
        ++run;
    return run;
}

DWORD Get32(const uint8_t* p) {
    return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16) | (DWORD(p[3]) << 24);
}

}  // namespace

bool ReadFrameLayout(const void* format, size_t size, FrameLayout& layout) {
    if (format == nullptr || size < sizeof(BITMAPINFOHEADER)) return false;
    std::memcpy(&layout.header, format, sizeof layout.header);
    const BITMAPINFOHEADER& header = layout.header;
    // The header may be longer than the basic one, but must not reach past the bytes given.
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biSize > size) return false;
    if (header.biCompression != BI_RGB && header.biCompression != kHandlerRunLength) return false;
    // The bitmap reader sees a copy marked as plain, because packed frames unpack to the same
    // rows. Bitmaps stored top-down are refused.
    BITMAPINFOHEADER plain = header;
    plain.biCompression = BI_RGB;
    DibLayout dib;
    if (!ReadDibLayout(&plain, DIB_RGB_COLORS, &dib) || dib.topDown) return false;
    layout.colorBytes = dib.colorCount * 4;
    layout.imageBytes = size_t(dib.rowBytes) * size_t(dib.height);
    // The colour table must lie within the given bytes too, since UncompressedFrameStart copies it
    // from there.
    return layout.imageBytes <= kMaxImageBytes && header.biSize + layout.colorBytes <= size;
}

// The result has a basic 40-byte header, even if the source's was longer, so the colours are read
// from behind the original biSize. The colour count is written out: 1024 colour bytes give 256.
std::vector<uint8_t> UncompressedFrameStart(const void* format, const FrameLayout& layout) {
    BITMAPINFOHEADER header = layout.header;
    header.biSize = sizeof header;
    header.biCompression = BI_RGB;
    header.biSizeImage = DWORD(layout.imageBytes);
    header.biClrUsed = DWORD(layout.colorBytes / 4);
    std::vector<uint8_t> start(sizeof header + layout.colorBytes);
    std::memcpy(start.data(), &header, sizeof header);
    std::memcpy(start.data() + sizeof header,
                static_cast<const uint8_t*>(format) + layout.header.biSize, layout.colorBytes);
    return start;
}

std::vector<uint8_t> CompressedFormat(const void* format, const FrameLayout& layout,
                                      DWORD compressedSize) {
    std::vector<uint8_t> result = UncompressedFrameStart(format, layout);
    BITMAPINFOHEADER header;
    std::memcpy(&header, result.data(), sizeof header);
    header.biCompression = kHandlerRunLength;
    header.biSizeImage = compressedSize;
    std::memcpy(result.data(), &header, sizeof header);
    return result;
}

// An explicit unit of 1 to 4 wins. Otherwise it is the bytes per pixel: 24 bits give 3, and 4 bits
// give 0, which is raised to 1.
int RunLengthUnit(int unit, int bitCount) {
    if (unit >= 1 && unit <= 4) return unit;
    return std::clamp(bitCount / 8, 1, 4);
}

// With unit 1, AA AA AA BB CC becomes 01, 81 AA, 01 BB CC: the unit, a run of three (126 + 3 =
// 0x81), then two literals (2 - 1 = 1).
std::vector<uint8_t> RunLengthEncode(const uint8_t* bits, size_t size, int unit) {
    const size_t units = size / size_t(unit);
    std::vector<uint8_t> out{uint8_t(unit)};
    size_t at = 0;
    while (at < units) {
        const size_t run = RunAt(bits, units, at, unit);
        if (run >= 2) {
            out.push_back(uint8_t(126 + run));
            out.insert(out.end(), bits + at * size_t(unit), bits + (at + 1) * size_t(unit));
            at += run;
            continue;
        }
        // The literal stretch ends just before the next run, even one of two units, so that the
        // run gets its own control byte.
        size_t literal = 1;
        while (at + literal < units && literal < kMaxLiteral &&
               RunAt(bits, units, at + literal, unit) < 2)
            ++literal;
        out.push_back(uint8_t(literal - 1));
        out.insert(out.end(), bits + at * size_t(unit), bits + (at + literal) * size_t(unit));
        at += literal;
    }
    // Bytes that do not fill a unit follow unpacked: 10 bytes in units of 3 leave 1.
    out.insert(out.end(), bits + units * size_t(unit), bits + size);
    return out;
}

// Succeeds only when the data fills `size` bytes exactly and nothing is left over. After a failure
// `out` may already be partly written.
bool RunLengthDecode(const uint8_t* data, size_t dataSize, uint8_t* out, size_t size) {
    if (dataSize < 1 || data[0] < 1 || data[0] > 4) return false;
    const size_t unit = data[0];
    const size_t body = size - size % unit;
    size_t in = 1;
    size_t done = 0;
    while (done < body) {
        if (in >= dataSize) return false;
        const uint8_t control = data[in++];
        const bool run = control >= 128;
        const size_t count = run ? size_t(control) - 126 : size_t(control) + 1;
        const size_t taken = run ? unit : count * unit;
        // Both ends are checked before copying. `in` never passes dataSize and `done` never passes
        // body, so neither subtraction can wrap.
        if (dataSize - in < taken || body - done < count * unit) return false;
        for (size_t i = 0; run && i < count; ++i) std::memcpy(out + done + i * unit, data + in, unit);
        if (!run) std::memcpy(out + done, data + in, taken);
        in += taken;
        done += count * unit;
    }
    if (dataSize - in != size - body) return false;
    std::memcpy(out + body, data + in, size - body);
    return true;
}

// The handler code comes first and the unit after it, both lowest byte first, as
// ReadRunLengthState expects.
void StoreRunLengthState(int unit, BYTE out[kRunLengthStateSize]) {
    for (int i = 0; i < 4; ++i) {
        out[i] = BYTE(kHandlerRunLength >> (8 * i));
        out[4 + i] = BYTE(DWORD(unit) >> (8 * i));
    }
}

// The unit is assigned only after every check has passed, so a refused block leaves the caller's
// value alone. A stored 0 is valid and leaves the choice to RunLengthUnit.
bool ReadRunLengthState(const void* block, size_t size, int& unit) {
    if (block == nullptr || size != kRunLengthStateSize) return false;
    const auto* bytes = static_cast<const uint8_t*>(block);
    const DWORD value = Get32(bytes + 4);
    if (Get32(bytes) != kHandlerRunLength || value > 4) return false;
    unit = int(value);
    return true;
}
