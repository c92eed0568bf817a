// The image module's preference lines, read from the fuzzer's bytes. A malformed text fails
// with -1 (a key that is not the one expected) or a number reader's code; a text that reads
// and holds only texts that can be stored writes back and reads again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/memory/Memory.h"
#include "foundation/streams/RMemoryStream.h"
#include "fuzz/FuzzSupport.h"
#include "images/app/ImagePreferences.h"

namespace {

constexpr std::initializer_list<int16_t> kExpected = {-1, 17001, 17003};

std::string Written(const ImagePreferences& preferences) {
    return WrittenText([&](RMemoryStream& stream) { WriteImagePreferences(stream, preferences); });
}

bool Storable(const ImagePreferences& preferences) {
    for (const RString* text : {&preferences.plugInPath, &preferences.scratchPath,
                                &preferences.prefix, &preferences.suffix})
        if (!IsStorablePreferenceText(*text)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CatchFrame outermost;
    std::vector<uint8_t> bytes(data, data + size);
    if (bytes.empty()) return 0;
    const bool naming = (bytes[0] & 1) != 0;
    RMemoryStream stream(bytes.data(), static_cast<int32_t>(bytes.size()), RStream::kReadable);
    ImagePreferences read;
    bool complete = false;
    Guarded(kExpected, [&] {
        ReadImagePreferences(stream, read, naming);
        complete = true;
    });
    if (!complete || !Storable(read)) return 0;
    std::string text = Written(read);
    RMemoryStream back(text.data(), static_cast<int32_t>(text.size()), RStream::kReadable);
    ImagePreferences again;
    ReadImagePreferences(back, again, naming);
    if (Written(again) != text) std::abort();
    return 0;
}
