/*
 * Changes how a bitmap looks by replacing its colour table, not its pixels. The constructor saves
 * the table in colors_, SetRecoloured runs a recolouring function over a scratch copy and sets
 * that copy on the bitmap, and Apply or the destructor sets the saved table again. Since each look
 * starts from the saved colours, Darken followed by Dim does not compound. A count_ of 0 marks a
 * bitmap whose table cannot be edited.
 */
#include "platform/icons/ColorTableEditor.h"

#include "foundation/failure/Failure.h"
#include "platform/icons/IconPalettes.h"
#include "platform/ports/RGDPort.h"
#include "platform/ports/ROffscreenBitmap.h"

namespace {

int32_t Brightness(const RGB16& c) {
    return int32_t{c.red} + c.green + c.blue;
}

void DarkenColors(RGB16* colors, int32_t count) {
    if (count == 2) {
        const RGB16 first = colors[0];
        colors[0] = colors[1];
        colors[1] = first;
        return;
    }
    // On equal brightness the lowest index stays unchanged, because the comparison is strict.
    int32_t brightest = 0;
    for (int32_t i = 1; i < count; ++i)
        if (Brightness(colors[i]) > Brightness(colors[brightest])) brightest = i;
    for (int32_t i = 0; i < count; ++i) {
        if (i == brightest) continue;
        colors[i] = {DarkenComponent(colors[i].red), DarkenComponent(colors[i].green),
                     DarkenComponent(colors[i].blue)};
    }
}

void DimColors(RGB16* colors, int32_t count) {
    if (count == 2) {
        colors[1] = ButtonShadowColor();
        return;
    }
    for (int32_t i = 1; i < count; ++i)
        colors[i] = {DimComponent(colors[i].red), DimComponent(colors[i].green),
                     DimComponent(colors[i].blue)};
}

}  // namespace

int16_t BitmapDepth(ROffscreenBitmap* bitmap) {
    int32_t rowBytes = 0;
    // The address is not used; it is asked for before GetSize so that the depth is read after the
    // pixels are back.
    if (bitmap->GetBaseAddress(&rowBytes) != nullptr) bitmap->UnlockPixels();
    int16_t width = 0, height = 0, depth = 0;
    bitmap->GetSize(&width, &height, &depth);
    return depth;
}

ColorTableEditor::ColorTableEditor(ROffscreenBitmap* bitmap) : bitmap_(bitmap) {
    const int16_t depth = BitmapDepth(bitmap);
    if (depth < 1 || depth > 8) return;
    RGB16* colors = colors_;
    count_ = 256;
    bitmap->GetColorTable(&colors, &count_);
}

ColorTableEditor::~ColorTableEditor() {
    // A destructor must not raise; a table that cannot be set back is left as it is.
    CatchFailure([this] { Apply(); });
}

void ColorTableEditor::GetColors(int32_t* count, RGB16** colors) {
    *count = count_;
    *colors = colors_;
}

void ColorTableEditor::SetRecoloured(void (*recolour)(RGB16* colors, int32_t count)) {
    if (count_ == 0) return;
    RGB16 copy[256];
    for (int32_t i = 0; i < count_; ++i) copy[i] = colors_[i];
    recolour(copy, count_);
    // Cleared before the table is set, so that a failure halfway still leaves the restoring to
    // Apply or the destructor.
    applied_ = false;
    bitmap_->SetColorTable(copy, count_);
}

void ColorTableEditor::Darken() {
    SetRecoloured(DarkenColors);
}

void ColorTableEditor::Dim() {
    SetRecoloured(DimColors);
}

void ColorTableEditor::Apply() {
    if (applied_ || count_ == 0) return;
    // Set first, so that the destructor does not repeat a restore that failed here.
    applied_ = true;
    bitmap_->SetColorTable(colors_, count_);
}

void ColorTableEditor::DrawAt(RGDPort* port, const ShortRect& rect) {
    port->DrawBitmapAt(bitmap_, {rect.left, rect.top}, 0);
}
