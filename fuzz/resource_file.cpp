// Resource files from outside: the map walk, indexed and keyed lookups, string lists and
// error tables. A malformed file may raise -39 and nothing else. Each input is walked
// once: inputs of odd length with the data area preloaded, the others reading each
// resource from the file.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "foundation/failure/Failure.h"
#include "foundation/failure/FailureAlert.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "foundation/resources/ResourceHandle.h"
#include "foundation/resources/ResourceStrings.h"
#include "foundation/strings/FixedStrings.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr std::initializer_list<int16_t> kExpected = {kFailEndOfFile};

// Resources of each type visited by index; every lookup walks the map, so more cost
// runs and find nothing new.
constexpr int32_t kMostVisited = 8;
// Items of a list: the edges, and past any real list (each lookup walks the list so far).
constexpr int32_t kListItems[] = {0, 1, 2, 3, 255, 32767};
constexpr uint32_t kTypes[] = {kStringListType, kSingleStringType, kTextStyleType, kErrorTableType,
                               FourCharCode("TEST")};

void Release(RResourceHandle* handle) {
    if (handle != nullptr && !handle->IsKeptByFile()) delete handle;
}

void VisitResource(uint32_t type, int16_t id) {
    Guarded(kExpected, [&] { Release(GetResource(type, id)); });
    RString255 text;
    std::string errorText;
    if (type == kStringListType) {
        for (int32_t item : kListItems)
            Guarded(kExpected, [&] { ReadResourceString(text, id, item); });
    } else if (type == kSingleStringType) {
        Guarded(kExpected, [&] { ReadSingleStringResource(text, id); });
    } else if (type == kErrorTableType) {
        for (int16_t code : {-43, 0, -32768})
            Guarded(kExpected, [&] { FindErrorTextInList(code, id, &errorText); });
    }
}

void VisitFile(const char* path, bool preload) {
    RResourceFile* file = nullptr;
    Guarded(kExpected, [&] { file = OpenResourceFile(path); });
    if (file == nullptr) return;
    file->SetPreload(preload);
    SetCurrentResourceFile(file);
    for (uint32_t type : kTypes) {
        int32_t count = 0;
        Guarded(kExpected, [&] { count = CountResources(type); });
        for (int32_t index = 1; index <= count && index <= kMostVisited; ++index) {
            int16_t id = 0;
            bool found = false;
            Guarded(kExpected, [&] {
                std::unique_ptr<RResourceHandle> handle(GetIndexedResource(type, index));
                found = handle != nullptr;
                if (found) id = handle->id;
            });
            if (found) VisitResource(type, id);
        }
        VisitResource(type, 128);
    }
    CloseResourceFile(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    VisitFile(InputAsFile(data, size), size % 2 == 1);
    return 0;
}
