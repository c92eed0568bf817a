// The three stored forms of a component's parameter map over the same bytes: 'pMAP' and
// 'PAMP' from companion files, "PMAP" from libraries. Entries are read only inside the
// resource (-39), a map whose data would pass 65535 bytes is refused (-1), and every name
// ends within its 32 bytes.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "components/ParamMap.h"
#include "fuzz/FuzzSupport.h"

namespace {

uint32_t gChecksum = 0;

void Check(const std::unique_ptr<TParamMap>& map) {
    if (map == nullptr) std::abort();
    for (int32_t i = 1; i <= map->Count(); ++i) {
        const ParamMapEntry& entry = map->At(i);
        if (std::memchr(entry.name, 0, sizeof entry.name) == nullptr) std::abort();
        gChecksum += entry.tag ^ entry.type ^ static_cast<uint32_t>(entry.minimum);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto length = static_cast<int32_t>(size);
    Guarded({kFailEndOfFile, kFailGeneral}, [&] { Check(ParseParamMap(data, length)); });
    Guarded({kFailEndOfFile, kFailGeneral}, [&] { Check(ParseShortParamMap(data, length)); });
    Guarded({kFailEndOfFile, kFailGeneral}, [&] { Check(ParseLibraryParamMap(data, length)); });
    return 0;
}
