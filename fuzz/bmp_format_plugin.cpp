// BMP files from outside, read by the BMP format plug-in as a host drives it: start, then
// continue until no data is offered, each band checked to lie inside the image that start
// reported. No input may make the plug-in read outside its buffers or offer a band
// outside the image.

#include <fcntl.h>

#include <cstdint>
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "hostapi/PlugInBlocks.h"

extern "C" void ENTRYPOINT1(int32_t selector, void* block, PlugInData* data, int16_t* result);

namespace {

uint32_t gChecksum = 0;

void CheckBand(const FormatBlock& block) {
    const PlugInRect& r = block.rect;
    const int32_t planes = block.imageMode == kPlugInModeBitmap ? 1 : block.planes;
    const int32_t rowBytes =
        block.depth == 1 ? (r.right - r.left + 7) / 8 : (r.right - r.left) * planes;
    if (r.top < 0 || r.left < 0 || r.bottom > block.imageHeight || r.right > block.imageWidth ||
        r.bottom <= r.top || block.rowBytes < rowBytes || block.lastPlane >= planes)
        std::abort();
    const auto* bytes = static_cast<const uint8_t*>(block.data);
    for (int32_t row = 0; row < r.bottom - r.top; ++row)
        for (int32_t i = 0; i < rowBytes; ++i) gChecksum += bytes[row * block.rowBytes + i];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* path = InputAsFile(data, size);
    int descriptor = open(path, O_RDONLY);
    if (descriptor < 0) std::abort();
    FormatBlock block{};
    block.dataFork = descriptor;
    PlugInData own = 0;
    int16_t result = 0;
    ENTRYPOINT1(kFormatReadStart, &block, &own, &result);
    for (int32_t calls = 0; result == 0; ++calls) {
        ENTRYPOINT1(kFormatReadContinue, &block, &own, &result);
        if (result != 0 || block.data == nullptr) break;
        if (calls > 1000) std::abort();
        CheckBand(block);
    }
    if (result == 0) ENTRYPOINT1(kFormatReadFinish, &block, &own, &result);
    if (own != 0) std::abort();  // the plug-in keeps nothing once it has answered
    close(descriptor);
    return 0;
}
