// Icons from a resource file from outside, loaded by the icon cache in every type it tries
// and rendered in every look. A malformed or missing icon raises -1 (nothing loads), -39
// (data ends) or -108 (too large to hold), nothing else; the cache stays sound.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "foundation/resources/ResourceHandle.h"
#include "fuzz/FuzzSupport.h"
#include "platform/bitmaps/RWinOffscreenBitmap.h"
#include "platform/icons/RIconCache.h"
#include "platform/palette/ScreenPalette.h"
#include "platform/ports/RWinGDPort.h"
#include "tools/rescomp/ResourceFileWriter.h"

namespace {

constexpr std::initializer_list<int16_t> kExpected = {kFailGeneral, kFailEndOfFile,
                                                      kFailOutOfMemory};
constexpr int32_t kMostVisited = 8;
const uint32_t kIconTypes[] = {FourCharCode("PICT"), FourCharCode("cicn"), FourCharCode("icl8"),
                               FourCharCode("ICN#"), FourCharCode("ICON"), FourCharCode("SICN")};

void AppendShort(std::string& data, uint16_t value) {
    data.push_back(static_cast<char>(value >> 8));
    data.push_back(static_cast<char>(value));
}

// The default colours of 8-bit bitmaps (a grey ramp is enough), in a file behind the input.
RResourceFile* OpenColorsFile() {
    std::string clut(6, '\0');
    AppendShort(clut, 255);
    for (uint16_t i = 0; i < 256; ++i) {
        AppendShort(clut, i);
        for (int component = 0; component < 3; ++component)
            AppendShort(clut, static_cast<uint16_t>((255 - i) * 0x101));
    }
    rescomp::CompiledResource resource;
    resource.type = "clut";
    resource.id = 8;
    resource.data = clut;
    const std::string file = rescomp::WriteResourceFile({resource});
    const int descriptor = memfd_create("fuzz_colors", 0);
    if (descriptor < 0 ||
        pwrite(descriptor, file.data(), file.size(), 0) != static_cast<ssize_t>(file.size()))
        std::abort();
    const std::string path = "/proc/self/fd/" + std::to_string(descriptor);
    return OpenResourceFile(path.c_str());
}

std::vector<int16_t> IconIDs(RResourceFile* file) {
    std::vector<int16_t> ids;
    for (uint32_t type : kIconTypes) {
        int32_t count = 0;
        Guarded(kExpected, [&] { count = file->CountResources(type); });
        for (int32_t index = 1; index <= count && index <= kMostVisited; ++index)
            Guarded(kExpected, [&] {
                std::unique_ptr<RResourceHandle> handle(file->GetIndexedResource(type, index));
                if (handle != nullptr) ids.push_back(handle->id);
            });
    }
    return ids;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static RResourceFile* colors = [] {
        InitScreenGraphics();
        return OpenColorsFile();
    }();
    static RWinGDPort* port = [] {
        RWinGDPort* target = NewWinGDPort();
        ROffscreenBitmap* surface = NewOffscreenBitmap();
        surface->Allocate(32, 64, 64, true);
        target->SetOffscreenTarget(surface, 0, 0);
        return target;
    }();
    RResourceFile* file = nullptr;
    Guarded(kExpected, [&] { file = OpenResourceFile(InputAsFile(data, size)); });
    if (file == nullptr) return 0;
    file->SetNextFile(colors);
    SetCurrentResourceFile(file);
    // Four cells for seven looks: the strip wraps inside a single icon.
    RIconCache cache(0, 32, 32, 2, 4);
    cache.SetGrowth(2);
    for (int16_t id : IconIDs(file)) {
        int32_t key = 0;
        Guarded(kExpected, [&] { key = cache.AddIcon(id, kAllIconVariants); });
        ShortRect rect{0, 0, 64, 64};
        Guarded(kExpected, [&] { cache.DrawIconHighlighted(port, rect, key != 0 ? key : id); });
    }
    SetCurrentResourceFile(colors);
    CloseResourceFile(file);
    return 0;
}
