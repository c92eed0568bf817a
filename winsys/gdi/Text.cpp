// Text output and measurement with the DC's font.

#include <cstring>

#include "winsys/gdi/TextPainter.h"

RealizedFont* FontOfDC(HDC dc) {
    DeviceContext* context = FindDC(dc);
    return context ? RealizeFontOf(context->state.font) : nullptr;
}

int32_t PaintTextRun(DrawTarget& target, RealizedFont& font, int32_t x, int32_t baseline,
                     const char* text, size_t length) {
    // The text colour is converted once, since it is the same for the whole run.
    uint32_t value = target.ValueOf(target.State().textColor);
    Paint ink = Paint::Solid(value);
    uint8_t copy = Rop3Index(PATCOPY);
    int32_t start = x;
    for (size_t i = 0; i < length; i++) {
        // The cast keeps bytes from 0x80 up positive where char is signed, so they select glyphs
        // 128 to 255.
        const GlyphImage& glyph = font.Glyph(static_cast<uint8_t>(text[i]));
        // glyph.top counts upwards from the baseline: with baseline 20 and top 9 the first row
        // lands on y 11.
        int32_t left = x + glyph.left, top = baseline - glyph.top;
        for (int32_t row = 0; row < glyph.rows; row++) {
            // Neighbouring set pixels are joined into one span per fill. A row 0110111 gives the
            // half-open spans 1 to 3 and 4 to 7, relative to left.
            int32_t column = 0;
            while (column < glyph.width) {
                if (!glyph.Bit(column, row)) {
                    column++;
                    continue;
                }
                int32_t end = column;
                while (end < glyph.width && glyph.Bit(end, row)) end++;
                FillSpan(target, top + row, left + column, left + end, ink, copy);
                column = end;
            }
        }
        // The pen moves by the advance, not the image width, so a glyph without pixels, such as a
        // blank, still takes its room.
        x += glyph.advance;
    }
    int32_t width = x - start;
    // Both lines run from the first pen position to the last, so they also cover blanks and side
    // bearings.
    if (font.request.lfUnderline) PaintUnderline(target, font, start, x, baseline);
    if (font.request.lfStrikeOut) {
        FillDeviceRect(
            target, RECT{start, baseline + font.strikeOffset, x, baseline + font.strikeOffset + 1},
            ink, copy);
    }
    return width;
}

void PaintUnderline(DrawTarget& target, RealizedFont& font, int32_t x0, int32_t x1,
                    int32_t baseline) {
    Paint ink = Paint::Solid(target.ValueOf(target.State().textColor));
    int32_t y = baseline + font.underlineOffset;
    FillDeviceRect(target, RECT{x0, y, x1, y + font.underlineThickness}, ink, Rop3Index(PATCOPY));
}

BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics) {
    RealizedFont* font = FontOfDC(dc);
    if (!font || !metrics) return FALSE;
    *metrics = font->metrics;
    return TRUE;
}

// Answers the bytes stored, terminator included, or the bytes needed when face is null. A
// five-letter name needs 6; with size 4 it is cut to three letters and a zero, and the answer is
// 4.
int GetTextFaceA(HDC dc, int size, LPSTR face) {
    RealizedFont* font = FontOfDC(dc);
    if (!font) return 0;
    int needed = static_cast<int>(font->family.size()) + 1;
    if (!face) return needed;
    if (size <= 0) return 0;
    int n = std::min(size - 1, needed - 1);
    std::memcpy(face, font->family.data(), static_cast<size_t>(n));
    face[n] = 0;
    return n + 1;
}

BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, SIZE* size) {
    RealizedFont* font = FontOfDC(dc);
    // Null text is accepted with length 0; the height is then still filled in.
    if (!font || !size || length < 0 || (length > 0 && !text)) return FALSE;
    size->cx = font->TextWidth(text, static_cast<size_t>(length));
    size->cy = font->metrics.tmHeight;
    return TRUE;
}

BOOL GetTextExtentPointA(HDC dc, LPCSTR text, int length, SIZE* size) {
    return GetTextExtentPoint32A(dc, text, length, size);
}

BOOL GetCharWidth32A(HDC dc, UINT first, UINT last, INT* widths) {
    RealizedFont* font = FontOfDC(dc);
    // The 0xFF limit keeps c inside the 8-bit character set and also lets the loop end, as c could
    // not pass the largest UINT. The caller's array needs last - first + 1 entries.
    if (!font || !widths || first > last || last > 0xFF) return FALSE;
    for (UINT c = first; c <= last; c++) widths[c - first] = font->Advance(static_cast<uint8_t>(c));
    return TRUE;
}

BOOL GetCharWidthA(HDC dc, UINT first, UINT last, INT* widths) {
    return GetCharWidth32A(dc, first, last, widths);
}

BOOL GetCharABCWidthsA(HDC dc, UINT first, UINT last, ABC* widths) {
    RealizedFont* font = FontOfDC(dc);
    if (!font || !widths || first > last || last > 0xFF) return FALSE;
    for (UINT c = first; c <= last; c++) {
        const GlyphImage& glyph = font->Glyph(static_cast<uint8_t>(c));
        ABC& abc = widths[c - first];
        // The three parts add up to the advance: left 1, width 5 and advance 7 give 1, 5 and 1. A
        // glyph without pixels has its whole advance in abcC.
        abc.abcA = glyph.width ? glyph.left : 0;
        abc.abcB = static_cast<UINT>(glyph.width);
        abc.abcC = glyph.advance - abc.abcA - glyph.width;
    }
    return TRUE;
}

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count) {
    DrawTarget target(dc);
    RealizedFont* font = FontOfDC(dc);
    if (!target.Valid() || !font || count < 0 || (count > 0 && !text)) return FALSE;
    size_t length = static_cast<size_t>(count);
    DcState& state = target.DC()->state;
    // With TA_UPDATECP the text starts at the DC's current position, and x and y are ignored.
    bool updatePosition = state.textAlign & TA_UPDATECP;
    POINT origin = target.ToDevice(updatePosition ? state.position.x : x,
                                   updatePosition ? state.position.y : y);
    int32_t width = 0;
    // The run is measured before drawing because centring, right alignment and the background need
    // its width.
    for (size_t i = 0; i < length; i++) width += font->Advance(static_cast<uint8_t>(text[i]));
    int32_t left = origin.x;
    // The bits of TA_CENTER include that of TA_RIGHT, so the field is masked whole and compared
    // for equality; testing single bits would take centred text for right-aligned.
    UINT horizontal = state.textAlign & TA_CENTER;
    if (horizontal == TA_CENTER)
        left -= width / 2;
    else if (horizontal == TA_RIGHT)
        left -= width;
    int32_t baseline = origin.y;
    // TA_BASELINE likewise covers the bit of TA_BOTTOM. For baseline alignment neither branch
    // below applies, as origin.y already is the baseline.
    UINT vertical = state.textAlign & TA_BASELINE;
    if (vertical == TA_TOP)
        baseline += font->metrics.tmAscent;
    else if (vertical == TA_BOTTOM)
        baseline -= font->metrics.tmDescent;
    Paint background = Paint::Solid(target.ValueOf(state.bkColor));
    uint8_t copy = Rop3Index(PATCOPY);
    // The cell is filled before the glyphs, which it would otherwise cover.
    if (state.bkMode == OPAQUE) {
        int32_t top = baseline - font->metrics.tmAscent;
        FillDeviceRect(target, RECT{left, top, left + width, top + font->metrics.tmHeight},
                       background, copy);
    }
    PaintTextRun(target, *font, left, baseline, text, length);
    if (updatePosition) {
        // The position moves to the far end of the text: right for left-aligned text, left for
        // right-aligned, not at all for centred. The unsigned sum wraps instead of overflowing a
        // signed value.
        int32_t move = horizontal == TA_CENTER ? 0 : horizontal == TA_RIGHT ? -width : width;
        state.position.x = static_cast<LONG>(uint32_t(state.position.x) + uint32_t(move));
    }
    return TRUE;
}
