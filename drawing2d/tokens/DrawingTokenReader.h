#pragma once
#include <cstdint>

class FontList;
class RStream;
class TDrawing;

// Groups nest in the token text by recursion, and so do the shapes read from them: a
// group block deeper than this fails with -36.
inline constexpr int32_t kMostDrawingGroupNesting = 64;

// Reads a drawing token block into a new drawing owned by the caller. The caller has read
// the block's tag ('pv') and the block starts at its "{". The text becomes drawing calls
// sent into the drawing, so the drawing's own checks apply: a segment or path end
// without 'st' fails with 1013, a glyph of a run whose font is not found with 1019. Texts
// are skipped while the font list holds no font; a run whose font name is unknown takes
// the list's current font. Path coordinates beyond +-8191.75 are replaced by 0, and
// replacedCoordinate, when given, tells whether that happened. Unknown tags and blocks
// are skipped. On failure no drawing reaches the caller.
TDrawing* ReadDrawingTokens(RStream& stream, bool* replacedCoordinate = nullptr);
TDrawing* ReadDrawingTokens(RStream& stream, FontList& fonts, bool* replacedCoordinate);
