#pragma once
#include <cstdint>

class RString;

// The text style of the user interface, as the settings record holds it: face bits
// (1 bold, 2 italic, ...), a byte not used, the size in points, the measured line height
// (0 until measured) and a NUL-terminated font name of at most 31 characters. The default
// is plain 12-point "A", which stands for the user-interface font.
//
// The line height is measured by the platform's fonts, which install the measure when
// they are made; until then a style measures 0 and keeps nothing.
struct UITextStyle {
    static constexpr int32_t kMaxFontNameLength = 31;

    uint8_t face = 0;
    uint8_t unused = 0;
    int16_t size = 12;
    int16_t lineHeight = 0;
    char fontName[32] = {'A'};

    void Set(const RString& name, int16_t newSize, uint8_t newFace);
    uint8_t GetFace() const { return face; }
    void SetFace(uint8_t newFace) { face = newFace; }
    int16_t GetSize() const { return size; }
    // A new size makes the line height be measured again.
    void SetSize(int16_t newSize);
    void GetFontName(RString& name) const;
    // Names longer than 31 characters are cut to 31.
    void SetFontName(const RString& name);
    void SetFontName(const char* name);

    // The cached line height, measured first when there is none.
    int16_t GetLineHeight();
    int16_t MeasureLineHeight();

    // "A" or "a" at size 0 or 9: the user-interface font. Names compare case-sensitively.
    bool IsUIPlaceholderFont() const;
    // An empty name or "Chicago" at size 0 or 12: the system font.
    bool IsSystemFont() const;

    // Reads the 'TxSt' resource of the ID from the current resource chain: face, a byte
    // ignored, size, a colour ignored, the counted font name. A missing resource raises -5;
    // the style changes only when the whole record was read.
    void ReadFromResource(int16_t id);
};
