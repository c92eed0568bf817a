#include "platform/fonts/SelectedFont.h"

// The Korean Johab character set is what the outline requests have always asked for; it
// leaves the face name in charge of the choice.
SelectedFont::SelectedFont(HDC dc, int height, int weight, bool italic, DWORD outPrecision,
                           const char* faceName)
    : dc_(dc),
      font_(CreateFontA(height, 0, 0, 0, weight, italic, 0, 0, JOHAB_CHARSET, outPrecision, 0, 0, 0,
                        faceName)) {
    if (font_ != nullptr) previous_ = SelectObject(dc_, font_);
}

SelectedFont::~SelectedFont() {
    if (font_ == nullptr) return;
    SelectObject(dc_, previous_);
    DeleteObject(font_);
}
