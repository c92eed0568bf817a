/*
 * Draws text into a rectangle, measures its width and changes the font, all on the port's current
 * device context. Drawing turns the justification and the flag bits into DrawTextA format bits and
 * works on a copy of the text, since the ellipsis fitting may shorten it. The font set by
 * SetTextStyle stays selected for later calls, and ownsFont_ records whether the port must delete
 * it when the next style replaces it.
 */
#include "foundation/failure/Failure.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/utilities/UITextStyle.h"
#include "platform/ports/RWinGDPort.h"
#include "platform/ports/TextEllipsis.h"
#include "platform/ports/UIFonts.h"

namespace {

constexpr int32_t kJustifyMask = 3;
constexpr int32_t kEllipsisBits = 4 | 8;
constexpr int32_t kFlagErase = 1;
constexpr int32_t kFlagSingleLine = 2;
constexpr int32_t kFlagCentreVertically = 4;
constexpr int32_t kFlagMnemonics = 8;

// The two low bits choose the side; the value 3 is no side and raises a failure.
UINT HorizontalFormat(int32_t justification) {
    switch (justification & kJustifyMask) {
        case 0:
            return DT_LEFT;
        case 1:
            return DT_CENTER;
        case 2:
            return DT_RIGHT;
        default:
            RaiseFailure(kFailGeneral, 0);
            return DT_LEFT;
    }
}

UINT VerticalFormat(int32_t flags) {
    UINT format = DT_WORDBREAK;
    // DT_VCENTER works only with DT_SINGLELINE, so the centring bit counts only beside the
    // single-line bit: flags 6 centre one line, flags 4 alone still wrap words.
    if ((flags & kFlagSingleLine) != 0)
        format = DT_SINGLELINE | ((flags & kFlagCentreVertically) != 0 ? DT_VCENTER : 0);
    // Without DT_NOPREFIX an ampersand would vanish and underline the next character.
    if ((flags & kFlagMnemonics) == 0) format |= DT_NOPREFIX;
    return format;
}

}  // namespace

void RWinGDPort::DrawTextInRect(const ShortRect& rect, const RString& text, int32_t justification,
                                int32_t flags) {
    if (!RequireContext()) return;
    UINT format = HorizontalFormat(justification);
    RECT area{rect.left, rect.top, rect.right, rect.bottom};
    if ((flags & kFlagErase) != 0)
        FillRect(currentDC_, &area, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    RString255 shown;
    shown.Assign(text);
    if ((justification & kEllipsisBits) != 0)
        FitTextWithEllipsis(*this, shown, static_cast<int16_t>(rect.right - rect.left),
                            justification);
    format |= VerticalFormat(flags);
    char buffer[256];
    shown.CopyToNulTerminated(buffer);
    DrawTextA(currentDC_, buffer, -1, &area, format);
}

int16_t RWinGDPort::TextWidth(const RString& text) {
    if (currentDC_ == nullptr) return 0;
    SIZE size{};
    GetTextExtentPointA(currentDC_, text.GetBuffer(), text.GetByteLength(), &size);
    return static_cast<int16_t>(size.cx);
}

void RWinGDPort::SetTextStyle(const UITextStyle& style) {
    // Null when the port does not own the old font, so that a borrowed font is not deleted.
    HFONT old = ownsFont_ != 0 ? font_ : nullptr;
    HFONT font = nullptr;
    ownsFont_ = GetFontForTextStyle(style, &font) ? 1 : 0;
    font_ = font;
    if (currentDC_ != nullptr) SelectObject(currentDC_, font_);
    // The old font goes only after the new one is selected, because GDI objects must not be
    // deleted while a context uses them.
    if (old != nullptr) DeleteObject(old);
}
