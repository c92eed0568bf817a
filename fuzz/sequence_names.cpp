// The names of image-sequence files over fuzzed paths, and the sequence writer's options
// block. The input's first eight bytes give a number and a name limit, the rest the path
// (and, whole, the options block). A number put into a name reads back from it; a block
// the writer takes leaves it numbering frames within its limits.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/hooks/FoundationHooks.h"
#include "foundation/strings/FixedStrings.h"
#include "fuzz/FuzzSupport.h"
#include "images/movies/DataBlock.h"
#include "images/movies/ImageSequenceWriter.h"
#include "images/movies/SequenceNames.h"
#include "images/plugins/PlugInRecord.h"
#include "platform/files/Win32FileSpec.h"

namespace {

constexpr std::initializer_list<int16_t> kExpected = {-1, -7};

uint32_t Word(const uint8_t* data) {
    return uint32_t{data[0]} | uint32_t{data[1]} << 8 | uint32_t{data[2]} << 16 |
           uint32_t{data[3]} << 24;
}

TImageSequenceWriter& Writer() {
    static PlugInRecord* format = [] {
        GetFoundationHooks().files.newFileSpec = [] {
            return static_cast<RFileSpec*>(new RWinFileSpec);
        };
        return new PlugInRecord("C:\\plug-ins\\f.8bi", "Format", "", 0x38424946, 1, nullptr, 0,
                                true);
    }();
    static auto* writer = new TImageSequenceWriter(*format);
    return *writer;
}

void CheckNames(const RString255& path, int32_t number, int32_t longest) {
    Guarded(kExpected, [&] {
        bool unnumbered = false;
        const int32_t read = ReadSequenceNumber(path, unnumbered);
        if (read < 0 || read > kLastSequenceNumber || (unnumbered && read != 0)) std::abort();
    });
    const int32_t sequenceNumber = number & kLastSequenceNumber;
    Guarded(kExpected, [&] {
        RString255 name;
        ReplaceSequenceNumber(sequenceNumber, path, name);
        bool unnumbered = true;
        if (ReadSequenceNumber(name, unnumbered) != sequenceNumber || unnumbered) std::abort();
    });
    Guarded(kExpected, [&] {
        RString255 name;
        const int32_t writerNumber = number & 0x7FFFFFF;
        AppendWriterNumber(writerNumber, writerNumber, longest, path, name);
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8) return 0;
    const auto number = static_cast<int32_t>(Word(data) & 0x7FFFFFFF);
    const auto longest = static_cast<int32_t>(Word(data + 4) % 300);
    std::string text(reinterpret_cast<const char*>(data + 8), size - 8);
    for (char& c : text)
        if (c == '\0') c = '_';
    if (text.size() > 255) text.resize(255);
    CheckNames(RString255(text.c_str()), number, longest);

    TImageSequenceWriter& writer = Writer();
    TDataBlock block;
    block.Allocate(static_cast<int32_t>(size));
    std::copy_n(data, size, block.GetBytes());
    Guarded(kExpected, [&] { writer.SetOptions(block); });
    const int64_t first = writer.GetFirstNumber();
    if (first < 0 || first + writer.GetFrameCount() > kLargestWriterNumber) std::abort();
    Guarded(kExpected, [&] {
        RString255 path;
        writer.GetFramePath(path, 1);
    });
    return 0;
}
