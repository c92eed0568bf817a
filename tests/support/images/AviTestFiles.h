/*
 * Builds AVI files whose pixels can be computed again, so that a reader's output can be checked
 * without stored images. One AviVideo describes a stream, and its row size, format block and frame
 * bytes are all derived from it, so they agree. AviPixel gives the value a reader should see;
 * AviFrameBits packs it into the stored bytes. AviFileWriter adds streams one by one and finishes
 * the file in its destructor, so a test must let it go before reading the file.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "winsys/api/WinVideo.h"

namespace test_support {

// Small AVI files written through the system's own video library, for the readers'
// tests. Frames are patterns that tell pixel, row and frame apart.
struct AviVideo {
    int32_t width = 4;
    int32_t height = 3;
    // 8, 16 or 24; the pixel code treats whatever is not 8 or 24 as 16.
    int16_t bits = 24;
    DWORD rate = 15;
    DWORD scale = 1;
    int32_t frames = 3;
    DWORD start = 0;
};

// Row bytes of a bottom-up frame: whole 32-bit words.
inline int32_t AviRowBytes(const AviVideo& video) {
    // Rounds the bits up to whole words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // words, 16 bytes.
    return (video.bits * video.width + 31) / 32 * 4;
}

// The pixel (x, y) of frame f (from 0, y from the top) as the image holds it: 0x00RRGGBB
// at 24 bits, the 5-5-5 expansion at 16, the colour index at 8.
inline uint32_t AviPixel(const AviVideo& video, int32_t x, int32_t y, int32_t f) {
    // Five bits per channel, so that 16-bit frames hold them without loss. Pixel (1, 2) of frame 1
    // has r = 20, g = 11, b = 10.
    const uint32_t r = uint32_t(17 * x + 3 * f) & 0x1F;
    const uint32_t g = uint32_t(5 * y + f) & 0x1F;
    const uint32_t b = uint32_t(x + y + 7 * f) & 0x1F;
    if (video.bits == 8) return (r + 8 * g + f) & 0xFF;
    // The shifts leave the low three bits of each byte clear, so odd frames can set the lowest:
    // the pixel above gives 0xA15951.
    if (video.bits == 24) return (r << 19) | (g << 11) | (b << 3) | 0x010101 * (f & 1);
    // Repeats the top bits at the bottom so that 31 becomes 255; 20 becomes 165.
    auto widen = [](uint32_t c) { return (c << 3) | (c >> 2); };
    return widen(r) << 16 | widen(g) << 8 | widen(b);
}

// The colour table of 8-bit frames: entry i is 0x00RRGGBB = i, 255 - i, i / 2.
inline uint32_t AviColor(int32_t index) {
    return uint32_t(index) << 16 | uint32_t(255 - index) << 8 | uint32_t(index / 2);
}

inline std::vector<uint8_t> AviFrameBits(const AviVideo& video, int32_t f) {
    const int32_t rowBytes = AviRowBytes(video);
    std::vector<uint8_t> bits(size_t(rowBytes) * video.height);
    for (int32_t y = 0; y < video.height; ++y) {
        // Row 0 is the top of the picture and goes last in the buffer; the padding at the end of a
        // row stays zero.
        uint8_t* row = bits.data() + size_t(rowBytes) * (video.height - 1 - y);
        for (int32_t x = 0; x < video.width; ++x) {
            const uint32_t value = AviPixel(video, x, y, f);
            if (video.bits == 8) {
                row[x] = uint8_t(value);
            } else if (video.bits == 24) {
                row[3 * x] = uint8_t(value);
                row[3 * x + 1] = uint8_t(value >> 8);
                row[3 * x + 2] = uint8_t(value >> 16);
            } else {
                // The top five bits of each widened byte are the original channel, so 165 >> 3
                // gives 20 again.
                const uint32_t r = (value >> 19) & 0x1F, g = (value >> 11) & 0x1F, b = (value >> 3) & 0x1F;
                const uint32_t packed = r << 10 | g << 5 | b;
                row[2 * x] = uint8_t(packed);
                row[2 * x + 1] = uint8_t(packed >> 8);
            }
        }
    }
    return bits;
}

inline std::vector<uint8_t> AviFormat(const AviVideo& video) {
    const int32_t colors = video.bits == 8 ? 256 : 0;
    std::vector<uint8_t> format(sizeof(BITMAPINFOHEADER) + 4 * size_t(colors));
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(header);
    header.biWidth = video.width;
    // A positive height means bottom-up rows, the order AviFrameBits writes.
    header.biHeight = video.height;
    header.biPlanes = 1;
    header.biBitCount = WORD(video.bits);
    header.biSizeImage = DWORD(AviRowBytes(video) * video.height);
    header.biClrUsed = DWORD(colors);
    std::memcpy(format.data(), &header, sizeof(header));
    for (int32_t i = 0; i < colors; ++i) {
        const uint32_t color = AviColor(i);
        uint8_t* quad = format.data() + sizeof(header) + 4 * size_t(i);
        // Table entries are stored blue, green, red; the fourth byte stays zero.
        quad[0] = uint8_t(color);
        quad[1] = uint8_t(color >> 8);
        quad[2] = uint8_t(color >> 16);
    }
    return format;
}

// An AVI file being written; finished when it goes.
class AviFileWriter {
public:
    explicit AviFileWriter(const std::string& path) {
        EXPECT_EQ(AVIFileOpenA(&file_, path.c_str(), OF_CREATE | OF_WRITE, nullptr), AVIERR_OK);
    }
    ~AviFileWriter() {
        // The streams belong to the file, so they are released before it.
        for (PAVISTREAM stream : streams_) AVIStreamRelease(stream);
        AVIFileRelease(file_);
    }
    AviFileWriter(const AviFileWriter&) = delete;
    AviFileWriter& operator=(const AviFileWriter&) = delete;

    void AddVideo(const AviVideo& video) {
        AVISTREAMINFOA info{};
        info.fccType = streamtypeVIDEO;
        // Rate over scale is frames per second: 15 / 1 by default.
        info.dwScale = video.scale;
        info.dwRate = video.rate;
        info.dwStart = video.start;
        info.rcFrame = RECT{0, 0, video.width, video.height};
        PAVISTREAM stream = Create(info);
        std::vector<uint8_t> format = AviFormat(video);
        EXPECT_EQ(AVIStreamSetFormat(stream, 0, format.data(), LONG(format.size())), AVIERR_OK);
        for (int32_t f = 0; f < video.frames; ++f) {
            std::vector<uint8_t> bits = AviFrameBits(video, f);
            // Positions count from the stream's start: with start 5, three frames go to 5, 6 and
            // 7. Each is a whole image, hence a key frame.
            EXPECT_EQ(AVIStreamWrite(stream, LONG(video.start) + f, 1, bits.data(), LONG(bits.size()),
                                     AVIIF_KEYFRAME, nullptr, nullptr),
                      AVIERR_OK);
        }
    }
    // Mono 8-bit PCM at the rate, `samples` samples counting up from 0.
    void AddAudio(DWORD samplesPerSecond, int32_t samples) {
        AVISTREAMINFOA info{};
        info.fccType = streamtypeAUDIO;
        info.dwScale = 1;
        info.dwRate = samplesPerSecond;
        // One byte per sample, which is why the write below passes `samples` as both sample count
        // and byte count.
        info.dwSampleSize = 1;
        PAVISTREAM stream = Create(info);
        WAVEFORMATLIKE format{1, 1, samplesPerSecond, samplesPerSecond, 1, 8};
        EXPECT_EQ(AVIStreamSetFormat(stream, 0, &format, sizeof(format)), AVIERR_OK);
        std::vector<uint8_t> bytes(static_cast<size_t>(samples));
        // The values wrap after 255, so sample 256 is 0 again.
        for (int32_t i = 0; i < samples; ++i) bytes[size_t(i)] = uint8_t(i);
        EXPECT_EQ(AVIStreamWrite(stream, 0, samples, bytes.data(), samples, 0, nullptr, nullptr),
                  AVIERR_OK);
    }

private:
    // The fields of a PCM wave format, as stored.
    struct WAVEFORMATLIKE {
        WORD tag;
        WORD channels;
        DWORD samplesPerSecond;
        DWORD bytesPerSecond;
        WORD blockAlign;
        WORD bitsPerSample;
    };

    // The writer keeps the stream for release in its destructor; callers must not release it.
    PAVISTREAM Create(AVISTREAMINFOA& info) {
        PAVISTREAM stream = nullptr;
        EXPECT_EQ(AVIFileCreateStreamA(file_, &stream, &info), AVIERR_OK);
        streams_.push_back(stream);
        return stream;
    }

    PAVIFILE file_ = nullptr;
    std::vector<PAVISTREAM> streams_;
};

}  // namespace test_support
