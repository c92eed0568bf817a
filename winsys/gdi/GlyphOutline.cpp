// Glyph metrics, bitmaps and outlines, outline font metrics and font enumeration.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <strings.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "winsys/gdi/Codepage1252.h"
#include "winsys/gdi/FontFaces.h"
#include "winsys/typemanager/Kernel16.h"
#include "winsys/gdi/TextPainter.h"

namespace {

// The value is the floor and the fraction counts up from it, also below zero: -0.5 is -32768,
// which splits into value -1 and fract 0x8000.
FIXED ToFixed(int32_t value) {
    return FIXED{static_cast<WORD>(value & 0xFFFF), static_cast<SHORT>(value >> 16)};
}

// The inverse of ToFixed: value -1 with fract 0x8000 gives -65536 + 32768 = -32768. It multiplies
// because the value may be negative.
FT_Fixed FromFixed(const FIXED& f) {
    return static_cast<FT_Fixed>((static_cast<int32_t>(f.value) * 65536) + f.fract);
}

// 26.6 pixels to 16.16.
POINTFX PointOf(const FT_Vector& v) {
    // Six fraction bits become sixteen, hence the shift by 10: 64, one pixel, turns into 65536. It
    // is done unsigned because left shifts of negative numbers are not defined in older C++.
    return POINTFX{ToFixed(static_cast<int32_t>(static_cast<uint32_t>(v.x) << 10)),
                   ToFixed(static_cast<int32_t>(static_cast<uint32_t>(v.y) << 10))};
}

FT_Vector Midpoint(const FT_Vector& a, const FT_Vector& b) {
    return FT_Vector{(a.x + b.x) / 2, (a.y + b.y) / 2};
}

// Writes native outline records straight into the bytes: a polygon header per contour,
// then a curve record per run of lines or splines, each header filled in when its run ends.
class OutlineWriter {
public:
    // Room for the outline's records however its points fall into runs: a header per
    // contour, and at most a run header and the start's midpoint per point.
    OutlineWriter(std::vector<uint8_t>* bytes, const FT_Outline& outline) : bytes_(*bytes) {
        // The writing methods copy at at_ without growing the bytes, so the room must cover the
        // worst case from the start. A triangle of three on-curve points gets 16 + 12 * 4 = 64
        // bytes and uses 36: its header, one run header and two points.
        size_t contours = static_cast<size_t>(outline.n_contours);
        size_t points = static_cast<size_t>(outline.n_points);
        bytes_.resize(sizeof(TTPOLYGONHEADER) * contours +
                      (2 * sizeof(WORD) + sizeof(POINTFX)) * (points + contours));
    }
    // Cuts the bytes to what was written.
    void Finish() { bytes_.resize(at_); }
    void Contour(const FT_Outline& outline, int first, int last);
    // Every point written, start points included.
    FT_BBox box{LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};

private:
    void Include(const FT_Vector& v) {
        box.xMin = std::min(box.xMin, v.x);
        box.yMin = std::min(box.yMin, v.y);
        box.xMax = std::max(box.xMax, v.x);
        box.yMax = std::max(box.yMax, v.y);
    }
    // Leaves a gap for the run's type and count, since the count is known only when EndRun comes
    // back to runAt_ to fill it.
    void StartRun(WORD type) {
        runAt_ = at_;
        runType_ = type;
        runCount_ = 0;
        at_ += 2 * sizeof(WORD);
    }
    void Add(const FT_Vector& v) {
        Include(v);
        POINTFX point = PointOf(v);
        std::memcpy(bytes_.data() + at_, &point, sizeof point);
        at_ += sizeof point;
        ++runCount_;
    }
    void EndRun() {
        // Type 0 means that no run is open, so Contour may call this before its first run and
        // again at its end.
        if (runType_ == 0) return;
        WORD header[2] = {runType_, runCount_};
        std::memcpy(bytes_.data() + runAt_, header, sizeof header);
        runType_ = 0;
    }

    // The caller's vector, which must outlive the writer. Positions in it are kept as offsets.
    std::vector<uint8_t>& bytes_;
    size_t at_ = 0;
    size_t runAt_ = 0;
    WORD runType_ = 0;
    WORD runCount_ = 0;
};

// One TT polygon: the start point is the contour's first on-curve point (or the midpoint
// of its first two control points), then runs of lines and of quadratic or cubic splines,
// each spline run ending on an on-curve point. The closing line back to the start point is
// left implied.
void OutlineWriter::Contour(const FT_Outline& outline, int first, int last) {
    int count = last - first + 1;
    // Indexes run past the end by less than one turn of the contour.
    auto wrap = [count](int i) { return i < count ? i : i - count; };
    auto tag = [&](int i) { return FT_CURVE_TAG(outline.tags[first + wrap(i)]); };
    auto point = [&](int i) { return outline.points[first + wrap(i)]; };
    int begin = 0;
    while (begin < count && tag(begin) != FT_CURVE_TAG_ON) begin++;
    bool allControls = begin == count;
    // The midpoint needs two points, which holds because MakeNativeOutline passes over contours
    // with fewer.
    FT_Vector start = allControls ? Midpoint(point(0), point(1)) : point(begin);
    if (allControls) begin = 0;
    size_t headerAt = at_;
    Include(start);
    TTPOLYGONHEADER header{0, TT_POLYGON_TYPE, PointOf(start)};
    std::memcpy(bytes_.data() + headerAt, &header, sizeof header);
    at_ += sizeof header;
    // With an on-curve start, count steps lead back to it. With control points only, the start
    // lies between points 0 and 1, so the walk takes point 1 to the last, wraps to point 0 and
    // then closes: four points take five steps.
    int steps = count + (allControls ? 1 : 0);
    for (int k = 1; k <= steps; k++) {
        bool closing = k == steps;
        bool on = closing || tag(begin + k) == FT_CURVE_TAG_ON;
        FT_Vector p = closing ? start : point(begin + k);
        // An on-curve point ends a spline run and belongs to it; whatever follows opens a new run.
        // For on A, on B, conic C, on D the records are a line run {B} and a spline run {C, D},
        // and the line from D to A is not written.
        if (on && runType_ != 0 && runType_ != TT_PRIM_LINE) {
            Add(p);
            EndRun();
        } else if (on) {
            if (closing) break;
            if (runType_ == 0) StartRun(TT_PRIM_LINE);
            Add(p);
        } else {
            // Conic control points in a row go out as they are, because the native format implies
            // the on-curve midpoint between each two of them. A change of type, for instance from
            // lines, first closes the open run.
            WORD spline = tag(begin + k) == FT_CURVE_TAG_CONIC ? TT_PRIM_QSPLINE : TT_PRIM_CSPLINE;
            if (runType_ != spline) {
                EndRun();
                StartRun(spline);
            }
            Add(p);
        }
    }
    EndRun();
    // The polygon's size counts its own header and all its runs, so it can only be written now,
    // over the zero put in the header's first field.
    DWORD size = static_cast<DWORD>(at_ - headerAt);
    std::memcpy(bytes_.data() + headerAt, &size, sizeof size);
}

bool IsIdentity(const MAT2& m) {
    return m.eM11.value == 1 && m.eM11.fract == 0 && m.eM22.value == 1 && m.eM22.fract == 0 &&
           m.eM12.value == 0 && m.eM12.fract == 0 && m.eM21.value == 0 && m.eM21.fract == 0;
}

// The unhinted outline in the font's pixels, with metrics taken from the outline itself:
// no bitmap is rendered, however large the font.
bool MakeNativeOutline(RealizedFont& font, uint32_t code, const MAT2& matrix,
                       RealizedFont::NativeOutline* made) {
    FT_Face face = font.face;
    // An embedded bitmap strike would leave the glyph slot without an outline, so bitmaps are
    // turned off. The outline lives in the face's single slot and lasts until the next glyph is
    // loaded.
    if (FT_Load_Char(face, code, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) return false;
    FT_Outline& outline = face->glyph->outline;
    if (!IsIdentity(matrix)) {
        // FT_Matrix lists xx, xy, yx, yy, and the new x is xx * x + xy * y. So eM21 goes second:
        // at 0.5 it slants the glyph, moving a point at height 10 right by 5.
        FT_Matrix transform{FromFixed(matrix.eM11), FromFixed(matrix.eM21), FromFixed(matrix.eM12),
                            FromFixed(matrix.eM22)};
        FT_Outline_Transform(&outline, &transform);
    }
    OutlineWriter writer(&made->bytes, outline);
    int first = 0;
    for (int c = 0; c < outline.n_contours; c++) {
        int last = outline.contours[c];
        // A contour of one point encloses nothing and is left out, of the box as well.
        if (last - first >= 1) writer.Contour(outline, first, last);
        first = last + 1;
    }
    writer.Finish();
    FT_BBox box = writer.box;
    // With no contour written, as for a space, the box is still inside out. Zeroed, it gives
    // metrics of 1 x 1 and an empty byte list, while the advance still counts.
    if (box.xMin > box.xMax) box = FT_BBox{0, 0, 0, 0};
    auto pixels = [](FT_Pos value) { return static_cast<LONG>(value >> 6); };
    // The box grows outward to whole pixels: the low edges round down and the high ones up. From
    // -10 to 65 in 26.6 units, left is -1 and right is (65 + 63) >> 6 = 2, so the width is 3.
    LONG left = pixels(box.xMin), right = pixels(box.xMax + 63);
    LONG bottom = pixels(box.yMin), top = pixels(box.yMax + 63);
    made->metrics =
        GLYPHMETRICS{static_cast<UINT>(std::max<LONG>(1, right - left)),
                     static_cast<UINT>(std::max<LONG>(1, top - bottom)), POINT{left, top},
                     static_cast<SHORT>((face->glyph->advance.x + 32) >> 6),
                     static_cast<SHORT>((face->glyph->advance.y + 32) >> 6)};
    return true;
}

// The identity outline of the last character is kept with the font: outlines are asked
// for twice, for their size and then for the bytes.
const RealizedFont::NativeOutline* NativeOutlineOf(RealizedFont& font, uint32_t code,
                                                   const MAT2& matrix) {
    // One buffer shared by all fonts: the pointer returned for a transformed outline holds good
    // only until the next such request.
    static RealizedFont::NativeOutline transformed;
    if (!IsIdentity(matrix)) {
        return MakeNativeOutline(font, code, matrix, &transformed) ? &transformed : nullptr;
    }
    RealizedFont::NativeOutline& kept = font.lastOutline;
    if (kept.unicode == code) return &kept;
    // Cleared before the rebuild and set only after it succeeds, so a failed load cannot leave a
    // code standing for an outline that was not made for it.
    kept.unicode = UINT32_MAX;
    if (!MakeNativeOutline(font, code, matrix, &kept)) return nullptr;
    kept.unicode = code;
    return &kept;
}

// A null buffer or a size of 0 asks for the length. A buffer that is too small gets GDI_ERROR and
// no bytes at all, and an empty outline returns 0.
DWORD CopyOut(const std::vector<uint8_t>& bytes, DWORD size, LPVOID buffer) {
    DWORD needed = static_cast<DWORD>(bytes.size());
    if (!buffer || size == 0) return needed;
    if (size < needed) return GDI_ERROR;
    if (needed > 0) std::memcpy(buffer, bytes.data(), needed);
    return needed;
}

void ScaledPoint(POINT* out, int32_t x, int32_t y, double scale) {
    *out =
        POINT{static_cast<LONG>(std::lround(x * scale)), static_cast<LONG>(std::lround(y * scale))};
}

}  // namespace

DWORD GetGlyphOutlineA(HDC dc, UINT character, UINT format, GLYPHMETRICS* metrics, DWORD size,
                       LPVOID buffer, const MAT2* matrix) {
    RealizedFont* font = FontOfDC(dc);
    if (!font || !metrics || !matrix) return GDI_ERROR;
    // Single bytes are read in code page 1252, so 0x80 becomes the euro sign, U+20AC; larger
    // values are taken as Unicode already.
    uint32_t code = character < 0x100 ? UnicodeOf1252(static_cast<uint8_t>(character)) : character;
    if (format == GGO_NATIVE) {
        const RealizedFont::NativeOutline* outline = NativeOutlineOf(*font, code, *matrix);
        if (!outline) return GDI_ERROR;
        *metrics = outline->metrics;
        return CopyOut(outline->bytes, size, buffer);
    }
    // The remaining formats use the font's rendered glyph image. Its metrics are filled in before
    // the format is checked, and an empty glyph reports 1 x 1 although its bitmap needs 0 bytes.
    const GlyphImage& glyph = font->GlyphOfCode(code);
    *metrics = GLYPHMETRICS{static_cast<UINT>(std::max(1, glyph.width)),
                            static_cast<UINT>(std::max(1, glyph.rows)),
                            POINT{glyph.left, glyph.top}, static_cast<SHORT>(glyph.advance), 0};
    if (format == GGO_METRICS) return 1;
    if (format != GGO_BITMAP) return GDI_ERROR;
    // Rows are padded to 32 bits: 8 pixels take 4 bytes and 33 take 8.
    DWORD stride = (static_cast<DWORD>(glyph.width) + 31) / 32 * 4;
    DWORD needed = stride * static_cast<DWORD>(glyph.rows);
    if (!buffer || size == 0) return needed;
    if (size < needed) return GDI_ERROR;
    auto out = static_cast<uint8_t*>(buffer);
    std::memset(out, 0, needed);
    for (int32_t y = 0; y < glyph.rows; y++) {
        // The image's rows are packed at their own pitch, which must not exceed the stride; the
        // padding after them keeps the zeros set above.
        std::memcpy(out + stride * y, glyph.bits.data() + static_cast<size_t>(y) * glyph.pitch,
                    static_cast<size_t>(glyph.pitch));
    }
    return needed;
}

namespace {

// The record and the four names behind it; the names' fields hold their offsets from the
// record's start.
std::vector<uint8_t> OutlineMetricsOf(RealizedFont* font) {
    FT_Face face = font->face;
    std::string family = font->family, style = font->style;
    std::string full = family + (style.empty() ? "" : " " + style);
    // Each name counts its closing zero, and the full name counts twice because it also serves as
    // the face name. "Sample" with style "Bold" adds 7 + 12 + 5 + 12 = 36 bytes. The sum must
    // match the put calls below, which fill exactly this room.
    UINT needed = static_cast<UINT>(sizeof(OUTLINETEXTMETRICA) + family.size() + 1 + full.size() +
                                    1 + style.size() + 1 + full.size() + 1);
    // FreeType returns null for a table the font lacks; the fields that depend on it then stay
    // zero.
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const TT_Postscript* post =
        static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
    const TT_Header* head = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD));
    double s = font->scale;
    auto px = [s](double units) { return static_cast<int>(std::lround(units * s)); };
    OUTLINETEXTMETRICA m{};
    m.otmSize = needed;
    m.otmTextMetrics = font->metrics;
    if (os2) {
        std::memcpy(&m.otmPanoseNumber, os2->panose, sizeof m.otmPanoseNumber);
        m.otmfsSelection = os2->fsSelection;
        m.otmfsType = os2->fsType;
        m.otmAscent = px(os2->sTypoAscender);
        m.otmDescent = px(os2->sTypoDescender);
        // The field is unsigned, so a negative gap is held at 0 instead of turning into a huge
        // number.
        m.otmLineGap = static_cast<UINT>(std::max(0, px(os2->sTypoLineGap)));
        m.otmsCapEmHeight = static_cast<UINT>(std::max(0, px(os2->sCapHeight)));
        m.otmsXHeight = static_cast<UINT>(std::max(0, px(os2->sxHeight)));
        ScaledPoint(&m.otmptSubscriptSize, os2->ySubscriptXSize, os2->ySubscriptYSize, s);
        ScaledPoint(&m.otmptSubscriptOffset, os2->ySubscriptXOffset, os2->ySubscriptYOffset, s);
        ScaledPoint(&m.otmptSuperscriptSize, os2->ySuperscriptXSize, os2->ySuperscriptYSize, s);
        ScaledPoint(&m.otmptSuperscriptOffset, os2->ySuperscriptXOffset, os2->ySuperscriptYOffset,
                    s);
        // At least one pixel, or the line would vanish at small sizes.
        m.otmsStrikeoutSize = static_cast<UINT>(std::max(1, px(os2->yStrikeoutSize)));
        m.otmsStrikeoutPosition = px(os2->yStrikeoutPosition);
    }
    m.otmsCharSlopeRise = 1;
    if (post) {
        // The table holds degrees in 16.16 and the field wants tenths: -12 degrees gives -120.
        m.otmItalicAngle = static_cast<int>((post->italicAngle >> 16) * 10);
        m.otmsUnderscoreSize = px(post->underlineThickness);
        m.otmsUnderscorePosition = px(post->underlinePosition);
    }
    m.otmEMSquare = face->units_per_EM;
    m.otmrcFontBox =
        RECT{px(face->bbox.xMin), px(face->bbox.yMax), px(face->bbox.xMax), px(face->bbox.yMin)};
    m.otmMacAscent = px(face->ascender);
    m.otmMacDescent = px(face->descender);
    // The descender is negative below the baseline, so adding it takes its depth away: height
    // 1200, ascender 900 and descender -250 leave a gap of 50 units.
    m.otmMacLineGap =
        static_cast<UINT>(std::max(0, px(face->height - face->ascender + face->descender)));
    m.otmusMinimumPPEM = head ? head->Lowest_Rec_PPEM : 0;
    std::vector<uint8_t> record(needed);
    auto bytes = reinterpret_cast<char*>(record.data());
    auto* metrics = reinterpret_cast<OUTLINETEXTMETRICA*>(record.data());
    size_t at = sizeof(OUTLINETEXTMETRICA);
    // Returns an offset dressed as a pointer. Real addresses would be wrong as soon as the record
    // is copied into a caller's buffer; callers add the record's address themselves.
    auto put = [&](const std::string& text) {
        std::memcpy(bytes + at, text.c_str(), text.size() + 1);
        LPSTR offset = reinterpret_cast<LPSTR>(at);
        at += text.size() + 1;
        return offset;
    };
    // Must come before the names are put, since it would overwrite their offsets with nulls.
    std::memcpy(metrics, &m, sizeof m);
    metrics->otmpFamilyName = put(family);
    metrics->otmpFaceName = put(full);
    metrics->otmpStyleName = put(style);
    metrics->otmpFullName = put(full);
    return record;
}

}  // namespace

UINT GetOutlineTextMetricsA(HDC dc, UINT size, OUTLINETEXTMETRICA* metrics) {
    RealizedFont* font = FontOfDC(dc);
    if (!font) return 0;
    // Built on the first request for this realized font and kept; later calls, and the usual pair
    // of one for the size and one for the data, only copy it.
    if (font->outlineMetrics.empty()) font->outlineMetrics = OutlineMetricsOf(font);
    UINT needed = static_cast<UINT>(font->outlineMetrics.size());
    if (!metrics) return needed;
    if (size < needed) return 0;
    std::memcpy(metrics, font->outlineMetrics.data(), needed);
    return needed;
}

int EnumFontFamiliesA(HDC dc, LPCSTR family, FONTENUMPROCA proc, LPARAM data) {
    if (!FindDC(dc) || !proc) return 0;
    const std::vector<FontFace>& faces = ListFontFaces();
    std::string last;
    // Stays 1 when no face matches and the callback never runs.
    int result = 1;
    for (const FontFace& face : faces) {
        // A named family yields each of its faces. Without a name, a face is offered only if its
        // family differs from the one offered just before, so one call per family depends on the
        // list keeping families together.
        bool wanted = family ? strcasecmp(face.family.c_str(), family) == 0 : face.family != last;
        if (!wanted) continue;
        last = face.family;
        ENUMLOGFONTA logical{};
        LOGFONTA& lf = logical.elfLogFont;
        lf.lfHeight = face.metrics.tmHeight;
        lf.lfWidth = face.metrics.tmAveCharWidth;
        lf.lfWeight = face.weight;
        lf.lfItalic = face.italic ? 1 : 0;
        lf.lfOutPrecision = OUT_TT_PRECIS;
        lf.lfPitchAndFamily = static_cast<BYTE>(face.fixedPitch ? FIXED_PITCH | FF_MODERN
                                                                : VARIABLE_PITCH | FF_SWISS);
        // The structure starts zeroed and the last byte is never written, so a long name is cut
        // but still terminated.
        std::strncpy(lf.lfFaceName, face.family.c_str(), LF_FACESIZE - 1);
        std::snprintf(logical.elfFullName, LF_FULLFACESIZE, "%s %s", face.family.c_str(),
                      face.style.c_str());
        std::strncpy(logical.elfStyle, face.style.c_str(), LF_FACESIZE - 1);
        NEWTEXTMETRICA metrics{};
        static_cast<TEXTMETRICA&>(metrics) = face.metrics;
        metrics.ntmSizeEM = face.unitsPerEm;
        metrics.ntmCellHeight = static_cast<UINT>(face.metrics.tmHeight);
        metrics.ntmAvgWidth = static_cast<UINT>(face.metrics.tmAveCharWidth);
        result = proc(&logical.elfLogFont, &metrics, TRUETYPE_FONTTYPE, data);
        // A zero from the callback ends the whole enumeration, the Type 1 families included.
        if (result == 0) return result;
    }
    // The Type Manager's faces are device fonts, by family.
    for (const std::string& name : Type1Families()) {
        if (family && strcasecmp(name.c_str(), family) != 0) continue;
        ENUMLOGFONTA logical{};
        std::strncpy(logical.elfLogFont.lfFaceName, name.c_str(), LF_FACESIZE - 1);
        logical.elfLogFont.lfWeight = FW_NORMAL;
        NEWTEXTMETRICA metrics{};
        result = proc(&logical.elfLogFont, &metrics, DEVICE_FONTTYPE, data);
        if (result == 0) break;
    }
    return result;
}
