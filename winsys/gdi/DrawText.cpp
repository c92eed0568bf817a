// Formatted text in a rectangle: alignment, line breaking, mnemonic prefixes, ellipses.

#include <algorithm>
#include <cstring>
#include <string>

#include "winsys/gdi/TextPainter.h"

namespace {

// A line of shown characters; marked ones are underlined (they followed a "&").
struct Line {
    std::string text;
    // Holds one flag for each character of text; code that changes one must change the other, as
    // drawing indexes both together.
    std::vector<bool> marked;
};

// "&File" becomes "File" with the F marked, and "&&" becomes one unmarked "&". A lone "&" at the
// end is dropped.
Line StripPrefixes(const char* text, size_t length, bool prefixes) {
    Line line;
    for (size_t i = 0; i < length; i++) {
        bool mark = false;
        if (prefixes && text[i] == '&') {
            if (++i == length) break;
            mark = text[i] != '&';
        }
        line.text.push_back(text[i]);
        line.marked.push_back(mark);
    }
    return line;
}

Line Part(const Line& line, size_t from, size_t to) {
    Line part;
    part.text = line.text.substr(from, to - from);
    part.marked.assign(line.marked.begin() + static_cast<ptrdiff_t>(from),
                       line.marked.begin() + static_cast<ptrdiff_t>(to));
    return part;
}

// Greedy breaking at spaces; a word wider than the limit stays whole on its own line.
void BreakWords(const Line& paragraph, RealizedFont& font, int32_t limit,
                std::vector<Line>* lines) {
    const std::string& s = paragraph.text;
    size_t start = 0;
    while (true) {
        // fits is the end of the last word accepted for this line. An empty paragraph pushes one
        // empty line, so blank lines keep their height.
        size_t end = start, fits = start;
        while (end < s.size()) {
            size_t wordEnd = end;
            while (wordEnd < s.size() && s[wordEnd] == ' ') wordEnd++;
            while (wordEnd < s.size() && s[wordEnd] != ' ') wordEnd++;
            // The width is measured from the line's start, spaces included. The fits > start test
            // lets the first word through at any width, without which an overlong word would never
            // advance the loop.
            if (fits > start && font.TextWidth(s.data() + start, wordEnd - start) > limit) break;
            fits = end = wordEnd;
        }
        lines->push_back(Part(paragraph, start, fits));
        if (fits >= s.size()) return;
        // The spaces at a break belong to neither line: "one two three" with room for "one two"
        // gives "one two" and "three". Trailing spaces alone do not start another line.
        start = fits;
        while (start < s.size() && s[start] == ' ') start++;
        if (start >= s.size()) return;
    }
}

void Ellipsize(Line* line, RealizedFont& font, int32_t limit) {
    if (font.TextWidth(line->text.data(), line->text.size()) <= limit) return;
    int32_t dots = font.TextWidth("...", 3);
    // Characters are removed until the rest and the dots fit together. If the dots alone are too
    // wide, the text empties and the line is just "...".
    while (!line->text.empty() &&
           font.TextWidth(line->text.data(), line->text.size()) + dots > limit) {
        line->text.pop_back();
        line->marked.pop_back();
    }
    line->text += "...";
    // The dots need flags too, since the underline loop reads one for each character.
    line->marked.resize(line->text.size(), false);
}

std::vector<Line> LayOut(const char* text, size_t length, UINT format, RealizedFont& font,
                         int32_t limit) {
    std::vector<Line> lines;
    bool prefixes = !(format & DT_NOPREFIX);
    bool single = format & DT_SINGLELINE;
    size_t start = 0;
    while (start <= length) {
        size_t end = start;
        if (!single) {
            while (end < length && text[end] != '\n' && text[end] != '\r') end++;
        } else {
            end = length;
        }
        // Prefixes are removed before anything is measured, so a dropped "&" takes no width in
        // breaking or alignment.
        Line paragraph = StripPrefixes(text + start, end - start, prefixes);
        if ((format & DT_WORDBREAK) && !single)
            BreakWords(paragraph, font, limit, &lines);
        else
            lines.push_back(paragraph);
        if (end >= length) break;
        // A carriage return with a line feed counts as one break: in "a\r\nb" the first line ends
        // at 1 and the next starts at 3.
        start = end + ((text[end] == '\r' && end + 1 < length && text[end + 1] == '\n') ? 2 : 1);
        // A break at the very end adds no empty line, so "a\n" is one line and "a\n\n" is two.
        if (start == length) break;
    }
    if (format & DT_END_ELLIPSIS) {
        for (Line& line : lines) Ellipsize(&line, font, limit);
    }
    return lines;
}

}  // namespace

// Returns the text height, or 0 on failure. A negative length means the text ends at its null, and
// a null text is accepted only with length 0.
int DrawTextA(HDC dc, LPCSTR text, int length, LPRECT rect, UINT format) {
    RealizedFont* font = FontOfDC(dc);
    if (!font || !rect || (!text && length != 0)) return 0;
    size_t n = length < 0 ? std::strlen(text) : static_cast<size_t>(length);
    // Taken from the logical rectangle, which works for device widths because ToDevice only shifts
    // points.
    int32_t limit = rect->right - rect->left;
    std::vector<Line> lines = LayOut(text, n, format, *font, limit);
    int32_t lineHeight = font->metrics.tmHeight +
                         ((format & DT_EXTERNALLEADING) ? font->metrics.tmExternalLeading : 0);
    int32_t total = lineHeight * static_cast<int32_t>(lines.size());
    // Measuring ends before a DrawTarget is made, so it draws nothing and needs no drawable
    // surface. Only the right and bottom edges are changed.
    if (format & DT_CALCRECT) {
        int32_t widest = 0;
        for (const Line& line : lines)
            widest = std::max(widest, font->TextWidth(line.text.data(), line.text.size()));
        rect->right = rect->left + widest;
        rect->bottom = rect->top + total;
        return total;
    }
    DrawTarget target(dc);
    if (!target.Valid()) return 0;
    const DcState& state = target.State();
    POINT a = target.ToDevice(rect->left, rect->top),
          b = target.ToDevice(rect->right, rect->bottom);
    // This narrows the clip of the current target only, so the DC's own clip region is as before
    // afterwards.
    if (!(format & DT_NOCLIP)) target.IntersectClip(RECT{a.x, a.y, b.x, b.y});
    int32_t top = a.y;
    bool single = format & DT_SINGLELINE;
    // Vertical placement applies to single-line text alone. A 16-high line centred in a 40-high
    // rectangle starts 12 below its top.
    if (single && (format & DT_VCENTER))
        top = a.y + (b.y - a.y - lineHeight) / 2;
    else if (single && (format & DT_BOTTOM))
        top = b.y - lineHeight;
    Paint background = Paint::Solid(target.ValueOf(state.bkColor));
    for (size_t i = 0; i < lines.size(); i++) {
        const Line& line = lines[i];
        int32_t width = font->TextWidth(line.text.data(), line.text.size());
        int32_t x = a.x;
        if (format & DT_CENTER)
            x = a.x + (b.x - a.x - width) / 2;
        else if (format & DT_RIGHT)
            x = b.x - width;
        int32_t lineTop = top + lineHeight * static_cast<int32_t>(i);
        int32_t baseline = lineTop + font->metrics.tmAscent;
        // The background goes down before the glyphs, which it would otherwise cover. It spans
        // just the line's own width, not the rectangle's.
        if (state.bkMode == OPAQUE) {
            FillDeviceRect(target, RECT{x, lineTop, x + width, lineTop + lineHeight}, background,
                           Rop3Index(PATCOPY));
        }
        PaintTextRun(target, *font, x, baseline, line.text.data(), line.text.size());
        // The "&" characters are already gone at this point; the flag merely leaves out the
        // underlines.
        if (format & DT_HIDEPREFIX) continue;
        int32_t cursor = x;
        for (size_t k = 0; k < line.text.size(); k++) {
            // The cast keeps characters above 127 from turning into negative codes where char is
            // signed.
            int32_t advance = font->Advance(static_cast<uint8_t>(line.text[k]));
            if (line.marked[k]) PaintUnderline(target, *font, cursor, cursor + advance, baseline);
            cursor += advance;
        }
    }
    // For centred or bottom-aligned text the result runs from the rectangle's top to the text's
    // bottom: 12 + 16 = 28 in the centred case above.
    return (single && (format & (DT_VCENTER | DT_BOTTOM))) ? top - a.y + total : total;
}
