// Tracing every glyph of DejaVu Sans through the platform's glyph outlines (font made at
// its em square, native outline fetched and walked into path callbacks), beside FreeType
// loading and decomposing the same glyphs unhinted into callbacks of its own.

#include <benchmark/benchmark.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <string>
#include <vector>

#include "drawing2d/text/GlyphRecord.h"
#include "drawing2d/text/TextStyle.h"
#include "foundation/strings/FixedStrings.h"
#include "platform/fonts/GlyphOutlines.h"

namespace {

// Receives the outlines of both benchmarks. The sum mixes in the end point of each move, line or
// curve, so that the traced coordinates are used; control points are left out on both sides.
// ClosePath adds to calls alone, having no point to add.
class CountingPath : public TPathCallbacks {
public:
    void MoveTo(const FixedVector2& p, int16_t) override { Add(p); }
    void LineTo(const FixedVector2& p) override { Add(p); }
    void QuadraticTo(const FixedVector2&, const FixedVector2& p) override { Add(p); }
    void CubicTo(const FixedVector2&, const FixedVector2&, const FixedVector2& p) override {
        Add(p);
    }
    void ClosePath() override { ++calls; }
    int64_t calls = 0;
    int64_t sum = 0;

private:
    void Add(const FixedVector2& p) {
        ++calls;
        sum += p.x.raw ^ p.y.raw;
    }
};

std::string DejaVuSansFile() {
    FcInit();
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:style=Book"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    // Fontconfig returns its closest match, not necessarily the exact name asked for.
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* file = nullptr;
    std::string path;
    // The string belongs to match, so it is copied into path before the pattern is destroyed. With
    // no match the path stays empty.
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
        path = reinterpret_cast<const char*>(file);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return path;
}

// Every character the face maps, outside the code page's 0x80 .. 0x9F (where the
// program's byte codes name other characters), with its glyph index.
struct FaceGlyphs {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::vector<FT_ULong> codes;
    std::vector<FT_UInt> indexes;

    FaceGlyphs() {
        FT_Init_FreeType(&library);
        // On failure face stays null and both lists stay empty; the destructor then releases the
        // library alone.
        if (FT_New_Face(library, DejaVuSansFile().c_str(), 0, &face) != 0) return;
        FT_UInt index = 0;
        // FreeType sets index to 0 once the character map is exhausted, which ends the loop.
        for (FT_ULong code = FT_Get_First_Char(face, &index); index != 0;
             code = FT_Get_Next_Char(face, code, &index)) {
            // The glyph record takes a 16-bit code: 0x1D400 would be cut to 0xD400 and trace
            // another character. Skipping here, before both pushes, keeps codes and indexes in
            // step, so both benchmarks cover the same glyphs.
            if (code > 0xFFFF || (code >= 0x80 && code <= 0x9F)) continue;
            codes.push_back(code);
            indexes.push_back(index);
        }
    }
    ~FaceGlyphs() {
        if (face) FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
};

FaceGlyphs& Glyphs() {
    // Built on first use and shared, so the font lookup and the walk over its characters happen
    // once, outside the timed loops.
    static FaceGlyphs glyphs;
    return glyphs;
}

void BM_TraceGlyphOutlines(benchmark::State& state) {
    FaceGlyphs& glyphs = Glyphs();
    TTextStyle style;
    style.SetFontName(RString63("DejaVu Sans"));
    style.SetTechnology(TTextStyle::kTrueType);
    style.SetStyleFlagsExact(0);
    CountingPath path;
    TGlyphRecord glyph;
    for (auto _ : state) {
        for (FT_ULong code : glyphs.codes) {
            glyph.characterCode = static_cast<uint16_t>(code);
            benchmark::DoNotOptimize(GetGlyphOutline(glyph, style, path));
        }
    }
    benchmark::DoNotOptimize(path.sum);
    // The path gathers calls over all passes, hence the division by passes times glyphs: 8000
    // calls in 2 passes over 100 glyphs make 40.
    state.counters["calls/glyph"] = static_cast<double>(path.calls) /
                                    static_cast<double>(state.iterations() * glyphs.codes.size());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(glyphs.codes.size()));
}
BENCHMARK(BM_TraceGlyphOutlines)->Unit(benchmark::kMillisecond);

int CountMove(const FT_Vector* to, void* user) {
    static_cast<CountingPath*>(user)->sum += to->x ^ to->y;
    ++static_cast<CountingPath*>(user)->calls;
    // Zero tells FreeType to go on; another value would stop the decomposition.
    return 0;
}
int CountConic(const FT_Vector*, const FT_Vector* to, void* user) {
    return CountMove(to, user);
}
int CountCubic(const FT_Vector*, const FT_Vector*, const FT_Vector* to, void* user) {
    return CountMove(to, user);
}

void BM_FreeTypeDecomposeBaseline(benchmark::State& state) {
    FaceGlyphs& glyphs = Glyphs();
    // At 72 dpi a point is a pixel, so this size makes one font unit one pixel: an em of 2048 is
    // passed as 131072 in 26.6 form. The width of 0 means the same as the height.
    FT_Set_Char_Size(glyphs.face, 0, FT_F26Dot6{glyphs.face->units_per_EM} * 64, 72, 72);
    // Moves and lines share one callback because their signatures agree. The zero shift and delta
    // leave coordinates unchanged.
    const FT_Outline_Funcs funcs{CountMove, CountMove, CountConic, CountCubic, 0, 0};
    CountingPath path;
    for (auto _ : state) {
        for (FT_UInt index : glyphs.indexes) {
            // Embedded bitmaps are refused because only an outline can be decomposed. Each load
            // overwrites the face's single glyph slot, so the outline must be walked before the
            // next load.
            if (FT_Load_Glyph(glyphs.face, index, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0)
                continue;
            FT_Outline_Decompose(&glyphs.face->glyph->outline, &funcs, &path);
        }
    }
    benchmark::DoNotOptimize(path.sum);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(glyphs.indexes.size()));
}
BENCHMARK(BM_FreeTypeDecomposeBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
