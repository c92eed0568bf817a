// A UV space's 'uvif' block. Malformed text fails with a reader's code; a block that reads
// writes back a text that reads to the same record and writes the same text again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "scene/primitives/UVSpaceRecord.h"

namespace {

constexpr std::initializer_list<int16_t> kExpected = {-1, -7, -36, -39, 17001, 32000};

std::string Written(const UVSpaceInfo& info) {
    return WrittenText([&](RMemoryStream& out) { WriteUVSpaceBlock(out, info); });
}

// The block after its tag.
UVSpaceInfo ReadBack(std::string& text) {
    const size_t begin = text.find('{');
    RMemoryStream stream(reinterpret_cast<uint8_t*>(text.data() + begin),
                         static_cast<int32_t>(text.size() - begin), RStream::kReadable);
    UVSpaceInfo info;
    CatchFrame frame;
    ReadUVSpaceBlock(stream, &info);
    return info;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzText text(data, size);
    UVSpaceInfo info;
    bool read = false;
    Guarded(kExpected, [&] {
        ReadUVSpaceBlock(text.Stream(), &info);
        read = true;
    });
    if (!read) return 0;
    std::string written = Written(info);
    const UVSpaceInfo again = ReadBack(written);
    // Booleans read back as 0 or 1.
    UVSpaceInfo expected = info;
    expected.wrapU = info.wrapU != 0;
    expected.wrapV = info.wrapV != 0;
    expected.flat = info.flat != 0;
    if (std::memcmp(&again, &expected, sizeof again) != 0 || Written(again) != written)
        std::abort();
    return 0;
}
