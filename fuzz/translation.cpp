// 'TRSL' translation data: the two maps and their escape lists, looked up for every
// character and applied to texts in both directions, in strings small and large enough
// for the escapes to run out of room. Every replacement text must end inside its list.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "foundation/strings/CharTranslation.h"
#include "foundation/strings/FixedStrings.h"

namespace {

template <typename String>
void TranslateEveryByte(int32_t direction) {
    char bytes[255];
    for (int i = 0; i < 255; ++i) bytes[i] = static_cast<char>(i + 1);
    String text;
    text.AssignBytes(bytes, text.GetCapacity() < 255 ? text.GetCapacity() : 255);
    text.TranslateChars(direction);
    if (text.GetByteLength() > text.GetCapacity() ||
        std::strlen(text.GetBuffer()) != static_cast<size_t>(text.GetByteLength()))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LoadCharTranslation(data, static_cast<int32_t>(size));
    const CharTranslation* translation = GetCharTranslation();
    if (translation == nullptr) return 0;
    for (int32_t direction : {CharTranslation::kFromFile, CharTranslation::kToFile}) {
        for (int c = 0; c < 256; ++c) {
            if (const char* text = translation->FindEscape(static_cast<uint8_t>(c), direction))
                (void)std::strlen(text);
        }
        TranslateEveryByte<RString15>(direction);
        TranslateEveryByte<RString255>(direction);
    }
    FreeCharTranslation();
    return 0;
}
