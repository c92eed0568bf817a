#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/streams/RMemoryStream.h"
#include "foundation/text/TaggedText.h"
#include "fuzz/FuzzSupport.h"
#include "images/PersistentImage.h"
#include "images/TileCache.h"
#include "platform/palette/ScreenPalette.h"

// A persistent image block as scene files hold it, read onto a small cache without a
// scratch file, so that sizes, depths, tile sizes, colour tables, packed cells and path
// fields all come from the input.
namespace {

constexpr std::initializer_list<int16_t> kExpected = {-1, -5, -7, -36, -39, -108, 17001};

TileCache* SharedCache() {
    static TileCache* cache = new TileCache(nullptr, "", 64, 64, 8192);
    return cache;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        InitScreenGraphics();
        return true;
    }();
    (void)ready;
    std::vector<uint8_t> bytes(data, data + size);
    if (bytes.empty()) return 0;
    TaggedText::ResetSettings(true);
    RMemoryStream stream(bytes.data(), static_cast<int32_t>(bytes.size()), RStream::kReadable);
    auto* image = new TPersistentImage;
    image->SetCache(SharedCache());
    Guarded(kExpected, [&] { image->ReadAfterToken(stream); });
    delete image;
    return 0;
}
