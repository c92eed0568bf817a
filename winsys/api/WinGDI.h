/*
 * Declares the drawing interface: plain records and constants first, then the functions that take
 * them. Drawing goes through an HDC, which carries state such as the selected pen, brush, font and
 * bitmap, the colours, the origins and the clip region. A caller fills a description record or
 * passes plain values to a Create call, selects the handle it gets back, draws, selects the
 * previous object again and then deletes its own. The inline overloads convert typed handles to
 * HGDIOBJ and forward to one general function, so the kind of object is known to the compiler but
 * is not checked by the cast itself.
 */
#pragma once
#include <cstdint>

#include "winsys/api/WinDef.h"

// The drawing services of the window system: device contexts over memory pixel maps,
// drawing objects, regions, palettes, bitmaps and text. Coordinates are 32-bit; regions
// and clipping work in 16-bit device coordinates, so anything beyond +-32767 is clipped
// away. Handles are numbers that are never reused: a deleted or foreign handle makes a
// call fail instead of touching memory.

struct GdiObjectTag;
// Separate tag types make the handle kinds unrelated pointers: passing a font where a bitmap is
// wanted does not compile, and overloads such as those of SelectObject can be chosen by kind.
struct PenHandleTag;
struct BitmapHandleTag;
struct FontHandleTag;
struct PaletteHandleTag;

using HGDIOBJ = GdiObjectTag*;
using HPEN = PenHandleTag*;
using HBITMAP = BitmapHandleTag*;
using HFONT = FontHandleTag*;
using HPALETTE = PaletteHandleTag*;
using FIXED_VALUE = int32_t;

// ---- Colours -----------------------------------------------------------------------------

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
// The top byte tells the forms of COLORREF apart: 0 is plain RGB, 1 a palette index, 2 a
// palette-matched RGB. PALETTEINDEX(5) is 0x01000005; a WORD cannot reach the top byte, so the
// mark stays intact.
constexpr COLORREF PALETTEINDEX(WORD index) {
    return 0x01000000u | index;
}
constexpr COLORREF PALETTERGB(BYTE red, BYTE green, BYTE blue) {
    return 0x02000000u | RGB(red, green, blue);
}
// Red sits in the lowest byte, so 0x00336699 gives red 0x99, green 0x66 and blue 0x33. The three
// getters ignore the top byte, so for a PALETTEINDEX value they return pieces of the index, not a
// colour.
constexpr BYTE GetRValue(COLORREF color) {
    return static_cast<BYTE>(color);
}
constexpr BYTE GetGValue(COLORREF color) {
    return static_cast<BYTE>(color >> 8);
}
constexpr BYTE GetBValue(COLORREF color) {
    return static_cast<BYTE>(color >> 16);
}

// The byte order is blue, green, red, the reverse of COLORREF and PALETTEENTRY. Converting between
// them has to go field by field; a raw 32-bit copy would swap red and blue.
struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};

// A variable-length record: palPalEntry is declared with one element but palNumEntries of them
// follow. The bytes needed are sizeof(LOGPALETTE) plus (n - 1) entries, for example 8 + 255 * 4 =
// 1028 for 256 colours.
struct LOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];
};

constexpr BYTE PC_RESERVED = 0x01;
constexpr BYTE PC_EXPLICIT = 0x02;
constexpr BYTE PC_NOCOLLAPSE = 0x04;

// ---- Bitmaps -----------------------------------------------------------------------------

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    // In a device-independent bitmap a positive height means the bottom row is stored first, a
    // negative one the top row first. Code that computes sizes needs the absolute value.
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    // Rows are padded to 4 bytes: ((width * bits + 31) / 32) * 4. Five pixels of 24 bits need 15
    // bytes but occupy 16. The size may be left 0 for BI_RGB, so it has to be computed in that
    // case.
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    // Zero stands for the full table of the bit depth, for example 256 entries at 8 bits, so it
    // must not be read as an empty table there.
    DWORD biClrUsed;
    DWORD biClrImportant;
};
// The header is read from and written to raw memory, so its layout must match the standard one
// exactly. A LONG wider than 32 bits or added padding would shift the later fields, and this stops
// the build instead.
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    // The first element of the colour table that follows the header. With BI_BITFIELDS three DWORD
    // channel masks stand here, and with DIB_PAL_COLORS the table holds WORD palette indexes
    // instead of RGBQUADs, which halves its size.
    RGBQUAD bmiColors[1];
};

struct DIBSECTION {
    BITMAP dsBm;
    BITMAPINFOHEADER dsBmih;
    DWORD dsBitfields[3];
    void* dshSection;
    DWORD dsOffset;
};

constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_BITFIELDS = 3;
constexpr UINT DIB_RGB_COLORS = 0;
constexpr UINT DIB_PAL_COLORS = 1;
constexpr DWORD CBM_INIT = 4;

// ---- Drawing objects ---------------------------------------------------------------------

struct LOGPEN {
    UINT lopnStyle;
    // Only x carries the pen width; y has no meaning for a pen.
    POINT lopnWidth;
    COLORREF lopnColor;
};

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    // The meaning depends on lbStyle: an HS_ value for BS_HATCHED, a bitmap handle for BS_PATTERN.
    // The type is pointer-sized so that a handle fits without being cut.
    ULONG_PTR lbHatch;
};

constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;

constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
// The same value as BS_NULL, so a switch may list only one of the two names; both would be a
// duplicate case. HOLLOW_BRUSH and NULL_BRUSH behave alike.
constexpr UINT BS_HOLLOW = BS_NULL;
constexpr UINT BS_HATCHED = 2;
constexpr UINT BS_PATTERN = 3;
constexpr UINT BS_DIBPATTERN = 5;
constexpr UINT BS_DIBPATTERNPT = 6;

constexpr int HS_HORIZONTAL = 0;
constexpr int HS_VERTICAL = 1;
constexpr int HS_FDIAGONAL = 2;
constexpr int HS_BDIAGONAL = 3;
constexpr int HS_CROSS = 4;
constexpr int HS_DIAGCROSS = 5;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
// The stock numbers skip 9, so a loop over the whole range has to expect one index without an
// object.
constexpr int OEM_FIXED_FONT = 10;
constexpr int ANSI_FIXED_FONT = 11;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEVICE_DEFAULT_FONT = 14;
constexpr int DEFAULT_PALETTE = 15;
constexpr int SYSTEM_FIXED_FONT = 16;
constexpr int DEFAULT_GUI_FONT = 17;

constexpr DWORD OBJ_PEN = 1;
constexpr DWORD OBJ_BRUSH = 2;
constexpr DWORD OBJ_DC = 3;
constexpr DWORD OBJ_PAL = 5;
constexpr DWORD OBJ_FONT = 6;
constexpr DWORD OBJ_BITMAP = 7;
constexpr DWORD OBJ_REGION = 8;
// Memory contexts have a type of their own, so a test for "is this a device context" has to accept
// both OBJ_DC and OBJ_MEMDC.
constexpr DWORD OBJ_MEMDC = 10;

// ---- Device context state ----------------------------------------------------------------

constexpr int R2_BLACK = 1;
// A mode minus 1 is a four-bit truth table whose bit number is pen * 2 + destination. R2_COPYPEN
// is 13, so 12 or binary 1100: the result is 1 exactly where the pen is 1. R2_XORPEN gives 6 or
// 0110, set where the two differ.
constexpr int R2_NOTMERGEPEN = 2;
constexpr int R2_MASKNOTPEN = 3;
constexpr int R2_NOTCOPYPEN = 4;
constexpr int R2_MASKPENNOT = 5;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_NOTMASKPEN = 8;
constexpr int R2_MASKPEN = 9;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_NOP = 11;
constexpr int R2_MERGENOTPEN = 12;
constexpr int R2_COPYPEN = 13;
constexpr int R2_MERGEPENNOT = 14;
constexpr int R2_MERGEPEN = 15;
constexpr int R2_WHITE = 16;

// Ternary raster operations: bits 16-23 are the truth table over pattern, source and
// destination (pattern 0xF0, source 0xCC, destination 0xAA).
constexpr DWORD SRCCOPY = 0x00CC0020;
// The table byte follows from applying the operation to the three constants: SRCPAINT is 0xCC |
// 0xAA = 0xEE, and SRCERASE is 0xCC & ~0xAA = 0x44.
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD NOTSRCERASE = 0x001100A6;
constexpr DWORD MERGECOPY = 0x00C000CA;
constexpr DWORD MERGEPAINT = 0x00BB0226;
// An operation ignores the source when ((table >> 2) ^ table) & 0x33 is 0. For 0xF0 that is (0x3C
// ^ 0xF0) & 0x33 = 0, so PATCOPY needs no source context; SRCCOPY gives 0x33 and does need one.
// PatBlt has no source parameter and suits only the first kind.
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATPAINT = 0x00FB0A09;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
// The two modes differ where outlines overlap. With one square inside another, both drawn in the
// same direction, ALTERNATE leaves the inner one empty (two crossings, even), while WINDING fills
// it (winding count 2, not zero).
constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;

constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;
constexpr int HALFTONE = 4;

constexpr UINT FLOODFILLBORDER = 0;
constexpr UINT FLOODFILLSURFACE = 1;

constexpr UINT TA_NOUPDATECP = 0;
constexpr UINT TA_UPDATECP = 1;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
// The alignments are bit groups, not single flags: TA_CENTER (6) contains TA_RIGHT (2), and
// TA_BASELINE (24) contains TA_BOTTOM (8). Mask the group and compare, as in (align & TA_CENTER)
// == TA_CENTER; a plain & TA_RIGHT is also true for centred text.
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;
constexpr UINT GDI_ERROR = 0xFFFFFFFF;

// ---- Device capabilities -----------------------------------------------------------------

constexpr int DRIVERVERSION = 0;
constexpr int TECHNOLOGY = 2;
constexpr int HORZSIZE = 4;
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
// The colour depth is BITSPIXEL times PLANES; reading one alone gives a wrong depth on a planar
// device.
constexpr int PLANES = 14;
constexpr int NUMBRUSHES = 16;
constexpr int NUMPENS = 18;
constexpr int NUMFONTS = 22;
constexpr int NUMCOLORS = 24;
constexpr int CURVECAPS = 28;
constexpr int LINECAPS = 30;
constexpr int POLYGONALCAPS = 32;
constexpr int TEXTCAPS = 34;
constexpr int CLIPCAPS = 36;
constexpr int RASTERCAPS = 38;
constexpr int ASPECTX = 40;
constexpr int ASPECTY = 42;
constexpr int ASPECTXY = 44;
constexpr int LOGPIXELSX = 88;
// Turns point sizes into pixels: 12 points at 96 pixels per inch are 12 * 96 / 72 = 16.
constexpr int LOGPIXELSY = 90;
constexpr int SIZEPALETTE = 104;
constexpr int NUMRESERVED = 106;
constexpr int COLORRES = 108;
constexpr int PHYSICALWIDTH = 110;
constexpr int PHYSICALHEIGHT = 111;
constexpr int PHYSICALOFFSETX = 112;
constexpr int PHYSICALOFFSETY = 113;

constexpr int DT_PLOTTER = 0;
constexpr int DT_RASDISPLAY = 1;
constexpr int DT_RASPRINTER = 2;

constexpr int RC_BITBLT = 0x0001;
constexpr int RC_BITMAP64 = 0x0008;
constexpr int RC_DI_BITMAP = 0x0080;
constexpr int RC_PALETTE = 0x0100;
constexpr int RC_DIBTODEV = 0x0200;
constexpr int RC_BIGFONT = 0x0400;
constexpr int RC_STRETCHBLT = 0x0800;
constexpr int RC_FLOODFILL = 0x1000;
constexpr int RC_STRETCHDIB = 0x2000;

// ---- Regions -----------------------------------------------------------------------------

constexpr int ERROR = 0;
// An empty region is a successful result and differs from ERROR, so testing a region call for
// nonzero detects failure, not emptiness.
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
// The only mode here for which operand order matters: it keeps the part of the first region that
// lies outside the second.
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;

// ---- Fonts and text ----------------------------------------------------------------------

constexpr int LF_FACESIZE = 32;
constexpr int LF_FULLFACESIZE = 64;

struct LOGFONTA {
    // A positive height asks for the whole cell, a negative one for the character height without
    // internal leading. The two select different sizes for the same number, so the sign must
    // survive any scaling.
    LONG lfHeight;
    LONG lfWidth;
    // Angles are in tenths of a degree, so 900 is a quarter turn.
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
};

// tmHeight is ascent plus descent and already includes the internal leading; the external leading
// lies outside it. Lines are therefore spaced by tmHeight + tmExternalLeading.
struct TEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};

// Deriving from TEXTMETRICA lets a pointer to this record be passed where FONTENUMPROCA takes a
// TEXTMETRICA. A callback may cast back only when the font type it is given includes
// TRUETYPE_FONTTYPE.
struct NEWTEXTMETRICA : TEXTMETRICA {
    DWORD ntmFlags;
    UINT ntmSizeEM;
    UINT ntmCellHeight;
    UINT ntmAvgWidth;
};

struct ENUMLOGFONTA {
    // Must stay the first member: the enumeration callback receives a LOGFONTA pointer, and the
    // full name is reached by casting that address to this type.
    LOGFONTA elfLogFont;
    char elfFullName[LF_FULLFACESIZE];
    char elfStyle[LF_FACESIZE];
};

struct PANOSE {
    BYTE bFamilyType;
    BYTE bSerifStyle;
    BYTE bWeight;
    BYTE bProportion;
    BYTE bContrast;
    BYTE bStrokeVariation;
    BYTE bArmStyle;
    BYTE bLetterform;
    BYTE bMidline;
    BYTE bXHeight;
};

// The four name fields hold offsets from the start of the record to names stored behind it.
struct OUTLINETEXTMETRICA {
    UINT otmSize;
    TEXTMETRICA otmTextMetrics;
    BYTE otmFiller;
    PANOSE otmPanoseNumber;
    UINT otmfsSelection;
    UINT otmfsType;
    int otmsCharSlopeRise;
    int otmsCharSlopeRun;
    int otmItalicAngle;
    UINT otmEMSquare;
    int otmAscent;
    int otmDescent;
    UINT otmLineGap;
    UINT otmsCapEmHeight;
    UINT otmsXHeight;
    RECT otmrcFontBox;
    int otmMacAscent;
    int otmMacDescent;
    UINT otmMacLineGap;
    UINT otmusMinimumPPEM;
    POINT otmptSubscriptSize;
    POINT otmptSubscriptOffset;
    POINT otmptSuperscriptSize;
    POINT otmptSuperscriptOffset;
    UINT otmsStrikeoutSize;
    int otmsStrikeoutPosition;
    int otmsUnderscoreSize;
    int otmsUnderscorePosition;
    // Add the value of this field, taken as an integer, to the address of the record to reach the
    // text; using it directly as a pointer would read a wrong address. A copied record loses its
    // names unless the bytes behind it are copied too.
    LPSTR otmpFamilyName;
    LPSTR otmpFaceName;
    LPSTR otmpStyleName;
    LPSTR otmpFullName;
};

// The advance of a character is A + B + C; negative A or C means the glyph reaches over its
// neighbour. With -1, 8 and -1 the advance is 6. Because B is unsigned the sum is too, so convert
// it to int before comparing it with negative values.
struct ABC {
    int abcA;
    UINT abcB;
    int abcC;
};

// A 16.16 fixed-point number as glyph outlines give it.
struct FIXED {
    // The fraction always adds to the signed whole part, so -0.5 is stored as value -1 and fract
    // 0x8000, not as value 0 with a sign.
    WORD fract;
    SHORT value;
};

// The identity has value 1 in eM11 and eM22 and zero elsewhere. A zero-filled matrix is not
// neutral; it collapses the outline to a point.
struct MAT2 {
    FIXED eM11;
    FIXED eM12;
    FIXED eM21;
    FIXED eM22;
};

struct POINTFX {
    FIXED x;
    FIXED y;
};

struct GLYPHMETRICS {
    UINT gmBlackBoxX;
    UINT gmBlackBoxY;
    POINT gmptGlyphOrigin;
    SHORT gmCellIncX;
    SHORT gmCellIncY;
};

struct TTPOLYGONHEADER {
    // The bytes of the whole contour, this header and its curve records included, so the next
    // contour starts cb bytes after this one. A contour with one curve record of 3 points takes 16
    // + 4 + 3 * 8 = 44.
    DWORD cb;
    DWORD dwType;
    POINTFX pfxStart;
};

struct TTPOLYCURVE {
    WORD wType;
    // The number of points that really follow; the next curve record starts 4 + cpfx * 8 bytes on,
    // not sizeof(TTPOLYCURVE) on.
    WORD cpfx;
    POINTFX apfx[1];
};

constexpr DWORD TT_POLYGON_TYPE = 24;
constexpr WORD TT_PRIM_LINE = 1;
constexpr WORD TT_PRIM_QSPLINE = 2;
constexpr WORD TT_PRIM_CSPLINE = 3;

constexpr UINT GGO_METRICS = 0;
constexpr UINT GGO_BITMAP = 1;
constexpr UINT GGO_NATIVE = 2;

constexpr LONG FW_DONTCARE = 0;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_BOLD = 700;

constexpr BYTE ANSI_CHARSET = 0;
// Not zero, so a zero-filled LOGFONTA asks for ANSI_CHARSET rather than for the default.
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SYMBOL_CHARSET = 2;
constexpr BYTE SHIFTJIS_CHARSET = 128;
constexpr BYTE HANGUL_CHARSET = 129;
constexpr BYTE JOHAB_CHARSET = 130;

constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE OUT_TT_PRECIS = 4;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
constexpr BYTE FF_DONTCARE = 0x00;
// The family uses the high four bits and the pitch the low two, so they combine by OR:
// VARIABLE_PITCH | FF_SWISS is 0x22.
constexpr BYTE FF_ROMAN = 0x10;
constexpr BYTE FF_SWISS = 0x20;
constexpr BYTE FF_MODERN = 0x30;

// tmPitchAndFamily bits; TMPF_FIXED_PITCH set means a variable-pitch font.
constexpr BYTE TMPF_FIXED_PITCH = 0x01;
constexpr BYTE TMPF_VECTOR = 0x02;
constexpr BYTE TMPF_TRUETYPE = 0x04;

constexpr DWORD RASTER_FONTTYPE = 0x0001;
constexpr DWORD DEVICE_FONTTYPE = 0x0002;
constexpr DWORD TRUETYPE_FONTTYPE = 0x0004;

// DT_TOP and DT_LEFT are zero and cannot be tested with &; they hold when the other flags of their
// direction are absent.
constexpr UINT DT_TOP = 0x00000000;
constexpr UINT DT_LEFT = 0x00000000;
constexpr UINT DT_CENTER = 0x00000001;
constexpr UINT DT_RIGHT = 0x00000002;
constexpr UINT DT_VCENTER = 0x00000004;
constexpr UINT DT_BOTTOM = 0x00000008;
constexpr UINT DT_WORDBREAK = 0x00000010;
constexpr UINT DT_SINGLELINE = 0x00000020;
constexpr UINT DT_EXPANDTABS = 0x00000040;
constexpr UINT DT_NOCLIP = 0x00000100;
constexpr UINT DT_EXTERNALLEADING = 0x00000200;
constexpr UINT DT_CALCRECT = 0x00000400;
constexpr UINT DT_NOPREFIX = 0x00000800;
constexpr UINT DT_END_ELLIPSIS = 0x00008000;
constexpr UINT DT_HIDEPREFIX = 0x00100000;

using FONTENUMPROCA = int (*)(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM);
using LINEDDAPROC = void (*)(int, int, LPARAM);

// Device mode as printer and display drivers take it. The "DIB" driver reads the record
// as a packed device-independent bitmap instead: header, colour table, then the rows.
struct DEVMODEA {
    BYTE dmDeviceName[32];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    // Counts driver-private bytes that follow the record, so a full copy takes dmSize +
    // dmDriverExtra bytes.
    WORD dmDriverExtra;
    DWORD dmFields;
    SHORT dmOrientation;
    SHORT dmPaperSize;
    SHORT dmPaperLength;
    SHORT dmPaperWidth;
    SHORT dmScale;
    SHORT dmCopies;
    SHORT dmDefaultSource;
    SHORT dmPrintQuality;
    SHORT dmColor;
    SHORT dmDuplex;
    SHORT dmYResolution;
    SHORT dmTTOption;
    SHORT dmCollate;
    BYTE dmFormName[32];
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFlags;
    DWORD dmDisplayFrequency;
};

// ---- Functions ---------------------------------------------------------------------------

// Device contexts.
HDC CreateCompatibleDC(HDC dc);
// For the "DIB" driver the caller casts its packed bitmap to DEVMODEA; the dm fields then mean
// nothing and must not be read.
HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODEA* mode);
BOOL DeleteDC(HDC dc);
HDC GetDC(HWND window);
HDC GetWindowDC(HWND window);
// Pairs with GetDC and GetWindowDC, while contexts from CreateCompatibleDC and CreateDCA end with
// DeleteDC.
int ReleaseDC(HWND window, HDC dc);
int SaveDC(HDC dc);
// A positive number names a level that SaveDC returned, a negative one counts back from the
// newest. After three saves, -1 undoes the third, while 1 returns to the first and discards the
// later ones.
BOOL RestoreDC(HDC dc, int saved);
int GetDeviceCaps(HDC dc, int index);
DWORD GetObjectType(HGDIOBJ object);

// Objects.
HGDIOBJ GetStockObject(int index);
// Returns the object that was selected before. Keep it and select it again before deleting the new
// one, so that the context does not refer to a deleted object.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC dc, UINT type);
BOOL DeleteObject(HGDIOBJ object);
int GetObjectA(HGDIOBJ object, int size, LPVOID out);
HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int style, COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBRUSH CreateDIBPatternBrushPt(const void* packedDib, UINT usage);

// Typed forms, so that a handle of one kind converts without casts where Windows code
// relies on every handle being a plain pointer.
template <typename Handle>
inline HGDIOBJ ToGdiObject(Handle handle) {
    return reinterpret_cast<HGDIOBJ>(handle);
}
// The argument is converted to HGDIOBJ first, so the inner call resolves to the general function
// and not back to this overload. The previous object is of the same kind, which makes the cast of
// the result valid.
inline HPEN SelectObject(HDC dc, HPEN pen) {
    return reinterpret_cast<HPEN>(SelectObject(dc, ToGdiObject(pen)));
}
inline HBRUSH SelectObject(HDC dc, HBRUSH brush) {
    return reinterpret_cast<HBRUSH>(SelectObject(dc, ToGdiObject(brush)));
}
inline HFONT SelectObject(HDC dc, HFONT font) {
    return reinterpret_cast<HFONT>(SelectObject(dc, ToGdiObject(font)));
}
inline HBITMAP SelectObject(HDC dc, HBITMAP bitmap) {
    return reinterpret_cast<HBITMAP>(SelectObject(dc, ToGdiObject(bitmap)));
}
// Selecting a region sets the clip region; the answer is the region type.
int SelectClipRgn(HDC dc, HRGN region);
// The result is a region type number dressed as a handle, for example 2 for SIMPLEREGION. It is
// not the previous region, so it must not be selected again or deleted.
inline HGDIOBJ SelectObject(HDC dc, HRGN region) {
    return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(SelectClipRgn(dc, region)));
}
template <typename Handle>
inline BOOL DeleteObject(Handle handle) {
    // An HGDIOBJ argument matches both this template and the plain function; C++ prefers the
    // non-template, which is why this call does not recurse. GetObjectA relies on the same rule.
    return DeleteObject(ToGdiObject(handle));
}
template <typename Handle>
inline int GetObjectA(Handle handle, int size, LPVOID out) {
    return GetObjectA(ToGdiObject(handle), size, out);
}

// Attributes.
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
int SetROP2(HDC dc, int mode);
int GetROP2(HDC dc);
int SetPolyFillMode(HDC dc, int mode);
int GetPolyFillMode(HDC dc);
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);
UINT SetTextAlign(HDC dc, UINT align);

// Coordinates.
BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous);
BOOL GetViewportOrgEx(HDC dc, LPPOINT origin);
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, LPPOINT previous);
BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous);
BOOL GetWindowOrgEx(HDC dc, LPPOINT origin);
// Device x is the logical x minus the window origin plus the viewport origin: with origins 10 and
// 100, logical 15 becomes 105. The array is converted in place, so the old values are lost.
BOOL LPtoDP(HDC dc, LPPOINT points, int count);
BOOL DPtoLP(HDC dc, LPPOINT points, int count);

// Lines and shapes.
BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous);
BOOL GetCurrentPositionEx(HDC dc, LPPOINT position);
// The end point itself is not drawn, but it becomes the current position, so joined segments do
// not draw their shared pixel twice. This matters with R2_XORPEN, where a second pass would erase
// it.
BOOL LineTo(HDC dc, int x, int y);
BOOL Polyline(HDC dc, const POINT* points, int count);
BOOL LineDDA(int x1, int y1, int x2, int y2, LINEDDAPROC proc, LPARAM data);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC dc, int x, int y);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
         int yEnd);
BOOL Pie(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
         int yEnd);
BOOL Chord(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
           int yEnd);
BOOL Polygon(HDC dc, const POINT* points, int count);
// The outlines lie one after another in points: counts of 4 and 3 use seven points, the second
// outline starting at index 4.
BOOL PolyPolygon(HDC dc, const POINT* points, const INT* counts, int polygons);
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC dc, const RECT* rect);
// Drawn by XOR, so a second call with the same rectangle removes it; calls have to be paired.
BOOL DrawFocusRect(HDC dc, const RECT* rect);
BOOL ExtFloodFill(HDC dc, int x, int y, COLORREF color, UINT type);
BOOL FloodFill(HDC dc, int x, int y, COLORREF border);

// Blits.
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop);
BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                int srcWidth, int srcHeight, DWORD rop);
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
BOOL ScrollDC(HDC dc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update,
              LPRECT updateRect);

// Bitmaps.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// Pass the context of the target, not a fresh memory context: that one holds a monochrome bitmap,
// and the result would be monochrome too.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// Through bits the caller gets the address of the pixels, which belong to the bitmap and are gone
// once it is deleted.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, void* section,
                         DWORD offset);
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage);
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info,
              UINT usage);
int SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits,
              const BITMAPINFO* info, UINT usage);
int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int xSrc, int ySrc,
                      UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);
int StretchDIBits(HDC dc, int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);

// Regions and clipping (region coordinates are device coordinates).
HRGN CreateRectRgn(int left, int top, int right, int bottom);
// The pixels Polygon fills with the same points and fill mode.
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);
// dst must already be a region, for example an empty one from CreateRectRgn; its old contents are
// replaced.
int CombineRgn(HRGN dst, HRGN src1, HRGN src2, int mode);
int OffsetRgn(HRGN region, int dx, int dy);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL RectInRegion(HRGN region, const RECT* rect);
int GetRgnBox(HRGN region, LPRECT box);
int ExtSelectClipRgn(HDC dc, HRGN region, int mode);
int GetClipRgn(HDC dc, HRGN region);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
int OffsetClipRgn(HDC dc, int dx, int dy);
int GetClipBox(HDC dc, LPRECT box);
BOOL RectVisible(HDC dc, const RECT* rect);
BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height);
BOOL InvertRgn(HDC dc, HRGN region);

// Palettes.
HPALETTE CreatePalette(const LOGPALETTE* palette);
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
// Works on the palette chosen by SelectPalette, so selection has to come first.
UINT RealizePalette(HDC dc);
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
UINT GetSystemPaletteEntries(HDC dc, UINT start, UINT count, PALETTEENTRY* entries);
UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color);
COLORREF GetNearestColor(HDC dc, COLORREF color);

// Fonts and text (8-bit text in the Western code page).
HFONT CreateFontIndirectA(const LOGFONTA* font);
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR face);
BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics);
// size has to cover the names stored behind the record as well, so sizeof(OUTLINETEXTMETRICA) is
// not enough for them.
UINT GetOutlineTextMetricsA(HDC dc, UINT size, OUTLINETEXTMETRICA* metrics);
int GetTextFaceA(HDC dc, int size, LPSTR face);
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, SIZE* size);
BOOL GetTextExtentPointA(HDC dc, LPCSTR text, int length, SIZE* size);
BOOL GetCharWidthA(HDC dc, UINT first, UINT last, INT* widths);
BOOL GetCharWidth32A(HDC dc, UINT first, UINT last, INT* widths);
// Both ends are included, so widths needs last - first + 1 elements: 26 for 65 to 90.
BOOL GetCharABCWidthsA(HDC dc, UINT first, UINT last, ABC* widths);
BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length);
// Returns the text height. With DT_CALCRECT it draws nothing and adjusts rect, which is how a
// caller measures before drawing.
int DrawTextA(HDC dc, LPCSTR text, int length, LPRECT rect, UINT format);
int EnumFontFamiliesA(HDC dc, LPCSTR family, FONTENUMPROCA proc, LPARAM data);
// For GGO_NATIVE the buffer receives a chain of TTPOLYGONHEADER contours, walked by cb until the
// returned byte count is used up.
DWORD GetGlyphOutlineA(HDC dc, UINT character, UINT format, GLYPHMETRICS* metrics, DWORD size,
                       LPVOID buffer, const MAT2* matrix);
