// The 'TBAR' reader over the fuzzer's bytes, as a resource's data: malformed data fails
// with -39 or -7 and hands nothing on; what it hands on has titles of at most 31
// characters and names of at most 63, and as many entries as the count said.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "foundation/resources/ResourceStream.h"
#include "framework/toolbars/ToolbarResource.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size > 1 << 18) return 0;
    Guarded({kFailEndOfFile, kFailStringTooLong}, [&] {
        RReadStream stream(bytes, static_cast<int32_t>(size));
        const ToolbarResourceData data = ReadToolbarResource(stream);
        if (data.name.GetByteLength() > 63) std::abort();
        if (size >= 3) {
            const size_t nameEnd = 1 + bytes[0];
            const size_t count = static_cast<size_t>(bytes[nameEnd] << 8 | bytes[nameEnd + 1]);
            if (data.entries.size() != count) std::abort();
        }
        for (const ToolbarEntry& entry : data.entries)
            if (entry.title.GetByteLength() > 31) std::abort();
    });
    return 0;
}
