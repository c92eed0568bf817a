/*
 * Builds the sorted list of installed TrueType faces and picks the names a face goes by.
 * Fontconfig lists the scalable fonts; those in the right format are opened through
 * OpenRealizedFont for their names and metrics and closed again, as the list keeps only copied
 * values. A name comes from the best-ranked record that fits the 8-bit code page, and the font
 * engine uses the same name reader for the fonts it opens. The list is made on first use and stays
 * unchanged afterwards.
 */
#include "winsys/gdi/FontFaces.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

#include <algorithm>
#include <cstring>
#include <tuple>

#include "winsys/gdi/Codepage1252.h"
#include "winsys/gdi/FontEngine.h"

namespace {

constexpr int kEnumerationCellHeight = 16;

// A name record's text in the code page; false when a character has no byte there.
bool DecodeName(const FT_SfntName& name, std::string* text) {
    text->clear();
    if (name.platform_id == TT_PLATFORM_MACINTOSH) {
        for (FT_UInt i = 0; i < name.string_len; ++i) {
            // Above 0x7F Macintosh Roman and the code page differ, so only ASCII bytes are taken
            // over.
            if (name.string[i] >= 0x80) return false;
            text->push_back(static_cast<char>(name.string[i]));
        }
        return !text->empty();
    }
    for (FT_UInt i = 0; i + 1 < name.string_len; i += 2) {
        uint32_t unit = uint32_t{name.string[i]} << 8 | name.string[i + 1];
        int byte = 0;
        while (byte < 256 && UnicodeOf1252(static_cast<uint8_t>(byte)) != unit) ++byte;
        // Fails on a NUL and on units no byte stands for, which include the halves of surrogate
        // pairs.
        if (byte == 0 || byte == 256) return false;
        text->push_back(static_cast<char>(byte));
    }
    return !text->empty();
}

// Windows English names first, then any Windows name, then Macintosh Roman English.
int RankOf(const FT_SfntName& name) {
    if (name.platform_id == TT_PLATFORM_MICROSOFT)
        return name.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES ? 3 : 2;
    if (name.platform_id == TT_PLATFORM_MACINTOSH && name.encoding_id == TT_MAC_ID_ROMAN &&
        name.language_id == TT_MAC_LANGID_ENGLISH)
        return 1;
    return 0;
}

// Only a strictly better rank replaces the name, so the first of equal records wins, and a record
// that cannot be decoded leaves the way open for a lower-ranked one. On failure the text is left
// as it was.
bool ReadName(FT_Face face, FT_UShort nameID, std::string* text) {
    int best = 0;
    FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != nameID) continue;
        int rank = RankOf(name);
        std::string decoded;
        if (rank > best && DecodeName(name, &decoded)) {
            best = rank;
            *text = decoded;
        }
    }
    return best > 0;
}

bool IsTrueTypeFace(FcPattern* pattern) {
    FcChar8* format = nullptr;
    int index = 0;
    if (FcPatternGetString(pattern, FC_FONTFORMAT, 0, &format) != FcResultMatch) return false;
    if (FcPatternGetInteger(pattern, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    // Named instances of variable fonts repeat their default face's names.
    return std::strcmp(reinterpret_cast<const char*>(format), "TrueType") == 0 &&
           (index >> 16) == 0;
}

bool ReadFace(FcPattern* pattern, FontFace* face) {
    FcChar8* file = nullptr;
    int index = 0, spacing = FC_PROPORTIONAL;
    if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch) return false;
    FcPatternGetInteger(pattern, FC_INDEX, 0, &index);
    FcPatternGetInteger(pattern, FC_SPACING, 0, &spacing);
    LOGFONTA request{};
    request.lfHeight = kEnumerationCellHeight;
    std::unique_ptr<RealizedFont> font =
        OpenRealizedFont(reinterpret_cast<const char*>(file), index, request);
    // A family name must leave room for the terminator in lfFaceName, so it has to be shorter than
    // LF_FACESIZE.
    if (!font || !FT_IS_SFNT(font->face) || font->family.empty() ||
        font->family.size() >= LF_FACESIZE)
        return false;
    FT_Face ft = font->face;
    face->family = font->family;
    face->style = font->style;
    face->metrics = font->metrics;
    face->weight = font->metrics.tmWeight;
    face->italic = (ft->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    // The metrics took the italic flag from the request, which was upright here, so it is set
    // again from the face.
    face->metrics.tmItalic = face->italic ? 1 : 0;
    face->fixedPitch = spacing == FC_MONO || FT_IS_FIXED_WIDTH(ft);
    face->unitsPerEm = ft->units_per_EM;
    return true;
}

std::vector<FontFace> ReadFontFaces() {
    std::vector<FontFace> faces;
    if (!StartFontconfig()) return faces;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // The listed patterns carry only these four properties; a further one read in IsTrueTypeFace
    // or ReadFace has to be added here.
    FcObjectSet* fields = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FONTFORMAT, FC_SPACING, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, fields);
    FcObjectSetDestroy(fields);
    FcPatternDestroy(pattern);
    if (!set) return faces;
    for (int i = 0; i < set->nfont; i++) {
        FontFace face;
        if (IsTrueTypeFace(set->fonts[i]) && ReadFace(set->fonts[i], &face)) faces.push_back(face);
    }
    // The set owns the patterns and their strings; by now the faces hold copies.
    FcFontSetDestroy(set);
    std::sort(faces.begin(), faces.end(), [](const FontFace& a, const FontFace& b) {
        return std::tie(a.family, a.weight, a.italic, a.style) <
               std::tie(b.family, b.weight, b.italic, b.style);
    });
    return faces;
}

}  // namespace

const std::vector<FontFace>& ListFontFaces() {
    static const std::vector<FontFace> faces = ReadFontFaces();
    return faces;
}

void ReadFaceNames(FT_Face face, std::string* family, std::string* style) {
    if (!ReadName(face, TT_NAME_ID_FONT_FAMILY, family))
        *family = face->family_name ? face->family_name : "";
    if (!ReadName(face, TT_NAME_ID_FONT_SUBFAMILY, style))
        *style = face->style_name ? face->style_name : "";
}
