#pragma once
#include <string>
#include <vector>

#include "winsys/api/WinGDI.h"

struct FT_FaceRec_;

// The installed TrueType faces, as the font enumeration offers them: faces with TrueType
// outlines only (CFF, Type 1 and bitmap faces are left out), each under the family and
// style names Windows would give it, so that a family has at most its regular, bold,
// italic and bold italic faces while condensed or light faces form families of their own.
struct FontFace {
    std::string family;
    std::string style;
    int weight = FW_NORMAL;
    bool italic = false;
    bool fixedPitch = false;
    UINT unitsPerEm = 2048;
    TEXTMETRICA metrics{};  // at a 16-pixel cell
};

// Sorted by family, weight, italic and style; read once.
const std::vector<FontFace>& ListFontFaces();

// The face's family and style names from its Windows (else Macintosh) English name
// records 1 and 2, in the 8-bit code page; FreeType's names when it has none that fit.
void ReadFaceNames(FT_FaceRec_* face, std::string* family, std::string* style);
