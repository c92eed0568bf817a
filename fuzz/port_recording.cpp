// A recording from outside replayed into pixel buffers: any bytes must draw inside the
// buffers or not at all, and the replay must end without a failure.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/failure/Failure.h"
#include "foundation/streams/RMemoryStream.h"
#include "platform/ports/RPixelBufferGDPort.h"

namespace {

constexpr int16_t kWidth = 61;
constexpr int16_t kHeight = 700;

void ReplayInto(RMemoryStream& stream, uint16_t depth, int16_t bytesPerPixel) {
    std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * bytesPerPixel * kHeight);
    PixelMapDesc desc;
    desc.baseAddress = pixels.data();
    desc.width = kWidth;
    desc.height = kHeight;
    desc.depth = depth;
    desc.rowBytes = static_cast<uint16_t>(kWidth * bytesPerPixel);
    desc.redMask = desc.greenMask = desc.blueMask = 0xF800;
    desc.greenShift = 11;
    desc.blueShift = 5;
    RPixelBufferGDPort port(desc, -7, 3);
    port.PlayRecording(&stream);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 65536) return 0;
    RMemoryStream stream(const_cast<uint8_t*>(data), static_cast<int32_t>(size),
                         RStream::kReadable);
    // Replay stops at a damaged record: no failure is expected at all.
    CatchFrame frame;
    try {
        ReplayInto(stream, 32, 4);
        ReplayInto(stream, 16, 2);
        ReplayInto(stream, 8, 1);
    } catch (const FailureException&) {
        __builtin_trap();
    }
    return 0;
}
