#pragma once
#include <cstdint>
#include <vector>

#include "winsys/api/WinVideo.h"

// Frames as packed device-independent bitmaps, and the run-length compressor.
//
// The compressor treats a frame's bits as a string of units of 1 to 4 bytes: a control
// byte below 128 is followed by that many plus one literal units, one of 128 or above by
// a single unit repeated (control - 126) times. The compressed bits begin with the unit
// and end with the bytes that do not fill a whole unit, as they are.

// A bottom-up bitmap of 1 to 32 bits, uncompressed or run-length compressed, whose
// colour table lies within `size` bytes.
struct FrameLayout {
    BITMAPINFOHEADER header{};
    size_t colorBytes = 0;
    size_t imageBytes = 0;  // of the uncompressed rows
};
bool ReadFrameLayout(const void* format, size_t size, FrameLayout& layout);

// The header and colour table of the uncompressed frame, the bits to follow.
std::vector<uint8_t> UncompressedFrameStart(const void* format, const FrameLayout& layout);
// The format of the frames compressed from this uncompressed one.
std::vector<uint8_t> CompressedFormat(const void* format, const FrameLayout& layout,
                                      DWORD compressedSize);

// 0 takes the pixel's size in bytes (1 below 8 bits).
int RunLengthUnit(int unit, int bitCount);
std::vector<uint8_t> RunLengthEncode(const uint8_t* bits, size_t size, int unit);
// False unless the data decodes to exactly `size` bytes.
bool RunLengthDecode(const uint8_t* data, size_t dataSize, uint8_t* out, size_t size);

// The compressor's state block: its code, then the unit.
void StoreRunLengthState(int unit, BYTE out[kRunLengthStateSize]);
bool ReadRunLengthState(const void* block, size_t size, int& unit);
