/*
 * Gives the video tests a folder of their own for movie files and builds the formats, rows and
 * stream records they feed to the AVI calls. A test names a file once and reaches it by two paths,
 * Posix for direct reading and writing and Win for the API. FrameFormat and FrameRows both size
 * their data through RowBytes, so header and pixels agree when given the same width, height and
 * depth.
 */
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/winsys/WinsysFixture.h"
#include "winsys/api/WinVideo.h"

// Each test gets a fresh folder under /tmp for its movies.
class VideoTest : public WinsysTest {
protected:
    void SetUp() override {
        WinsysTest::SetUp();
        // mkdtemp writes the unique name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/videoXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        std::system(("rm -rf " + folder_).c_str());
        WinsysTest::TearDown();
    }

    std::string Posix(const std::string& name) const { return folder_ + "/" + name; }
    // Turns /tmp/videoAb12Cd/a.avi into C:\tmp\videoAb12Cd\a.avi.
    std::string Win(const std::string& name) const {
        std::string path = "C:" + Posix(name);
        std::replace(path.begin(), path.end(), '/', '\\');
        return path;
    }
    // A file that cannot be opened gives an empty string, the same as an empty file.
    std::string Load(const std::string& name) const {
        std::ostringstream bytes;
        bytes << std::ifstream(Posix(name), std::ios::binary).rdbuf();
        return bytes.str();
    }
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // a following read.
    void Store(const std::string& name, const std::string& bytes) const {
        std::ofstream(Posix(name), std::ios::binary) << bytes;
    }

    std::string folder_;
};

// Rows are padded to whole 32-bit units: 2 pixels of 24 bits are 48 bits, (48 + 31) / 32 = 2
// units, 8 bytes.
inline size_t RowBytes(int width, int bits) {
    return size_t((width * bits + 31) / 32 * 4);
}

// A bottom-up bitmap header with `colors` grey table entries.
inline std::vector<uint8_t> FrameFormat(int width, int height, int bits, int colors = 0) {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = WORD(bits);
    header.biCompression = BI_RGB;
    header.biSizeImage = DWORD(RowBytes(width, bits) * size_t(height));
    header.biClrUsed = DWORD(colors);
    std::vector<uint8_t> format(sizeof header + size_t(colors) * 4);
    std::memcpy(format.data(), &header, sizeof header);
    // Entry 3 becomes 120, 121, 122 with its fourth byte left at 0. From entry 7 on, i * 40 passes
    // 255 and wraps.
    for (int i = 0; i < colors; ++i)
        for (int c = 0; c < 3; ++c)
            format[sizeof header + size_t(i) * 4 + size_t(c)] = uint8_t(i * 40 + c);
    return format;
}

// Rows with runs and noise, different for each seed; below 8 bits the values stay
// within the colour table.
inline std::vector<uint8_t> FrameRows(int width, int height, int bits, int seed) {
    std::vector<uint8_t> rows(RowBytes(width, bits) * size_t(height));
    uint32_t state = uint32_t(seed) * 2654435761u + 1;
    for (size_t i = 0; i < rows.size(); ++i) {
        state = state * 1103515245u + 12345u;
        const bool run = (i / 16) % 2 == 0;
        // Blocks of 16 bytes alternate: 0 to 15 repeat the seed, 16 to 31 are noise. The generator
        // uses fixed constants, so the same arguments give the same rows.
        rows[i] = run ? uint8_t(seed) : uint8_t(state >> 16);
        // At 8 bits a byte is a table index; the result is 0 to 3, so the format needs at least 4
        // colours.
        if (bits == 8) rows[i] %= 4;
    }
    return rows;
}

inline AVISTREAMINFOA VideoInfo(DWORD rate, DWORD scale, int width, int height) {
    AVISTREAMINFOA info{};
    info.fccType = streamtypeVIDEO;
    info.dwRate = rate;
    info.dwScale = scale;
    info.rcFrame = {0, 0, width, height};
    return info;
}

inline AVISTREAMINFOA AudioInfo(DWORD sampleSize, DWORD samplesPerSecond) {
    AVISTREAMINFOA info{};
    info.fccType = streamtypeAUDIO;
    info.dwRate = samplesPerSecond;
    info.dwScale = 1;
    info.dwSampleSize = sampleSize;
    return info;
}

// A PCM wave format record of 16 bytes: 16-bit stereo.
inline std::vector<uint8_t> WaveFormat(DWORD samplesPerSecond) {
    std::vector<uint8_t> format(16);
    // Each packed word holds two 16-bit fields, low half first in little-endian memory: tag 1 and
    // 2 channels, then 4 bytes per sample frame and 16 bits. At 44100 samples the byte rate is
    // 176400.
    const uint32_t fields[] = {1 | (2u << 16), samplesPerSecond, samplesPerSecond * 4,
                               4 | (16u << 16)};
    std::memcpy(format.data(), fields, sizeof fields);
    return format;
}

inline std::vector<uint8_t> Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    return {p, p + size};
}
