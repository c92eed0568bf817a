// A movie writer's option block as scene files hold it. Sizes come from the input and are
// bounded by what it still holds before anything is allocated; a block that reads writes
// back and reads again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/memory/Memory.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/text/TaggedText.h"
#include "fuzz/FuzzSupport.h"
#include "images/movies/DataBlock.h"

namespace {

constexpr std::initializer_list<int16_t> kExpected = {-1, -7, -36, -39, 17001};

std::string Written(TDataBlock& block) {
    return WrittenText([&](RMemoryStream& stream) { block.WriteTo(stream); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    if (bytes.empty()) return 0;
    TaggedText::ResetSettings(true);
    RMemoryStream stream(bytes.data(), static_cast<int32_t>(bytes.size()), RStream::kReadable);
    TDataBlock block;
    bool read = false;
    Guarded(kExpected, [&] {
        block.ReadAfterToken(stream);
        read = true;
    });
    if (!read) return 0;
    if (int64_t{block.GetSize()} * 2 > static_cast<int64_t>(size)) std::abort();
    std::string text = Written(block);
    RMemoryStream back(text.data(), static_cast<int32_t>(text.size()), RStream::kReadable);
    TDataBlock again;
    CatchFrame frame;
    again.ReadAfterToken(back);
    if (again.GetSize() != block.GetSize() ||
        (block.GetSize() > 0 && std::memcmp(again.GetBytes(), block.GetBytes(),
                                            static_cast<size_t>(block.GetSize())) != 0))
        std::abort();
    return 0;
}
