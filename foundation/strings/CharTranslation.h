#pragma once
#include <cstdint>

#include "foundation/objects/RObject.h"

// Translation between the file character set and the platform character set. Each
// direction has a 256-byte map (0 removes the character, 27 replaces it by a text from
// the direction's escape list) and an optional escape list: a length byte L followed by
// L bytes of entries, each the character, its replacement text and a NUL.
class CharTranslation : public RObject {
public:
    static constexpr uint8_t kEscape = 27;
    static constexpr int32_t kFromFile = 0;
    static constexpr int32_t kToFile = 1;

    ~CharTranslation() override;

    // Reads the maps and escape lists from the data of a 'TRSL' resource; false when the
    // data is too short to hold both maps.
    bool Load(const uint8_t* data, int32_t length);

    uint8_t Map(int32_t direction, uint8_t character) const { return maps_[direction][character]; }
    // The replacement text of character, or null when the list has none.
    const char* FindEscape(uint8_t character, int32_t direction) const;

private:
    uint8_t maps_[2][256] = {};
    uint8_t* escapes_[2] = {};  // the length byte, the entries, then a NUL of our own
};

// The process's translation: built at start-up from the 'TRSL' data, freed at the end.
// Without it texts are not translated.
void LoadCharTranslation(const uint8_t* data, int32_t length);
void FreeCharTranslation();
const CharTranslation* GetCharTranslation();
