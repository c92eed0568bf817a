// Resource files from outside, read by the port utilities: text styles, colour tables and
// icons. A malformed resource may raise -39 (data ends), -1 (impossible sizes or counts)
// or -108 (an icon too large to hold), nothing else.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "foundation/resources/ResourceHandle.h"
#include "foundation/utilities/UITextStyle.h"
#include "fuzz/FuzzSupport.h"
#include "platform/ports/ColorTableResource.h"
#include "platform/ports/ImageResources.h"
#include "platform/ports/ROffscreenBitmap.h"

namespace {

constexpr std::initializer_list<int16_t> kExpected = {kFailEndOfFile, kFailGeneral,
                                                      kFailOutOfMemory};

// The count comes from the file and may be huge, so ForEachResource stops after this many of a
// type.
constexpr int32_t kMostVisited = 16;
// A 32-bit image of 1024 by 1024 comes to exactly 4194304 bytes and still passes, since only more
// than the limit is refused.
constexpr int64_t kMostPixelBytes = 1 << 22;
constexpr uint32_t kIconTypes[] = {FourCharCode("ICN#"), FourCharCode("ICON"),
                                   FourCharCode("SICN"), FourCharCode("icl8"),
                                   FourCharCode("ics8"), FourCharCode("cicn")};

// Pixels in memory, refused when an icon asks for more than a fuzzer should hold.
class MemoryBitmap : public ROffscreenBitmap {
public:
    void Allocate(int16_t depth, int16_t width, int16_t height, bool) override {
        // Rows are padded to whole 32-bit units: depth 1 and width 33 give (33 + 31) / 32 * 4 = 8
        // bytes. The sum is 64-bit because multiplying by the height below can pass 32 bits.
        const int64_t bytes = (int64_t{depth} * width + 31) / 32 * 4;
        // A refusal leaves before the members change, so an earlier image and its row size stay as
        // they were.
        if (depth <= 0 || width <= 0 || height <= 0 || bytes * height > kMostPixelBytes)
            return RaiseFailure(kFailOutOfMemory, 0);
        rowBytes_ = static_cast<int32_t>(bytes);
        pixels_.assign(static_cast<size_t>(bytes * height), 0);
    }
    void SetColorEntry(int32_t, const RGB16&) override {}
    void* GetBaseAddress(int32_t* rowBytes) override {
        *rowBytes = rowBytes_;
        // Null until an Allocate has succeeded.
        return pixels_.empty() ? nullptr : pixels_.data();
    }
    void UnlockPixels() override {}

private:
    int32_t rowBytes_ = 0;
    std::vector<uint8_t> pixels_;
};

// Visits resources by 1-based index and passes on only their ids. The visitor runs outside the
// guards here, so it must guard its own reads.
template <typename Visit>
void ForEachResource(uint32_t type, Visit visit) {
    int32_t count = 0;
    // If counting fails, count stays 0 and the loop does nothing.
    Guarded(kExpected, [&] { count = CountResources(type); });
    for (int32_t index = 1; index <= count && index <= kMostVisited; ++index) {
        int16_t id = 0;
        bool found = false;
        Guarded(kExpected, [&] {
            // The handle is released before the visitor runs. An entry that fails to load leaves
            // found false, and the walk goes on to the next index.
            std::unique_ptr<RResourceHandle> handle(GetIndexedResource(type, index));
            found = handle != nullptr;
            if (found) id = handle->id;
        });
        if (found) visit(id);
    }
}

void VisitFile(const char* path) {
    RResourceFile* file = nullptr;
    Guarded(kExpected, [&] { file = OpenResourceFile(path); });
    if (file == nullptr) return;
    // The lookups below name no file, so this one must be current before them and stay open until
    // they are done.
    SetCurrentResourceFile(file);
    ForEachResource(kTextStyleType, [](int16_t id) {
        UITextStyle style;
        Guarded(kExpected, [&] { style.ReadFromResource(id); });
    });
    ForEachResource(kColorTableType, [](int16_t id) {
        RGB16* colors = nullptr;
        int32_t count = 0;
        Guarded(kExpected, [&] { ReadColorTableResource(id, &colors, &count); });
        // The table belongs to the caller, and the pointer lives outside the guard so that it can
        // be freed here.
        if (colors != nullptr) FreeMemory(colors);
    });
    for (uint32_t type : kIconTypes) {
        ForEachResource(type, [type](int16_t id) {
            // A new bitmap for each icon keeps one icon's pixels from reaching the next.
            MemoryBitmap bitmap;
            Guarded(kExpected,
                    [&] { ROffscreenBitmap::LoadImageResource(&bitmap, nullptr, type, id); });
        });
    }
    CloseResourceFile(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* path = InputAsFile(data, size);
    VisitFile(path);
    return 0;
}
