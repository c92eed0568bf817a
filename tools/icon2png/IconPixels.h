#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The pixels of a 32 x 32 'ICON' resource: its image and its mask, one bit a pixel, rows
// of four bytes from the top, the high bit leftmost. A set image bit is black and a clear
// one white where the mask is set; elsewhere the pixel is transparent.
constexpr int kIconSide = 32;

// Red, green, blue and alpha bytes a pixel, rows from the top; nothing when the resource
// is not the 256 bytes of an icon.
std::optional<std::vector<uint8_t>> IconPixels(const std::string& resource);
