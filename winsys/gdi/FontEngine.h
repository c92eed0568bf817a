#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "winsys/api/WinGDI.h"

// Fonts found through fontconfig and rasterized by FreeType. A logical font is realized
// at a pixel size: a negative height asks for that character (em) height, a positive
// one for that cell height (ascent plus descent), zero for a 16-pixel cell. Glyphs are
// hinted and rendered as one-bit images, so text is the same on every run and on every
// kind of surface, palette screens included.

struct FT_FaceRec_;

struct GlyphImage {
    int32_t left = 0;  // from the origin to the image's left column
    int32_t top = 0;   // from the baseline up to the image's top row
    int32_t width = 0;
    int32_t rows = 0;
    int32_t pitch = 0;  // bytes per row, most significant bit leftmost
    int32_t advance = 0;
    std::vector<uint8_t> bits;
    bool Bit(int32_t x, int32_t y) const {
        return (bits[y * pitch + (x >> 3)] >> (7 - (x & 7))) & 1;
    }
};

class RealizedFont {
public:
    ~RealizedFont();
    TEXTMETRICA metrics{};
    FT_FaceRec_* face = nullptr;
    int32_t ppem = 0;
    double scale = 0;  // pixels per font unit
    std::string family;
    std::string style;
    LOGFONTA request{};

    // The glyph of a character of the 8-bit code page.
    const GlyphImage& Glyph(uint8_t character);
    const GlyphImage& GlyphOfCode(uint32_t unicode);
    int32_t Advance(uint8_t character) { return Glyph(character).advance; }
    int32_t TextWidth(const char* text, size_t length);
    // Underline and strike-out lines: offset below the baseline (negative: above) and
    // thickness, in pixels.
    int32_t underlineOffset = 1;
    int32_t underlineThickness = 1;
    int32_t strikeOffset = -3;

    // The native outline last made with the identity matrix, kept for the fetch that
    // follows a size query.
    struct NativeOutline {
        uint32_t unicode = UINT32_MAX;
        GLYPHMETRICS metrics{};
        std::vector<uint8_t> bytes;
    };
    NativeOutline lastOutline;
    // GetOutlineTextMetricsA's answer, made on first request.
    std::vector<uint8_t> outlineMetrics;

private:
    std::unordered_map<uint32_t, GlyphImage> glyphs_;
};

// The realized form of a logical font; null when no font file can be found or read.
// Realized fonts are kept and shared.
RealizedFont* RealizeFont(const LOGFONTA& font);
RealizedFont* RealizeFontOf(HFONT font);

// The font of a file's face realized for the request; null when it cannot be read or is
// not scalable. Not kept.
std::unique_ptr<RealizedFont> OpenRealizedFont(const std::string& path, int index,
                                               const LOGFONTA& request);
// Fontconfig's configuration, loaded on first use; false when it cannot be.
bool StartFontconfig();
