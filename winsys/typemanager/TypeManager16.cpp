// The Type Manager's 16-bit module: Type 1 faces found through fontconfig and traced by
// FreeType, offered through ATMIsUp, ATMFontAvailable and ATMGetOutline. Its outline
// callbacks are far calls to the caller's 16-bit code.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstring>
#include <string>

#include "winsys/api/WinGDI.h"
#include "winsys/gdi/Codepage1252.h"
#include "winsys/gdi/FontEngine.h"
#include "winsys/typemanager/Kernel16.h"
#include "winsys/typemanager/Selectors16.h"

namespace {

// Serves only as the handle FindModule16 compares; no descriptor is allocated for it here.
constexpr WORD kTypeManagerModule = 0x0A06;
constexpr WORD kTypeManagerCode = 0x0A11;
// Room for eight entries of 16 bytes, of which StartTypeManager16 fills three.
constexpr DWORD kCodeBytes = 128;
// ATMGetOutline's answers.
constexpr DWORD kNoFont = 0xFFFF;  // -1

// The code selector points straight into `code`, so this object must outlive the selector; State
// keeps it static.
struct TypeManager16 {
    uint8_t code[kCodeBytes] = {};
    bool installed = true;
    bool started = false;
};

TypeManager16& State() {
    static TypeManager16 state;
    return state;
}

// The file of the installed Type 1 face of the family nearest the weight and slant; empty
// when the family has no Type 1 face of that style.
std::string Type1FaceFile(const std::string& family, int weight, bool italic) {
    if (!StartFontconfig() || family.empty()) return {};
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddString(pattern, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("Type 1"));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_WEIGHT, FC_SLANT, nullptr);
    // FcFontList returns only faces that match the pattern, where a best-match query would put
    // another family in place of a missing one.
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    std::string file;
    // The weight is reduced to bold or not: 500 looks for a regular face, 600 and 700 for a bold
    // one.
    const int wantedWeight = weight >= 600 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
    for (int i = 0; set && i < set->nfont && file.empty(); ++i) {
        // These defaults stand for a face that records no weight or slant, which then counts as
        // regular and upright.
        int faceWeight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        FcChar8* path = nullptr;
        FcPatternGetInteger(set->fonts[i], FC_WEIGHT, 0, &faceWeight);
        FcPatternGetInteger(set->fonts[i], FC_SLANT, 0, &slant);
        const bool bold = faceWeight >= FC_WEIGHT_DEMIBOLD;
        // Oblique faces count as italic, since any slant other than roman does. The first face
        // that agrees on both points ends the loop.
        if (bold != (wantedWeight == FC_WEIGHT_BOLD) || (slant != FC_SLANT_ROMAN) != italic)
            continue;
        // The path belongs to the font set, so it is copied into the string before the set is
        // destroyed.
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &path) == FcResultMatch)
            file = reinterpret_cast<const char*>(path);
    }
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return file;
}

// Checks one byte at a time because the length is not known beforehand. The text ends at a zero
// byte, at the end of the block or after 255 characters, whichever comes first.
std::string String16(DWORD address) {
    std::string text;
    for (DWORD i = 0; i < 255; ++i) {
        const uint8_t* c = Address16(address + i, 1);
        if (c == nullptr || *c == 0) break;
        text.push_back(static_cast<char>(*c));
    }
    return text;
}

// Pushes x before y, each with its high word first: 1.5 is 0x00018000 in 16.16 and goes out as
// 0x0001, 0x8000.
void PutPoint(std::vector<WORD>& words, FT_Pos x, FT_Pos y) {
    for (FT_Pos value : {x, y}) {
        const auto bits = static_cast<uint32_t>(value);
        words.push_back(static_cast<WORD>(bits >> 16));
        words.push_back(static_cast<WORD>(bits));
    }
}

// The state FreeType hands back to the four outline callbacks: the far addresses to call and the
// progress of the trace. Once `refused` is set it stays set, and no more 16-bit code is called for
// this glyph.
struct OutlineCall {
    DWORD moveTo, lineTo, curveTo, closePath;
    FT_Matrix matrix;
    FT_Fixed unitsPerEm;
    // True between a move and the close of its contour.
    bool open = false;
    bool refused = false;
    // The current point in font units, kept because ConicTo needs the start of its curve.
    FT_Vector last{};

    // A font unit through the matrix, in 16.16.
    void Map(const FT_Vector* in, FT_Pos* x, FT_Pos* y) const {
        // Dividing by the em first makes the matrix a scale per em: 500 of 1000 units gives 0x8000
        // (0.5), and an xx of 12.0 turns that into 6.0.
        const FT_Fixed ux = FT_DivFix(in->x, unitsPerEm), uy = FT_DivFix(in->y, unitsPerEm);
        *x = FT_MulFix(ux, matrix.xx) + FT_MulFix(uy, matrix.xy);
        *y = FT_MulFix(ux, matrix.yx) + FT_MulFix(uy, matrix.yy);
    }
    bool Call(DWORD address, std::initializer_list<const FT_Vector*> points) {
        if (refused) return false;
        std::vector<WORD> words;
        for (const FT_Vector* p : points) {
            FT_Pos x, y;
            Map(p, &x, &y);
            PutPoint(words, x, y);
        }
        // An answer of 0 is a refusal. CallCode16 also gives 0 where no code is placed, so a bad
        // callback address ends the trace in the same way.
        refused = CallCode16(address, std::move(words)) == 0;
        return !refused;
    }
    bool Close() {
        if (!open) return true;
        // Cleared before the call so that a contour is closed at most once, even when the callback
        // refuses.
        open = false;
        if (refused) return false;
        refused = CallCode16(closePath, {}) == 0;
        return !refused;
    }
};

int MoveTo(const FT_Vector* to, void* user) {
    auto* call = static_cast<OutlineCall*>(user);
    // FreeType reports no end of contour, so the start of the next one closes the one before. A
    // nonzero return makes FreeType stop the decomposition.
    if (!call->Close()) return 1;
    call->open = true;
    call->last = *to;
    return call->Call(call->moveTo, {to}) ? 0 : 1;
}

int LineTo(const FT_Vector* to, void* user) {
    auto* call = static_cast<OutlineCall*>(user);
    call->last = *to;
    return call->Call(call->lineTo, {to}) ? 0 : 1;
}

// Type 1 outlines are cubic; a quadratic piece is raised to a cubic one.
int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* call = static_cast<OutlineCall*>(user);
    // A reference to call->last, so that field may be updated only after c1 has been computed.
    const FT_Vector& from = call->last;
    // Each control point lies two thirds of the way from an end to the quadratic one: from (0,0)
    // by (30,60) to (60,0) gives (20,40) and (40,40).
    const FT_Vector c1{from.x + 2 * (control->x - from.x) / 3, from.y + 2 * (control->y - from.y) / 3};
    const FT_Vector c2{to->x + 2 * (control->x - to->x) / 3, to->y + 2 * (control->y - to->y) / 3};
    call->last = *to;
    return call->Call(call->curveTo, {&c1, &c2, to}) ? 0 : 1;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* call = static_cast<OutlineCall*>(user);
    call->last = *to;
    return call->Call(call->curveTo, {c1, c2, to}) ? 0 : 1;
}

// ATMGetOutline(context, character, matrix, move to, line to, curve to, close path, user):
// the context as four words; the matrix a far pointer to six 16.16 values (a, b, c, d,
// tx, ty). 0 when traced, -8 when a callback refused (its buffer did not grow), -1 when
// the context's font is no Type 1 face or the face cannot be read.
DWORD GetOutline(Arguments16& a) {
    uintptr_t context = 0;
    // The most significant word comes first: 0, 0, 0x1234, 0x5678 build 0x12345678. The reads
    // below must keep the order of the argument list.
    for (int i = 0; i < 4; ++i) context = context << 16 | a.Word();
    const WORD character = a.Word();
    const DWORD matrixAddress = a.Dword();
    OutlineCall call{};
    call.moveTo = a.Dword();
    call.lineTo = a.Dword();
    call.curveTo = a.Dword();
    call.closePath = a.Dword();
    HDC dc = reinterpret_cast<HDC>(context);
    LOGFONTA font{};
    if (GetObjectA(GetCurrentObject(dc, OBJ_FONT), sizeof font, &font) == 0) return kNoFont;
    const std::string file = Type1FaceFile(font.lfFaceName, font.lfWeight, font.lfItalic);
    const uint8_t* matrix = Address16(matrixAddress, 24);
    if (file.empty() || matrix == nullptr) return kNoFont;
    auto fixed = [&](int i) {
        int32_t value;
        // Copied bytewise because a 16-bit block gives no promise of alignment.
        std::memcpy(&value, matrix + 4 * i, 4);
        return FT_Fixed{value};
    };
    // FT_Matrix lists xx, xy, yx, yy, so b and c change places: x becomes a*x + c*y and y becomes
    // b*x + d*y.
    call.matrix = {fixed(0), fixed(2), fixed(1), fixed(3)};
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0) return kNoFont;
    DWORD answer = kNoFont;
    // Codes below 256 are converted from code page 1252; larger ones are looked up as they are.
    const FT_ULong code = character < 256 ? UnicodeOf1252(static_cast<uint8_t>(character)) : character;
    // Without scaling the outline stays in font units, which Map expects when it divides by
    // units_per_EM.
    if (FT_New_Face(library, file.c_str(), 0, &face) == 0 &&
        FT_Load_Char(face, code, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) == 0 &&
        face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        call.unitsPerEm = face->units_per_EM;
        const FT_Outline_Funcs funcs{MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
        FT_Outline_Decompose(&face->glyph->outline, &funcs, &call);
        // No move follows the last contour, so it is closed here, before `refused` is read for the
        // answer.
        call.Close();
        answer = call.refused ? 0xFFF8 : 0;
    }
    // The face goes first, since FT_Done_FreeType destroys the faces that are still open. It is
    // null when the file could not be opened.
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(library);
    return answer;
}

// ATMFontAvailable(face name, weight, italic, underline, strike-out, far pointer to the
// is-ATM word): 1 when a Type 1 face of the family and style is installed.
DWORD FontAvailable(Arguments16& a) {
    const std::string name = String16(a.Dword());
    const WORD weight = a.Word();
    const WORD italic = a.Word();
    // Underline and strike-out do not affect the search; they are read only to reach the pointer
    // behind them.
    a.Word();
    a.Word();
    uint8_t* isATM = Address16(a.Dword(), 2);
    const bool found = !Type1FaceFile(name, weight, italic != 0).empty();
    // The answer is written as a little-endian word, and skipped when the address does not cover
    // two bytes.
    if (isATM != nullptr) isATM[0] = found, isATM[1] = 0;
    return found;
}

}  // namespace

std::vector<std::string> Type1Families() {
    std::vector<std::string> families;
    if (!State().installed || !StartFontconfig()) return families;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("Type 1"));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* family = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch)
            families.push_back(reinterpret_cast<const char*>(family));
    }
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    // std::unique drops only neighbouring duplicates, so the sort must come first. Duplicates are
    // common, as each style of a family is a face of its own.
    std::sort(families.begin(), families.end());
    families.erase(std::unique(families.begin(), families.end()), families.end());
    return families;
}

// The module's code: each entry 16 bytes apart, each ending in a far return.
void StartTypeManager16() {
    TypeManager16& state = State();
    // A second start does nothing, which keeps the module from being registered twice.
    if (state.started || !state.installed) return;
    state.started = true;
    std::memset(state.code, 0x90, sizeof state.code);
    Module16 module{"ATM", kTypeManagerModule, {}};
    const std::pair<const char*, Code16> entries[] = {
        {"ATMIsUp", [](Arguments16&) -> DWORD { return 1; }},
        {"ATMFontAvailable", FontAvailable},
        {"ATMGetOutline", GetOutline},
    };
    // Must come before the loop, since PlaceCode16 refuses a selector that has not been allocated.
    AllocateSelectorAt(kTypeManagerCode, state.code, sizeof state.code, true);
    WORD offset = 0;
    for (const auto& [name, code] : entries) {
        PlaceCode16(kTypeManagerCode, offset, code);
        // The last byte of the 16: the entry at offset 16 has its return at 31. Calls go through
        // the placed routine and do not run these bytes.
        state.code[offset + 15] = 0xCB;
        // Selector in the high word, offset in the low one: ATMFontAvailable gets 0x0A110010.
        module.entries.push_back({name, DWORD{kTypeManagerCode} << 16 | offset});
        offset += 16;
    }
    // Registered last because the table keeps a copy, which must already hold the entries.
    RegisterModule16(module);
}

// Type1Families follows the new value at once, StartTypeManager16 at its next call; a module
// already registered stays.
void SetTypeManagerInstalled(bool installed) {
    State().installed = installed;
}

// Clears only the flag. The selector and module go with ForgetModules16; starting again without
// that would register a second module of the same name.
void ForgetTypeManager16() {
    State().started = false;
}
