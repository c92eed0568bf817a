// Text output and measurement with the DC's font.

#include <cstring>

#include "winsys/gdi/TextPainter.h"

namespace {

size_t LengthOf(LPCSTR text, int length) {
    if (!text) return 0;
    return length < 0 ? std::strlen(text) : static_cast<size_t>(length);
}

}  // namespace

RealizedFont* FontOfDC(HDC dc) {
    DeviceContext* context = FindDC(dc);
    return context ? RealizeFontOf(context->state.font) : nullptr;
}

int32_t PaintTextRun(DrawTarget& target, RealizedFont& font, int32_t x, int32_t baseline,
                     const char* text, size_t length, const INT* dx) {
    uint32_t value = target.ValueOf(target.State().textColor);
    Paint ink = Paint::Solid(value);
    uint8_t copy = Rop3Index(PATCOPY);
    int32_t start = x;
    for (size_t i = 0; i < length; i++) {
        const GlyphImage& glyph = font.Glyph(static_cast<uint8_t>(text[i]));
        int32_t left = x + glyph.left, top = baseline - glyph.top;
        for (int32_t row = 0; row < glyph.rows; row++) {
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
        x += dx ? dx[i] : glyph.advance;
    }
    int32_t width = x - start;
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
        abc.abcA = glyph.width ? glyph.left : 0;
        abc.abcB = static_cast<UINT>(glyph.width);
        abc.abcC = glyph.advance - abc.abcA - glyph.width;
    }
    return TRUE;
}

BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length,
                 const INT* dx) {
    DrawTarget target(dc);
    RealizedFont* font = FontOfDC(dc);
    if (!target.Valid() || !font || (length > 0 && !text)) return FALSE;
    DcState& state = target.DC()->state;
    bool updatePosition = state.textAlign & TA_UPDATECP;
    POINT origin = target.ToDevice(updatePosition ? state.position.x : x,
                                   updatePosition ? state.position.y : y);
    int32_t width = 0;
    for (UINT i = 0; i < length; i++)
        width += dx ? dx[i] : font->Advance(static_cast<uint8_t>(text[i]));
    int32_t left = origin.x;
    UINT horizontal = state.textAlign & TA_CENTER;
    if (horizontal == TA_CENTER)
        left -= width / 2;
    else if (horizontal == TA_RIGHT)
        left -= width;
    int32_t baseline = origin.y;
    UINT vertical = state.textAlign & TA_BASELINE;
    if (vertical == TA_TOP)
        baseline += font->metrics.tmAscent;
    else if (vertical == TA_BOTTOM)
        baseline -= font->metrics.tmDescent;
    Paint background = Paint::Solid(target.ValueOf(state.bkColor));
    uint8_t copy = Rop3Index(PATCOPY);
    RECT box{0, 0, 0, 0};
    if (rect) {
        POINT a = target.ToDevice(rect->left, rect->top),
              b = target.ToDevice(rect->right, rect->bottom);
        box = RECT{a.x, a.y, b.x, b.y};
        if (options & ETO_OPAQUE) FillDeviceRect(target, box, background, copy);
        if (options & ETO_CLIPPED) target.IntersectClip(box);
    }
    if (state.bkMode == OPAQUE && !(rect && (options & ETO_OPAQUE))) {
        int32_t top = baseline - font->metrics.tmAscent;
        FillDeviceRect(target, RECT{left, top, left + width, top + font->metrics.tmHeight},
                       background, copy);
    }
    PaintTextRun(target, *font, left, baseline, text, length, dx);
    if (updatePosition) {
        int32_t move = horizontal == TA_CENTER ? 0 : horizontal == TA_RIGHT ? -width : width;
        state.position.x = static_cast<LONG>(uint32_t(state.position.x) + uint32_t(move));
    }
    return TRUE;
}

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length) {
    if (length < 0) return FALSE;
    return ExtTextOutA(dc, x, y, 0, nullptr, text, static_cast<UINT>(LengthOf(text, length)),
                       nullptr);
}
