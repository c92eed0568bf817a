/*
 * Names the tags that mark blocks and fields in the drawing text, each a four-character code fixed
 * at compile time. The drawing writer puts one in front of each block it opens and each value line
 * it writes. A code is part of the stored format, so one changed here no longer matches text
 * written with the old one.
 */
#pragma once
#include <cstdint>

#include "foundation/utilities/ValueRecords.h"

// The tags of the drawing token format.
namespace drawing_tokens {

// Shorter tags are filled up with blanks to four characters, and the blanks belong to the code.
inline constexpr uint32_t kDrawing = FourCharCode("pv  ");
inline constexpr uint32_t kBounds = FourCharCode("bb2D");
// Carries six numbers, row by row: two matrix elements, then that row's translation.
inline constexpr uint32_t kMatrix = FourCharCode("m2  ");
inline constexpr uint32_t kGroup = FourCharCode("pg  ");
inline constexpr uint32_t kCompound = FourCharCode("pc  ");
inline constexpr uint32_t kMode = FourCharCode("mode");
inline constexpr uint32_t kType = FourCharCode("type");
// One style block serves both shapes and font runs.
inline constexpr uint32_t kStyle = FourCharCode("styl");
// Fill and stroke each carry five numbers: a model number, then four components.
inline constexpr uint32_t kFill = FourCharCode("fill");
inline constexpr uint32_t kStroke = FourCharCode("strk");
inline constexpr uint32_t kWidth = FourCharCode("wdth");
inline constexpr uint32_t kIsFilled = FourCharCode("isfi");
inline constexpr uint32_t kCap = FourCharCode("cap ");
inline constexpr uint32_t kJoin = FourCharCode("join");
inline constexpr uint32_t kText = FourCharCode("px  ");
inline constexpr uint32_t kAlignment = FourCharCode("algn");
inline constexpr uint32_t kTop = FourCharCode("top ");
inline constexpr uint32_t kBottom = FourCharCode("bot ");
inline constexpr uint32_t kLeft = FourCharCode("left");
inline constexpr uint32_t kRight = FourCharCode("rght");
inline constexpr uint32_t kScale = FourCharCode("scal");
inline constexpr uint32_t kIndent = FourCharCode("indt");
inline constexpr uint32_t kFontRun = FourCharCode("frun");
inline constexpr uint32_t kFontName = FourCharCode("fnam");
inline constexpr uint32_t kSize = FourCharCode("size");
inline constexpr uint32_t kCharacterSpacingH = FourCharCode("csph");
inline constexpr uint32_t kCharacterSpacingV = FourCharCode("cspv");
inline constexpr uint32_t kWordSpacingH = FourCharCode("wsph");
inline constexpr uint32_t kWordSpacingV = FourCharCode("wspv");
inline constexpr uint32_t kBaselineShift = FourCharCode("base");
inline constexpr uint32_t kKerning = FourCharCode("kern");
inline constexpr uint32_t kLeading = FourCharCode("rled");
inline constexpr uint32_t kStyleFlags = FourCharCode("fsty");
inline constexpr uint32_t kCharacter = FourCharCode("char");
inline constexpr uint32_t kPath = FourCharCode("p2  ");
// A start or a line carries one point, a quadratic two and a cubic three, the end point last, so
// their lines hold 2, 2, 4 and 6 numbers.
inline constexpr uint32_t kStart = FourCharCode("st  ");
inline constexpr uint32_t kSegments = FourCharCode("ss  ");
inline constexpr uint32_t kLine = FourCharCode("s1  ");
inline constexpr uint32_t kQuadratic = FourCharCode("s2  ");
inline constexpr uint32_t kCubic = FourCharCode("s3  ");

}  // namespace drawing_tokens
