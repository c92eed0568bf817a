/*
 * Turns text styles into GDI fonts, then measures and draws text with them through a port. One
 * helper builds a style, another reads a font handle back as a LOGFONTA, and the drawing tests
 * judge the result by the pixels on a memory canvas. The Windows version, the dialog base units
 * and the dialog units switch are global, so they must be set before the font they should shape is
 * requested. Port rectangles run top, left, bottom, right, while canvas areas run left, top,
 * right, bottom.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "foundation/strings/FixedStrings.h"
#include "foundation/utilities/UITextStyle.h"
#include "platform/toolbox/DialogUnits.h"
#include "tests/support/platform/PortTestSupport.h"
#include "tests/support/platform/WinPortTestSupport.h"
#include "winsys/api/WinBase.h"
#include "winsys/control/WinsysControl.h"

namespace {

class WinPortTextTest : public WinPortFixture {};

UITextStyle Style(const char* name, int16_t size, uint8_t face) {
    UITextStyle style;
    style.Set(RString63(name), size, face);
    return style;
}

// GetObjectA copies the logical font out of the handle, so the record stays usable after the font
// is deleted.
LOGFONTA FontRecord(HFONT font) {
    LOGFONTA record{};
    GetObjectA(font, sizeof record, &record);
    return record;
}

TEST_F(WinPortTextTest, PlaceholderAndSystemStylesShareTheUIFonts) {
    // Name, size and face together choose the font. With the name "a", face 3 gives the plain UI
    // font rather than a mix of emphasis and italic.
    struct Case {
        const char* name;
        int16_t size;
        uint8_t face;
        HFONT expected;
    } cases[] = {
        {"a", 9, 0, GetUIFont()},       {"A", 0, 1, GetUIEmphasisFont()},
        {"a", 9, 2, GetUIItalicFont()}, {"a", 9, 3, GetUIFont()},
        {"", 0, 1, GetUISmallFont()},   {"Chicago", 12, 0, GetUISmallFont()},
    };
    for (const Case& c : cases) {
        HFONT font = nullptr;
        // False means that the handle is one of the shared UI fonts, so the caller must not delete
        // it.
        EXPECT_FALSE(GetFontForTextStyle(Style(c.name, c.size, c.face), &font)) << c.name;
        EXPECT_EQ(font, c.expected) << c.name << " " << int{c.face};
    }
}

TEST_F(WinPortTextTest, OtherStylesGetAFontOfTheirOwn) {
    HFONT font = nullptr;
    // True means that a new font was made and the caller owns it. Face 3 is 1 | 2, which comes
    // back as bold plus italic.
    ASSERT_TRUE(GetFontForTextStyle(Style("Geneva", 14, 3), &font));
    LOGFONTA record = FontRecord(font);
    // A negative lfHeight asks for character height without internal leading, so size 14 is stored
    // as -14.
    EXPECT_EQ(record.lfHeight, -14);
    EXPECT_EQ(record.lfWeight, FW_BOLD);
    EXPECT_EQ(record.lfItalic, 1);
    EXPECT_STREQ(record.lfFaceName, "Geneva");
    // The handle has to go before the variable is reused, or the first font would leak.
    DeleteObject(font);
    // "A" at a size of its own takes the face of the GUI font.
    ASSERT_TRUE(GetFontForTextStyle(Style("A", 20, 0), &font));
    record = FontRecord(font);
    EXPECT_STREQ(record.lfFaceName, FontRecord(GetBaseGUIFont()).lfFaceName);
    EXPECT_EQ(record.lfWeight, FW_NORMAL);
    DeleteObject(font);
}

TEST_F(WinPortTextTest, UIFontsFollowTheGUIFontOnTheNewerShell) {
    const LOGFONTA normal = FontRecord(GetUIFont());
    EXPECT_EQ(normal.lfHeight, -12);
    EXPECT_EQ(normal.lfWeight, FW_NORMAL);
    EXPECT_EQ(normal.lfCharSet, SHIFTJIS_CHARSET);
    EXPECT_EQ(FontRecord(GetUIItalicFont()).lfItalic, 1);
    EXPECT_EQ(FontRecord(GetUISmallFont()).lfItalic, 0);
    // Emphasis carries no extra weight on this shell; the bold form appears only in the test for
    // older versions below.
    EXPECT_EQ(FontRecord(GetUIEmphasisFont()).lfWeight, FW_NORMAL);
}

TEST_F(WinPortTextTest, TheBaseGUIFontIsTheStockGUIFontOnlyOnTheNewerNonNTShell) {
    // The version record is global, so it is saved here and put back after the loop. The checks
    // inside use EXPECT, which lets a failing case still reach the restore.
    const WindowsVersionRecord saved = gWindowsVersion;
    struct Case {
        int16_t version;
        int32_t platformId;
        int stock;
    } cases[] = {{400, VER_PLATFORM_WIN32_WINDOWS, DEFAULT_GUI_FONT},
                 {400, VER_PLATFORM_WIN32_NT, ANSI_VAR_FONT},
                 {351, VER_PLATFORM_WIN32_WINDOWS, ANSI_VAR_FONT}};
    // Version and platform must both fit: 400 on the NT platform and 351 on the other one each
    // fall back to ANSI_VAR_FONT.
    for (const Case& c : cases) {
        gWindowsVersion = {c.version, c.platformId};
        EXPECT_EQ(GetBaseGUIFont(), reinterpret_cast<HFONT>(GetStockObject(c.stock)))
            << c.version << " " << c.platformId;
    }
    gWindowsVersion = saved;
}

// Before 4.00 the UI fonts take their weight and the small font its size from the
// system's dialog base units.
TEST_F(WinPortTextTest, OlderVersionsShapeTheUIFontsByTheDialogUnits) {
    gWindowsVersion.version = 351;
    // The units must be in place before CreateUIFont runs, because the expected sizes below belong
    // to a base of 10 by 20.
    SetDialogBaseUnits(10, 20);
    // Normal fonts have a negative height and width 0, which leaves the width to the font mapper.
    // The small font has a positive cell height and a width of its own, stays bold without
    // emphasis and ignores the italic request, as the last case shows.
    struct Case {
        bool normal, emphasis, italic;
        LONG height, width, weight;
        BYTE italicFlag;
    } cases[] = {
        {true, false, false, -15, 0, FW_NORMAL, 0}, {true, true, false, -15, 0, FW_BOLD, 0},
        {true, false, true, -15, 0, FW_NORMAL, 1},  {false, false, false, 17, 7, FW_BOLD, 0},
        {false, false, true, 17, 7, FW_BOLD, 0},
    };
    for (const Case& c : cases) {
        HFONT font = CreateUIFont(c.normal, c.emphasis, c.italic);
        const LOGFONTA record = FontRecord(font);
        EXPECT_EQ(record.lfHeight, c.height) << c.normal << c.emphasis << c.italic;
        EXPECT_EQ(record.lfWidth, c.width) << c.normal << c.emphasis << c.italic;
        EXPECT_EQ(record.lfWeight, c.weight) << c.normal << c.emphasis << c.italic;
        EXPECT_EQ(record.lfItalic, c.italicFlag) << c.normal << c.emphasis << c.italic;
        DeleteObject(font);
    }
    SetDialogBaseUnits(8, 16);
}

// The base units are already 10 by 20 for the first font, yet its height stays -16. Only with the
// switch installed does size 16 become 20, the same ratio as a base height of 20 to one of 16.
TEST_F(WinPortTextTest, StyleSizesAreDialogUnitsOnlyWhenTheViewsSaySo) {
    SetDialogBaseUnits(10, 20);
    HFONT font = nullptr;
    ASSERT_TRUE(GetFontForTextStyle(Style("Geneva", 16, 0), &font));
    EXPECT_EQ(FontRecord(font).lfHeight, -16);
    DeleteObject(font);
    InstallDialogUnitsSwitch([] { return true; });
    ASSERT_TRUE(GetFontForTextStyle(Style("Geneva", 16, 0), &font));
    EXPECT_EQ(FontRecord(font).lfHeight, -20);
    EXPECT_EQ(FontRecord(font).lfWidth, 0);
    DeleteObject(font);
    // Switch and units are global, so both are reset here; otherwise later fonts would be scaled
    // too.
    InstallDialogUnitsSwitch(nullptr);
    SetDialogBaseUnits(8, 16);
}

TEST_F(WinPortTextTest, TextWidthsAddUpAndGrowWithTheStyle) {
    MemoryCanvas canvas(4, 4);
    RWinGDPort port(canvas.dc());
    const int16_t a = port.TextWidth(RString15("Wa"));
    const int16_t b = port.TextWidth(RString15("ll"));
    EXPECT_GT(a, 0);
    // The whole word may differ by one unit from the sum of its halves.
    EXPECT_NEAR(port.TextWidth(RString15("Wall")), a + b, 1);
    port.SetTextStyle(Style("Geneva", 30, 0));
    EXPECT_GT(port.TextWidth(RString15("Wa")), a);
    // Going back to a UI font style must give the width measured before a style was set, so
    // nothing of the 30 point font may linger in the port.
    port.SetTextStyle(Style("a", 9, 0));
    EXPECT_EQ(port.TextWidth(RString15("Wa")), a);
}

// The style caches its line height in lineHeight, where 0 stands for not measured yet.
// GetLineHeight fills the field and SetSize clears it; without that reset the style would keep
// reporting the height of size 12 after growing to 24.
TEST_F(WinPortTextTest, LineHeightsAreMeasuredOnceUntilTheSizeChanges) {
    UITextStyle style = Style("Geneva", 12, 0);
    const int16_t small = style.GetLineHeight();
    EXPECT_GT(small, 12);
    EXPECT_EQ(style.lineHeight, small);
    style.SetSize(24);
    EXPECT_EQ(style.lineHeight, 0);
    EXPECT_GT(style.GetLineHeight(), small);
    // A direct measurement has to agree with the cached value.
    EXPECT_EQ(MeasureLineHeight(style), style.GetLineHeight());
}

TEST_F(WinPortTextTest, TextDrawsInsideItsRectangle) {
    MemoryCanvas canvas(120, 40);
    // This near-black fill counts as not white. A count below 100 * 20 = 2000 in the rectangle
    // therefore shows that drawing painted some of it white, while the pixel at (5, 5) outside
    // must keep the fill.
    canvas.Clear(RGB(9, 9, 9));
    RWinGDPort port(canvas.dc());
    port.SetForeColor(kBlackRGB16);
    port.DrawTextInRect({10, 10, 30, 110}, RString15("Hello"), 0, 1 | 2);
    EXPECT_EQ(canvas.At(5, 5), RGB(9, 9, 9));
    EXPECT_GT(canvas.CountNotWhite(10, 10, 110, 30), 0);
    EXPECT_LT(canvas.CountNotWhite(10, 10, 110, 30), 100 * 20);
    // Centred text starts further right than left-justified text.
    auto firstInk = [&](int32_t justification) {
        // The canvas is wiped for each justification, or ink left by the previous call would be
        // found first.
        canvas.Clear(kWhite);
        port.DrawTextInRect({0, 0, 40, 120}, RString15("Hi"), justification, 2);
        // Columns are scanned from the left, so the result is the x of the leftmost ink, or -1 for
        // a blank canvas.
        for (int x = 0; x < 120; ++x)
            if (canvas.CountNotWhite(x, 0, x + 1, 40) > 0) return x;
        return -1;
    };
    const int left = firstInk(0), centre = firstInk(1), right = firstInk(2);
    EXPECT_LT(left, centre);
    EXPECT_LT(centre, right);
}

// Flags bit 1 keeps one line (bit 2 centres it), else words wrap; "&" shows as typed
// unless bit 3 asks for mnemonics.
TEST_F(WinPortTextTest, FlagsChooseLinesCentringAndMnemonics) {
    MemoryCanvas canvas(60, 60);
    RWinGDPort port(canvas.dc());
    const ShortRect rect{0, 0, 60, 60};
    // Gives the first and last row that hold ink, or -1 for both when nothing was drawn.
    auto inkRows = [&](const char* text, int32_t flags) {
        canvas.Clear(kWhite);
        port.DrawTextInRect(rect, RString63(text), 0, flags);
        int first = -1, last = -1;
        for (int y = 0; y < 60; ++y) {
            if (canvas.CountNotWhite(0, y, 60, y + 1) == 0) continue;
            if (first < 0) first = y;
            last = y;
        }
        return std::pair{first, last};
    };
    const auto single = inkRows("ab cd ef gh ij kl", 2);
    const auto wrapped = inkRows("ab cd ef gh ij kl", 0);
    const auto centred = inkRows("ab cd ef gh ij kl", 2 | 4);
    // Without ink the first row would be -1 and the comparisons below would mean nothing, so the
    // test stops here.
    ASSERT_GE(single.first, 0);
    EXPECT_GT(wrapped.second, single.second);
    // One line is much lower than the 60 rows of the rectangle, so centring must move its top down
    // by more than 10 rows.
    EXPECT_GT(centred.first, single.first + 10);
    auto inkColumns = [&](int32_t flags) {
        canvas.Clear(kWhite);
        // With mnemonics on, each "&&" stands for a single "&", so two characters appear instead
        // of four and fewer columns hold ink.
        port.DrawTextInRect(rect, RString15("&&&&"), 0, flags);
        int count = 0;
        for (int x = 0; x < 60; ++x) count += canvas.CountNotWhite(x, 0, x + 1, 60) > 0 ? 1 : 0;
        return count;
    };
    EXPECT_GT(inkColumns(2), inkColumns(2 | 8));
}

TEST_F(WinPortTextTest, JustificationThreeRaisesAndLongTextIsRefused) {
    MemoryCanvas canvas(10, 10);
    RWinGDPort port(canvas.dc());
    EXPECT_EQ(RaisedCode([&] { port.DrawTextInRect({0, 0, 10, 10}, RString15("x"), 3, 0); }), -1);
    // This string type has room for the 300 characters, so the refusal comes from the drawing call
    // and not from building the text.
    RString1023 text;
    for (int i = 0; i < 300; ++i) text.AppendChar('x');
    EXPECT_EQ(RaisedCode([&] { port.DrawTextInRect({0, 0, 10, 10}, text, 0, 0); }), -7);
}

// The shortened text ends in "..." and fits the rectangle: nothing is drawn beyond it.
TEST_F(WinPortTextTest, EllipsisKeepsTextInsideANarrowRectangle) {
    MemoryCanvas canvas(200, 20);
    RWinGDPort port(canvas.dc());
    RString63 text("A rather long line of text");
    const int16_t full = port.TextWidth(text);
    // Justification 8 asks for the shortened form. The full width is checked to exceed 60, since a
    // text that fits would prove nothing.
    port.DrawTextInRect({0, 0, 20, 60}, text, 8, 2);
    EXPECT_GT(full, 60);
    EXPECT_GT(canvas.CountNotWhite(0, 0, 60, 20), 0);
    EXPECT_EQ(canvas.CountNotWhite(60, 0, 200, 20), 0);
}

}  // namespace
