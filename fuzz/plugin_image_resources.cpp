// Image-resources blocks from format plug-ins: the '8BIM' walk may read nothing outside the
// bytes, whatever their sizes and names claim.

#include <cstdint>
#include <cstring>
#include <vector>

#include "images/plugins/PlugInImageResources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input, so that a read past it is caught.
    std::vector<uint8_t> bytes(data, data + size);
    PlugInImageResources found = ParsePlugInImageResources(bytes.data(), bytes.size());
    volatile uint32_t checksum = static_cast<uint32_t>(found.hResolution ^ found.vResolution);
    for (const RString31& name : found.extraChannelNames)
        checksum = checksum + static_cast<uint32_t>(name.GetByteLength());
    return 0;
}
