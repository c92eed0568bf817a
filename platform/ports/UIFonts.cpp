/*
 * Builds the shared UI fonts from a stock font and chooses the font for a text style.
 * CreateUIFonts has to run before the getters, and before the placeholder and system styles, can
 * give a font. GetFontForTextStyle either lends a shared font or creates a new one, and its answer
 * tells the caller which, as MeasureLineHeight shows.
 */
#include "platform/ports/UIFonts.h"

#include <cstring>

#include "platform/palette/ScreenPalette.h"
#include "platform/ports/PenCache.h"
#include "platform/toolbox/Ctl3D.h"
#include "platform/toolbox/DialogUnits.h"
#include "winsys/api/WinUser.h"

namespace {

constexpr uint8_t kFaceBold = 1;
constexpr uint8_t kFaceItalic = 2;

HFONT gNormalFont = nullptr;
HFONT gEmphasisFont = nullptr;
HFONT gItalicFont = nullptr;
HFONT gSmallFont = nullptr;

// Clears the handle as well, so a second call does nothing and the getters return null instead of
// a deleted font.
void DeleteFont(HFONT* font) {
    if (*font != nullptr) DeleteObject(*font);
    *font = nullptr;
}

// The buffer must hold LF_FACESIZE bytes. If the stock font cannot be read, the name comes out
// empty.
void BaseGUIFaceName(char* face) {
    LOGFONTA base{};
    if (GetObjectA(GetBaseGUIFont(), sizeof base, &base) == 0) base.lfFaceName[0] = 0;
    std::memcpy(face, base.lfFaceName, LF_FACESIZE);
    face[LF_FACESIZE - 1] = 0;
}

}  // namespace

void CreateUIFonts() {
    gNormalFont = CreateUIFont(true, false, false);
    gEmphasisFont = CreateUIFont(true, true, false);
    gItalicFont = CreateUIFont(true, false, true);
    gSmallFont = CreateUIFont(false, false, false);
    CreatePenCache();
}

void FreeUIFonts() {
    DeleteFont(&gNormalFont);
    DeleteFont(&gEmphasisFont);
    DeleteFont(&gItalicFont);
    DeleteFont(&gSmallFont);
}

HFONT GetUIFont() {
    return gNormalFont;
}

HFONT GetUIEmphasisFont() {
    return gEmphasisFont;
}

HFONT GetUIItalicFont() {
    return gItalicFont;
}

HFONT GetUISmallFont() {
    return gSmallFont;
}

HFONT GetBaseGUIFont() {
    const bool gui =
        IsWindowsVersion4OrLater() && gWindowsVersion.platformId != VER_PLATFORM_WIN32_NT;
    return reinterpret_cast<HFONT>(GetStockObject(gui ? DEFAULT_GUI_FONT : ANSI_VAR_FONT));
}

HFONT CreateUIFont(bool normal, bool emphasis, bool italic) {
    LOGFONTA font{};
    if (GetObjectA(GetBaseGUIFont(), sizeof font, &font) == 0) return nullptr;
    const auto units = static_cast<DWORD>(GetDialogBaseUnits());
    const int32_t unitWidth = LOWORD(units), unitHeight = HIWORD(units);
    const bool newShell = IsWindowsVersion4OrLater();
    // Before 4.00 the emphasis and small fonts are bold; only a normal font without emphasis is
    // light.
    font.lfWeight = newShell || (normal && !emphasis) ? FW_NORMAL : FW_BOLD;
    if (!newShell && !normal) {
        font.lfHeight = unitHeight - 3;
        font.lfWidth = unitWidth - 3;
        font.lfItalic = 0;
    } else {
        font.lfItalic = (newShell ? italic && normal : italic) ? 1 : 0;
        // A negative height asks GDI for character height instead of cell height. Base units of 6
        // by 13 give -(39 / 4) = -9; a unit width of 8 gives -12 whatever the unit height.
        font.lfHeight = unitWidth == 8 ? -12 : -(3 * unitHeight / 4);
    }
    font.lfCharSet = SHIFTJIS_CHARSET;
    return CreateFontIndirectA(&font);
}

bool GetFontForTextStyle(const UITextStyle& style, HFONT* font) {
    // The face is compared as a whole, so any value other than exactly bold or exactly italic gets
    // the normal font.
    if (style.IsUIPlaceholderFont()) {
        *font = style.face == kFaceBold     ? gEmphasisFont
                : style.face == kFaceItalic ? gItalicFont
                                            : gNormalFont;
        return false;
    }
    if (style.IsSystemFont()) {
        *font = gSmallFont;
        return false;
    }
    int32_t width = 0, height = style.size;
    if (UsesDialogUnits()) ScaleFromDialogUnits(&width, &height);
    char face[LF_FACESIZE];
    // The one-letter name "A", in either case, stands for the face of the stock GUI font.
    if (std::strcmp(style.fontName, "A") == 0 || std::strcmp(style.fontName, "a") == 0) {
        BaseGUIFaceName(face);
    } else {
        std::memcpy(face, style.fontName, LF_FACESIZE);
        face[LF_FACESIZE - 1] = 0;
    }
    const int weight = (style.face & kFaceBold) != 0 ? FW_BOLD : FW_NORMAL;
    const DWORD italic = (style.face & kFaceItalic) != 0 ? 1 : 0;
    *font =
        CreateFontA(-height, width, 0, 0, weight, italic, 0, 0, JOHAB_CHARSET, 0, 0, 0, 0, face);
    return true;
}

int16_t MeasureLineHeight(const UITextStyle& style) {
    HDC screen = GetDC(nullptr);
    HFONT font = nullptr;
    const bool created = GetFontForTextStyle(style, &font);
    HFONT previous = SelectObject(screen, font);
    TEXTMETRICA metrics{};
    GetTextMetricsA(screen, &metrics);
    // The font has to leave the screen context before it can be deleted, and only a font created
    // for this call is deleted.
    if (previous != nullptr) SelectObject(screen, previous);
    if (created) DeleteObject(font);
    ReleaseDC(nullptr, screen);
    return static_cast<int16_t>(metrics.tmAscent + metrics.tmDescent + metrics.tmExternalLeading);
}
