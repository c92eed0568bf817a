// Component descriptions from extension files and the host's interface tables: every
// reader runs over the same bytes. A resource too short for its fields raises -39; a
// length byte beyond its field is cut; nothing may read outside the input.

#include <cstdint>
#include <cstring>

#include "components/ComponentResources.h"
#include "components/ModuleComponent.h"
#include "fuzz/FuzzSupport.h"

namespace {

uint32_t gChecksum = 0;

void Touch(const char* text, size_t field) {
    gChecksum += static_cast<uint32_t>(strnlen(text, field));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto length = static_cast<int32_t>(size);
    for (bool oldForm : {false, true})
        Guarded({kFailEndOfFile}, [&] {
            ComponentDescription description = ParseComponentDescription(data, length, oldForm);
            Touch(description.comment, sizeof description.comment);
        });
    Guarded({kFailEndOfFile}, [&] {
        ComponentDescription description = ParseLibraryDescription(data, length);
        Touch(description.name, sizeof description.name);
        Touch(description.comment, sizeof description.comment);
    });
    Guarded({kFailEndOfFile},
            [&] { gChecksum += ParseCompanionGUIDs(data, length).classID.Data1; });
    Guarded({kFailEndOfFile}, [&] { gChecksum += ParseLibraryGUIDs(data, length).classID.Data1; });
    Guarded({kFailEndOfFile}, [&] {
        ModuleDescription module = ParseModuleDescription(data, length);
        Touch(module.version, sizeof module.version);
    });
    Guarded({kFailEndOfFile},
            [&] { gChecksum += static_cast<uint32_t>(ParseHostApiTable(data, length).size()); });
    Guarded({kFailEndOfFile}, [&] { gChecksum += ParseHostApiVersion(data, length); });
    gChecksum += static_cast<uint32_t>(ParseRequiredComponents(data, length).size());
    return 0;
}
