// Converts the input as a 'CURS' resource into cursor planes of a few sizes. Short data is
// refused; nothing may be read or written outside the data and the planes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/toolbox/CursorResource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int sizes[][2] = {{32, 32}, {16, 16}, {8, 24}, {48, 40}};
    auto length = static_cast<int32_t>(size > 4096 ? 4096 : size);
    for (const auto& cursorSize : sizes) {
        int32_t bytes = CursorPlaneBytes(cursorSize[0], cursorSize[1]);
        std::vector<uint8_t> andPlane(static_cast<size_t>(bytes));
        std::vector<uint8_t> xorPlane(static_cast<size_t>(bytes));
        ShortPoint hotSpot;
        ConvertCursorResource(data, length, cursorSize[0], cursorSize[1], andPlane.data(),
                              xorPlane.data(), &hotSpot);
    }
    return 0;
}
