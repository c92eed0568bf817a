/*
 * Holds the tool tip's drawing object behind one accessor, with a built-in fallback when none is
 * installed. The installed pointer is borrowed and never deleted here, so the object must outlive
 * its installation.
 */
#include "platform/tooltips/ToolTipDrawing.h"

namespace {

// The average character cell of the base GUI font.
constexpr LONG kCellWidth = 6;
constexpr LONG kCellHeight = 13;

RToolTipDrawing defaultDrawing;
RToolTipDrawing* installedDrawing = nullptr;

}  // namespace

HFONT RToolTipDrawing::GetFontForTextStyle(const UITextStyle&, bool* madeForCaller) {
    *madeForCaller = false;
    return nullptr;
}

SIZE RToolTipDrawing::GetTextExtent(HFONT, const char*, int length) {
    // Ten characters measure 60 by 13, whatever they are.
    return {kCellWidth * length, kCellHeight};
}

void RToolTipDrawing::PaintToolTipFace(HDC, const RECT&, HFONT, COLORREF, COLORREF, POINT,
                                       const char*, int) {}

RToolTipDrawing& GetToolTipDrawing() {
    return installedDrawing != nullptr ? *installedDrawing : defaultDrawing;
}

void SetToolTipDrawing(RToolTipDrawing* drawing) {
    installedDrawing = drawing;
}
