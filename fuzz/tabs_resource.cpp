// The tabs of a tab view from outside: the data as a 'TABS' resource. Malformed data may
// raise -39 (a count or title the data cannot hold) or -7 (a title over 31 characters),
// nothing else; every tab read keeps a title of at most 31 characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "foundation/resources/ResourceStream.h"
#include "framework/tabs/TabsResource.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Guarded({kFailEndOfFile, kFailStringTooLong}, [&] {
        RReadStream stream(data, static_cast<int32_t>(size));
        const std::vector<TabsResourceEntry> tabs = ReadTabsResource(stream);
        for (const TabsResourceEntry& tab : tabs)
            if (tab.title.GetByteLength() > kMaxTabsResourceTitle) std::abort();
    });
    return 0;
}
