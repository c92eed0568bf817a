/*
 * Loads two 256-byte character maps with their escape lists and applies them to strings in place.
 * One process-wide object holds the tables: LoadCharTranslation replaces it, FreeCharTranslation
 * drops it, and RString::TranslateChars does nothing while there is none. For each byte the map
 * decides between a plain replacement, removal and a text from the escape list.
 */
#include "foundation/strings/CharTranslation.h"

#include <cstring>

#include "foundation/memory/Memory.h"
#include "foundation/strings/RString.h"

namespace {

constexpr int32_t kMapBytes = 256;
CharTranslation* gCharTranslation = nullptr;

// Copies the escape list at offset (length byte and entries) into a block of its own,
// cut where the data ends; null when the list is empty or absent.
uint8_t* CopyEscapeList(const uint8_t* data, int32_t length, int32_t offset) {
    if (offset >= length || data[offset] == 0) return nullptr;
    int32_t entries = data[offset];
    // With 600 bytes of data and the list at 512, at most 600 - 512 - 1 = 87 entry bytes are left.
    if (entries > length - offset - 1) entries = length - offset - 1;
    // The two extra bytes are the length byte in front and the NUL behind, which ends a last text
    // that was cut short.
    auto* list = static_cast<uint8_t*>(AllocateMemory(static_cast<size_t>(entries) + 2));
    if (list == nullptr) return nullptr;
    list[0] = static_cast<uint8_t>(entries);
    std::memcpy(list + 1, data + offset + 1, static_cast<size_t>(entries));
    list[entries + 1] = 0;
    return list;
}

}  // namespace

CharTranslation::~CharTranslation() {
    FreeMemory(escapes_[0]);
    FreeMemory(escapes_[1]);
}

bool CharTranslation::Load(const uint8_t* data, int32_t length) {
    if (data == nullptr || length < 2 * kMapBytes) return false;
    for (int32_t direction = 0; direction < 2; ++direction) {
        // Character 0x41 is column 4, row 1, so its mapping comes from table byte 16 * 1 + 4 = 20.
        const uint8_t* table = data + direction * kMapBytes;
        // Stored as a 16 x 16 table by rows; the map runs by columns.
        for (int32_t row = 0; row < 16; ++row)
            for (int32_t column = 0; column < 16; ++column)
                maps_[direction][16 * column + row] = table[16 * row + column];
    }
    escapes_[0] = CopyEscapeList(data, length, 2 * kMapBytes);
    // The second list follows the first one's length byte and entries: after a first length of 10
    // it starts at 512 + 1 + 10 = 523. With no bytes behind the maps the offset is 513, which
    // CopyEscapeList answers with null.
    int32_t firstListBytes = length > 2 * kMapBytes ? data[2 * kMapBytes] : 0;
    escapes_[1] = CopyEscapeList(data, length, 2 * kMapBytes + 1 + firstListBytes);
    return true;
}

const char* CharTranslation::FindEscape(uint8_t character, int32_t direction) const {
    const uint8_t* list = escapes_[direction];
    if (list == nullptr) return nullptr;
    const uint8_t* entry = list + 1;
    const uint8_t* end = entry + list[0];
    while (entry + 1 < end) {
        const uint8_t* text = entry + 1;
        // The text ends at its NUL, or at the NUL that follows every copied list.
        const uint8_t* nul =
            static_cast<const uint8_t*>(std::memchr(text, 0, static_cast<size_t>(end - text)));
        if (nul == nullptr) nul = end;
        if (*entry == character) return reinterpret_cast<const char*>(text);
        entry = nul + 1;
    }
    return nullptr;
}

void LoadCharTranslation(const uint8_t* data, int32_t length) {
    // The old translation goes first, so data that fails to load leaves the process without one.
    FreeCharTranslation();
    auto* translation = new CharTranslation;
    if (translation->Load(data, length))
        gCharTranslation = translation;
    else
        delete translation;
}

void FreeCharTranslation() {
    delete gCharTranslation;
    gCharTranslation = nullptr;
}

const CharTranslation* GetCharTranslation() {
    return gCharTranslation;
}

void RString::TranslateChars(int32_t direction) {
    const CharTranslation* translation = gCharTranslation;
    if (translation == nullptr || (direction != 0 && direction != 1)) return;
    // Each branch moves i itself: after a removal the next character already stands at i.
    for (int32_t i = 0; i < GetByteLength();) {
        uint8_t c = static_cast<uint8_t>(GetBuffer()[i]);
        uint8_t mapped = translation->Map(direction, c);
        if (mapped == CharTranslation::kEscape) {
            const char* text = translation->FindEscape(c, direction);
            int32_t textLength = text != nullptr ? static_cast<int32_t>(std::strlen(text)) : 0;
            // A text that is missing or does not fit only removes the character. The byte to be
            // replaced still counts here: a string of 10 bytes takes a text of 3 only from a
            // capacity of 14 on.
            bool fits = text != nullptr && GetByteLength() + textLength < GetCapacity();
            Splice(i, 1, text, fits ? textLength : 0);
            // Steps over the inserted text, so that it is not translated again.
            i += fits ? textLength : 0;
        } else if (mapped == 0) {
            Splice(i, 1, nullptr, 0);
        } else {
            GetBuffer()[i++] = static_cast<char>(mapped);
        }
    }
    SetByteLength(GetByteLength());  // mapped bytes may start or end double-byte characters
}
