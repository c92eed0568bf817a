// Resource files from outside: the map walk, indexed and keyed lookups, string lists and
// error tables. A malformed file may raise -39 and nothing else.
#include <sys/mman.h>
#include <unistd.h>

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

namespace {

constexpr int32_t kMostVisited = 64;
constexpr uint32_t kTypes[] = {kStringListType, kSingleStringType, kTextStyleType, kErrorTableType,
                               FourCharCode("TEST")};

template <typename Action>
void Guarded(Action action) {
    CatchFrame frame;
    try {
        action();
    } catch (const FailureException& failure) {
        if (failure.code == kFailEndOfFile) return;
        std::fprintf(stderr, "unexpected failure %d\n", failure.code);
        std::abort();
    }
}

void Release(RResourceHandle* handle) {
    if (handle != nullptr && !handle->IsKeptByFile()) delete handle;
}

void VisitResource(uint32_t type, int16_t id) {
    Guarded([&] { Release(GetResource(type, id)); });
    RString255 text;
    std::string errorText;
    if (type == kStringListType) {
        for (int32_t item = 0; item <= kMostVisited; ++item)
            Guarded([&] { ReadResourceString(text, id, item); });
    } else if (type == kSingleStringType) {
        Guarded([&] { ReadSingleStringResource(text, id); });
    } else if (type == kErrorTableType) {
        for (int16_t code : {-108, -43, -1, 0, 1000, -32768})
            Guarded([&] { FindErrorTextInList(code, id, &errorText); });
    }
}

void VisitFile(const char* path, bool preload) {
    RResourceFile* file = nullptr;
    Guarded([&] { file = OpenResourceFile(path); });
    if (file == nullptr) return;
    file->SetPreload(preload);
    SetCurrentResourceFile(file);
    for (uint32_t type : kTypes) {
        int32_t count = 0;
        Guarded([&] { count = CountResources(type); });
        for (int32_t index = 1; index <= count && index <= kMostVisited; ++index) {
            int16_t id = 0;
            bool found = false;
            Guarded([&] {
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
    static const int descriptor = memfd_create("resource_file", 0);
    static char path[64];
    if (descriptor < 0) std::abort();
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", descriptor);
    if (ftruncate(descriptor, 0) != 0 ||
        pwrite(descriptor, data, size, 0) != static_cast<ssize_t>(size))
        std::abort();
    VisitFile(path, false);
    VisitFile(path, true);
    return 0;
}
