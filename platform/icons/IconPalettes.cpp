/*
 * Builds the 256-entry tables that give resource icons their plain, darkened and dimmed looks, and
 * prepares 8-bit bitmaps for them. The darkened and dimmed work palettes start from the plain one,
 * recolour entries 1 to 255 and then put the button face back into entry 148. That entry has to
 * match the real face, because ReplaceBackgroundIndex moves background pixels onto it.
 */
#include "platform/icons/IconPalettes.h"

#include "foundation/failure/Failure.h"
#include "foundation/files/FourCharCode.h"
#include "foundation/utilities/UISettings.h"
#include "platform/bitmaps/DefaultColorTable.h"
#include "platform/ports/ROffscreenBitmap.h"

namespace {

constexpr uint32_t kWindowsPlatform = 0x57494E72;  // 'WINr'
constexpr uint16_t kBrightComponent = 0xC1FF;
constexpr uint16_t kStandardTableFlags = 2;

void ForEachComponent(RGB16& color, uint16_t (*change)(uint16_t)) {
    color.red = change(color.red);
    color.green = change(color.green);
    color.blue = change(color.blue);
}

}  // namespace

uint16_t DarkenComponent(uint16_t c) {
    // The product is computed in 32 bits, so it cannot overflow: 0xFFFF loses 19660 and becomes
    // 0xB333.
    return static_cast<uint16_t>(c - c * 3u / 10u);
}

uint16_t DimComponent(uint16_t c) {
    // Black becomes 0x9999 and 0xFFFF stays, so the result never passes 0xFFFF.
    return static_cast<uint16_t>(c + (0xFFFFu - c) * 6u / 10u);
}

RGB16 ButtonFaceColor() {
    return GetUISettings().colors[0];
}

RGB16 ButtonShadowColor() {
    return GetUISettings().colors[3];
}

void GetSelectionColors(RGB16* background, RGB16* foreground) {
    const UISettings& settings = GetUISettings();
    if (settings.platformCode == kWindowsPlatform) {
        *background = settings.colors[6];
        *foreground = settings.colors[7];
        return;
    }
    *background = {0, 0, 0};
    *foreground = {0xFFFF, 0xFFFF, 0xFFFF};
}

void MakeWorkPalette(RGB16 colors[kStandardColorCount]) {
    const uint8_t* table = DefaultColorTable();
    for (int32_t i = 0; i < kStandardColorCount; ++i) {
        const uint8_t* entry = table + 4 * i;
        // The table stores blue, green, red and a fourth byte that is skipped. Shifting by 8 makes
        // 0xFF into 0xFF00.
        colors[i] = {static_cast<uint16_t>(entry[2] << 8), static_cast<uint16_t>(entry[1] << 8),
                     static_cast<uint16_t>(entry[0] << 8)};
    }
    colors[kButtonFaceIndex] = colors[kSecondFaceIndex] = ButtonFaceColor();
}

void DarkenPalette(RGB16 colors[kStandardColorCount]) {
    for (int32_t i = 1; i < kStandardColorCount; ++i) ForEachComponent(colors[i], DarkenComponent);
}

void MakeDimmedPalette(RGB16 colors[kStandardColorCount]) {
    const RGB16 face = ButtonFaceColor(), shadow = ButtonShadowColor();
    for (int32_t i = 1; i < kStandardColorCount; ++i) {
        const RGB16& c = colors[i];
        // One strong component is enough. For colours from the default table the border lies
        // between the bytes 0xC1 (0xC100, shadow) and 0xC2 (0xC200, face).
        const bool bright =
            c.red > kBrightComponent || c.green > kBrightComponent || c.blue > kBrightComponent;
        colors[i] = bright ? face : shadow;
    }
}

void MakeDarkenedWorkPalette(RGB16 colors[kStandardColorCount]) {
    MakeWorkPalette(colors);
    DarkenPalette(colors);
    colors[kButtonFaceIndex] = ButtonFaceColor();
}

void MakeDimmedWorkPalette(RGB16 colors[kStandardColorCount]) {
    MakeWorkPalette(colors);
    MakeDimmedPalette(colors);
    // A button face with no component above 0xC1FF has just been turned into the shadow here.
    // Entry 247 is not put back.
    colors[kButtonFaceIndex] = ButtonFaceColor();
}

void SetStandardColorTable(ROffscreenBitmap* bitmap, const RGB16 colors[kStandardColorCount]) {
    int16_t width = 0, height = 0, depth = 0;
    bitmap->GetSize(&width, &height, &depth);
    if (depth != 8) return RaiseFailure(kFailGeneral, 0);
    bitmap->SetFlags(kStandardTableFlags);
    bitmap->SetColorTable(colors, kStandardColorCount);
}

void ReplaceBackgroundIndex(ROffscreenBitmap* bitmap) {
    int16_t width = 0, height = 0, depth = 0;
    bitmap->GetSize(&width, &height, &depth);
    if (depth != 8) return;
    int32_t rowBytes = 0;
    auto* base = static_cast<uint8_t*>(bitmap->GetBaseAddress(&rowBytes));
    if (base == nullptr) return;
    for (int32_t row = 0; row < height; ++row) {
        // Rows are rowBytes apart, which may differ from the width; the signed offset also allows
        // a negative step.
        uint8_t* pixels = base + static_cast<ptrdiff_t>(row) * rowBytes;
        for (int32_t x = 0; x < width; ++x)
            if (pixels[x] == kIconBackgroundIndex) pixels[x] = kButtonFaceIndex;
    }
    bitmap->UnlockPixels();
}
