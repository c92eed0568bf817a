/*
 * Turns a packed bitmap into pointers and sizes the rest of the code can use, and copies its
 * pixels into a tiled image. ParseDIBFrame checks the header before it computes any address from
 * it, and WriteFrameIntoImage relies on those checks. A DIBFrame borrows the packed memory, which
 * must outlive it.
 */
#include "images/avi/DIBFrame.h"

#include <algorithm>
#include <cstring>

#include "images/PixelBuffer.h"
#include "images/TiledImage.h"

namespace {

constexpr int32_t kLargestSide = 32767;
constexpr uint32_t kLargestHeader = 1024;
constexpr int32_t kMostColors = 256;

bool IsReadableBitCount(WORD bits) {
    return bits == 8 || bits == 16 || bits == 24;
}

// Clamps the count to 257, so a huge biClrUsed cannot turn negative in the conversion and still
// fails the caller's limit of 256.
int32_t ColorCountOf(const BITMAPINFOHEADER& header) {
    if (header.biClrUsed == 0 && header.biBitCount <= 8) return kMostColors;
    return static_cast<int32_t>(std::min<DWORD>(header.biClrUsed, kMostColors + 1));
}

}  // namespace

uint32_t DIBFrame::ColorAt(int32_t index) const {
    const uint8_t* quad = colors + 4 * index;
    return uint32_t{quad[2]} << 16 | uint32_t{quad[1]} << 8 | quad[0];
}

bool ParseDIBFrame(const void* packed, DIBFrame* frame) {
    if (packed == nullptr) return false;
    BITMAPINFOHEADER header;
    std::memcpy(&header, packed, sizeof(header));
    if (header.biSize < sizeof(header) || header.biSize > kLargestHeader) return false;
    if (!IsReadableBitCount(header.biBitCount) || header.biCompression != BI_RGB) return false;
    if (header.biWidth < 1 || header.biWidth > kLargestSide) return false;
    if (header.biHeight < 1 || header.biHeight > kLargestSide) return false;
    const int32_t colorCount = ColorCountOf(header);
    if (colorCount > kMostColors) return false;
    const int32_t rowBytes = DIBRowBytes(header.biBitCount, header.biWidth);
    // The product needs 64 bits: 32767 pixels at 24 bits make rows of 98304 bytes, and 32767 such
    // rows exceed the int32_t range. A declared size of 0 is refused here too.
    if (int64_t{header.biSizeImage} < int64_t{rowBytes} * header.biHeight) return false;
    const auto* start = static_cast<const uint8_t*>(packed);
    frame->header = header;
    frame->colors = start + header.biSize;
    frame->bits = frame->colors + 4 * colorCount;
    frame->rowBytes = rowBytes;
    frame->colorCount = static_cast<int16_t>(colorCount);
    return true;
}

void WriteFrameIntoImage(const DIBFrame& frame, TTiledImage& image) {
    const int32_t width = std::min(frame.Width(), image.GetWidth());
    const int32_t height = std::min(frame.Height(), image.GetHeight());
    if (width < 1 || height < 1) return;
    PixelBufferDesc buffer;
    // The bitmap's last row is the picture's top row.
    buffer.base = const_cast<uint8_t*>(frame.bits) + int64_t{frame.rowBytes} * (frame.Height() - 1);
    buffer.bitsPerChannel = frame.BitCount();
    buffer.channelCount = 1;
    // The negative step walks up through memory from the last row: with 3 rows of 8 bytes the base
    // is bits + 16, then bits + 8, then bits. The base uses the full height, so a frame taller
    // than the image loses its bottom rows.
    buffer.rowBytes = -frame.rowBytes;
    buffer.planeSize = 0;
    if (frame.BitCount() > 8) {
        buffer.channelOrder[0] = 2;
        buffer.channelOrder[1] = 1;
        buffer.channelOrder[2] = 0;
    }
    buffer.layoutKind = 1;
    const ShortRect rect{0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)};
    image.WriteRect(rect, buffer, ChannelRange{0, 0, 1}, false);
}
