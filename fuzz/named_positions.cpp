// A scene's named positions: the input is the 'CPos' block after its tag. Whatever reads
// (all of it, or the positions before a failure) writes a block that reads back into
// positions writing the same bytes, and a copy of them writes those bytes too.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/streams/RMemoryStream.h"
#include "fuzz/FuzzSupport.h"
#include "scene/masters/NamedPositions.h"

namespace {

constexpr std::initializer_list<int16_t> kExpected = {-1, -5, -7, -36, -39, -108, 17001, 32000};

std::string Written(TNamedPositions& positions) {
    return WrittenText([&](RMemoryStream& stream) { positions.WriteTo(stream); });
}

void Check(bool held, const char* what, const std::string& first, const std::string& second) {
    if (held) return;
    std::fprintf(stderr, "%s:\n%s\nagainst:\n%s\n", what, first.c_str(), second.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzText input(data, size);
    TNamedPositions positions;
    Guarded(kExpected, [&] { positions.ReadFrom(input.Stream()); });
    std::string text = Written(positions);
    Check(text.empty() == (positions.GetCount() == 0), "written", text, "");
    if (text.empty()) return 0;

    TNamedPositions again;
    RMemoryStream back(text.data(), static_cast<int32_t>(text.size()), RStream::kReadable);
    {
        CatchFrame frame;
        again.ReadAfterToken(back);
    }
    Check(Written(again) == text, "read back", text, Written(again));
    TNamedPositions copy;
    copy.CopyFrom(again);
    Check(Written(copy) == text, "copy", text, Written(copy));
    return 0;
}
