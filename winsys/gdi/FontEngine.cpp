/*
 * Turns a logical font request into an opened FreeType face with Windows-style metrics, and
 * renders its glyphs to one-bit images on demand. A request is looked up among four recent ones,
 * then in a map keyed by eight of its fields, and only on a miss does fontconfig choose a file,
 * which is then opened, measured and sized. Emptying the map destroys its fonts and raises a
 * generation number, by which recent entries and font objects tell that the pointers they kept are
 * stale. A pointer from the cache is therefore good only until a later request empties it.
 */
#include "winsys/gdi/FontEngine.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>

#include "winsys/gdi/Codepage1252.h"
#include "winsys/gdi/FontFaces.h"
#include "winsys/gdi/GdiObjects.h"

namespace {

constexpr size_t kMaxRealized = 64;
constexpr const char* kDefaultFamily = "DejaVu Sans";

// A failed start is remembered as null and not tried again; OpenRealizedFont then gives null for
// every font.
FT_Library Library() {
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) made = nullptr;
        return made;
    }();
    return library;
}

// A weight of 0 or less counts as 400. The result is on fontconfig's own scale, where 400 becomes
// 80 and 700 becomes 200.
int FontconfigWeight(LONG weight) {
    if (weight <= 0) weight = FW_NORMAL;
    return FcWeightFromOpenType(std::clamp<int>(weight, 1, 1000));
}

bool FindFontFile(const LOGFONTA& font, std::string* path, int* index) {
    if (!StartFontconfig()) return false;
    FcPattern* pattern = FcPatternCreate();
    const char* family = font.lfFaceName[0] ? font.lfFaceName : kDefaultFamily;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kDefaultFamily));
    FcPatternAddInteger(pattern, FC_WEIGHT, FontconfigWeight(font.lfWeight));
    FcPatternAddInteger(pattern, FC_SLANT, font.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    FcChar8* file = nullptr;
    bool found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    // The file string belongs to the match, so the path is copied before the match is destroyed.
    if (found) {
        *path = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch) *index = 0;
    }
    FcPatternDestroy(match);
    return found;
}

int32_t Round(double value) {
    return static_cast<int32_t>(std::lround(value));
}

// Derives the pixel sizes from one scale, pixels per font unit. With a 2000-unit em, ascender 1800
// and descender 600, height 16 gives scale 16 / 2400, ascent 12, descent 4 and a 13-pixel em;
// height -11 gives scale 11 / 2000, ascent 10, descent 3 and an 11-pixel em. The height must not
// be 0, or the scale would be 0 too; OpenRealizedFont replaces it with 16.
void FillMetrics(RealizedFont* font, LONG height) {
    FT_Face face = font->face;
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const TT_Postscript* post =
        static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
    double units = face->units_per_EM;
    double ascender = os2 ? os2->usWinAscent : face->ascender;
    double descender = os2 ? os2->usWinDescent : -face->descender;
    if (ascender + descender <= 0) ascender = units, descender = 0;
    TEXTMETRICA& m = font->metrics;
    if (height > 0) {
        font->scale = height / (ascender + descender);
        m.tmAscent = Round(ascender * font->scale);
        // Taking the remainder instead of rounding again keeps ascent plus descent equal to the
        // requested height.
        m.tmDescent = height - m.tmAscent;
    } else {
        font->scale = -height / units;
        m.tmAscent = Round(ascender * font->scale);
        m.tmDescent = Round(descender * font->scale);
    }
    font->ppem = std::max(1, Round(units * font->scale));
    m.tmHeight = m.tmAscent + m.tmDescent;
    m.tmInternalLeading = std::max(0, m.tmHeight - font->ppem);
    double lineGap = face->height - (face->ascender - face->descender);
    m.tmExternalLeading = std::max(
        0,
        Round((face->ascender - face->descender + lineGap - ascender - descender) * font->scale));
    m.tmAveCharWidth =
        Round((os2 ? os2->xAvgCharWidth : face->max_advance_width / 2) * font->scale);
    m.tmMaxCharWidth = Round(face->max_advance_width * font->scale);
    m.tmWeight = (face->style_flags & FT_STYLE_FLAG_BOLD) ? FW_BOLD : FW_NORMAL;
    if (os2 && os2->usWeightClass >= 100) m.tmWeight = os2->usWeightClass;
    m.tmDigitizedAspectX = m.tmDigitizedAspectY = 96;
    m.tmFirstChar = 0x20;
    m.tmLastChar = 0xFF;
    m.tmDefaultChar = 0x1F;
    m.tmBreakChar = 0x20;
    m.tmItalic = font->request.lfItalic ? 1 : 0;
    m.tmUnderlined = font->request.lfUnderline ? 1 : 0;
    m.tmStruckOut = font->request.lfStrikeOut ? 1 : 0;
    bool fixed = FT_IS_FIXED_WIDTH(face);
    // Despite its name, TMPF_FIXED_PITCH marks a variable-pitch font.
    m.tmPitchAndFamily = static_cast<BYTE>((fixed ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR |
                                           TMPF_TRUETYPE | (fixed ? FF_MODERN : FF_SWISS));
    m.tmCharSet = font->request.lfCharSet;
    if (post) {
        // The position is negative below the baseline, hence the sign change. The clamp keeps the
        // offset within the descent: with a descent of 4 it is 1 to 3.
        font->underlineOffset = std::clamp(Round(-post->underlinePosition * font->scale), 1,
                                           std::max(1, int(m.tmDescent) - 1));
        font->underlineThickness = std::max(1, Round(post->underlineThickness * font->scale));
    }
    font->strikeOffset =
        -std::max(1, Round((os2 ? os2->yStrikeoutPosition : units / 4) * font->scale));
}

std::unique_ptr<RealizedFont> MakeFont(const LOGFONTA& request) {
    std::string path;
    int index = 0;
    if (!FindFontFile(request, &path, &index)) return nullptr;
    return OpenRealizedFont(path, index, request);
}

using FontKey = std::tuple<LONG, LONG, LONG, BYTE, BYTE, BYTE, BYTE, std::string>;

// Requests that differ only in fields left out here, such as escapement or quality, or in the
// letter case of the face name share one realized font, whose request field is that of the first
// one.
FontKey KeyOf(const LOGFONTA& font) {
    std::string face(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE));
    std::transform(face.begin(), face.end(), face.begin(),
                   [](char c) { return char(std::tolower(c)); });
    return {font.lfHeight,    font.lfWidth,     font.lfWeight,  font.lfItalic,
            font.lfUnderline, font.lfStrikeOut, font.lfCharSet, face};
}

}  // namespace

// Fontconfig keeps its configuration until it is finalized; do that at exit so that the
// memory it holds is given back.
bool StartFontconfig() {
    static bool started = [] {
        if (!FcInit()) return false;
        std::atexit(FcFini);
        return true;
    }();
    return started;
}

std::unique_ptr<RealizedFont> OpenRealizedFont(const std::string& path, int index,
                                               const LOGFONTA& request) {
    FT_Library library = Library();
    if (!library) return nullptr;
    auto font = std::make_unique<RealizedFont>();
    font->request = request;
    if (FT_New_Face(library, path.c_str(), index, &font->face) != 0) {
        // Keeps the destructor from closing a face that was not opened.
        font->face = nullptr;
        return nullptr;
    }
    FT_Face face = font->face;
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) return nullptr;
    ReadFaceNames(face, &font->family, &font->style);
    FillMetrics(font.get(), request.lfHeight == 0 ? 16 : request.lfHeight);
    // Sizes are in 1/64 pixel, since at 72 dpi a point is a pixel. With an em of 13, an average
    // width of 8 and lfWidth 10, xSize is 832 * 10 / 8 = 1040, which is 16.25 pixels.
    FT_F26Dot6 ySize = FT_F26Dot6{font->ppem} * 64, xSize = ySize;
    if (request.lfWidth > 0 && font->metrics.tmAveCharWidth > 0) {
        xSize = std::max<FT_F26Dot6>(64, ySize * request.lfWidth / font->metrics.tmAveCharWidth);
        font->metrics.tmAveCharWidth = request.lfWidth;
    }
    if (FT_Set_Char_Size(face, xSize, ySize, 72, 72) != 0) return nullptr;
    return font;
}

RealizedFont::~RealizedFont() {
    if (face) FT_Done_Face(face);
}

const GlyphImage& RealizedFont::Glyph(uint8_t character) {
    return GlyphOfCode(UnicodeOf1252(character));
}

const GlyphImage& RealizedFont::GlyphOfCode(uint32_t unicode) {
    auto found = glyphs_.find(unicode);
    if (found != glyphs_.end()) return found->second;
    // The entry is made before loading, so a glyph that fails stays cached without an image and is
    // not tried again. References into an unordered_map survive later insertions, so glyphs handed
    // out earlier stay valid as long as the font.
    GlyphImage& image = glyphs_[unicode];
    FT_UInt index = FT_Get_Char_Index(face, unicode);
    if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) != 0) return image;
    FT_GlyphSlot slot = face->glyph;
    // Rounds 1/64 pixels to whole ones: 620 gives 652 >> 6 = 10. It is set before rendering, so a
    // glyph that cannot be drawn still advances.
    image.advance = static_cast<int32_t>((slot->advance.x + 32) >> 6);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return image;
    const FT_Bitmap& bitmap = slot->bitmap;
    image.left = slot->bitmap_left;
    image.top = slot->bitmap_top;
    image.width = static_cast<int32_t>(bitmap.width);
    image.rows = static_cast<int32_t>(bitmap.rows);
    image.pitch = (image.width + 7) / 8;
    image.bits.assign(static_cast<size_t>(image.pitch) * image.rows, 0);
    for (int32_t y = 0; y < image.rows; y++) {
        const uint8_t* row = bitmap.buffer + static_cast<ptrdiff_t>(bitmap.pitch) * y;
        // FreeType may pad its rows, so each is copied at the image's own pitch.
        std::memcpy(image.bits.data() + static_cast<size_t>(y) * image.pitch, row, image.pitch);
    }
    return image;
}

int32_t RealizedFont::TextWidth(const char* text, size_t length) {
    int32_t width = 0;
    for (size_t i = 0; i < length; i++) width += Advance(static_cast<uint8_t>(text[i]));
    return width;
}

namespace {

// Counts the times the cache was emptied, so that a font object or a recent request knows
// whether the realized font it kept is still alive.
uint32_t gCacheGeneration = 1;

// The cache is emptied before the new font is made, so the pointer returned survives the clearing.
// Failures are not stored and are tried again on the next request.
RealizedFont* RealizeKeyed(const LOGFONTA& font) {
    static std::map<FontKey, std::unique_ptr<RealizedFont>> cache;
    FontKey key = KeyOf(font);
    auto found = cache.find(key);
    if (found != cache.end()) return found->second.get();
    if (cache.size() >= kMaxRealized) {
        cache.clear();
        ++gCacheGeneration;
    }
    std::unique_ptr<RealizedFont> made = MakeFont(font);
    RealizedFont* result = made.get();
    if (made) cache.emplace(key, std::move(made));
    return result;
}

// The last few requests, compared byte for byte in front of the keyed cache: the same few
// fonts are made again and again.
struct RecentRequest {
    LOGFONTA request{};
    RealizedFont* font = nullptr;
    uint32_t generation = 0;
};

}  // namespace

RealizedFont* RealizeFont(const LOGFONTA& font) {
    static RecentRequest recent[4];
    static size_t nextRecent = 0;
    for (const RecentRequest& entry : recent) {
        // The generation is checked before the pointer is handed out, since emptying the cache
        // destroyed the fonts of older entries. Stray bytes after the end of a face name only
        // cause a miss here; the keyed cache can still find the font.
        if (entry.font && entry.generation == gCacheGeneration &&
            std::memcmp(&entry.request, &font, sizeof font) == 0)
            return entry.font;
    }
    RealizedFont* result = RealizeKeyed(font);
    if (result) recent[nextRecent++ % 4] = RecentRequest{font, result, gCacheGeneration};
    return result;
}

RealizedFont* RealizeFontOf(HFONT handle) {
    FontObject* font = FindFont(handle);
    if (!font) return nullptr;
    if (!font->realized || font->realizedGeneration != gCacheGeneration) {
        font->realized = RealizeFont(font->font);
        // Read after RealizeFont, which may itself raise the generation.
        font->realizedGeneration = gCacheGeneration;
    }
    return font->realized;
}
