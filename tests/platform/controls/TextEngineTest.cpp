#include <memory>
#include <string>

#include "foundation/events/REvent.h"
#include "foundation/strings/DoubleByte.h"
#include "foundation/strings/FixedStrings.h"
#include "platform/PlatformHooks.h"
#include "platform/controls/RWinTextEngine.h"
#include "tests/platform/controls/ControlFixture.h"
#include "winsys/api/WinControls.h"
#include "winsys/api/WinGDI.h"
#include "winsys/control/WinsysControl.h"

namespace controls_test {
namespace {

TEST(TextLineEnds, ALoneCarriageReturnGetsALineFeed) {
    struct Case {
        const char* text;
        const char* stored;
    };
    const Case cases[] = {
        {"A\rB", "A\r\nB"},
        {"A\r\nB", "A\r\nB"},
        {"A\n\rB", "A\n\rB"},
        {"\r\r", "\r\n\r\n"},
        {"", ""},
        {"A\r", "A\r\n"},
        {"\rA\nB\r", "\r\nA\nB\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(WithLineFeeds(c.text), c.stored) << c.text;
}

using TextEngineTest = ControlTest;

TEST_F(TextEngineTest, SetTextStoresTheLineEndsAndTheEngineKeepsItsEnabledState) {
    FakeControlView& view = View({20, 20, 44, 200});
    std::unique_ptr<RTextEngine> engine(NewTextEngine(&view, true, true));
    auto* win = static_cast<RWinTextEngine*>(engine.get());
    EXPECT_NE(win->GetContainer(), win->GetControlHandle()) << "inside a Clipper";
    RString63 text;
    text.AssignNulTerminated("One\rTwo");
    engine->SetText(text);
    RString63 stored;
    engine->GetText(&stored);
    EXPECT_STREQ(stored.GetBuffer(), "One\r\nTwo");
    EXPECT_EQ(engine->GetTextLength(), 8);

    engine->SetSelection(1, 3);
    int16_t start = 0;
    int16_t end = 0;
    engine->GetSelection(&start, &end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 3);

    engine->SetEnabled(false);
    engine->Draw();
    EXPECT_FALSE(engine->IsEnabled());
    EXPECT_FALSE(IsWindowEnabled(win->GetControlHandle())) << "drawn, then disabled again";
    EXPECT_EQ(GetEditTextColor(), COLOR_WINDOWTEXT);
}

// With winsys's double-byte switch on the platform reports a Japanese system, and every
// engine is multi-line inside a Clipper, whatever its maker asked for.
TEST_F(TextEngineTest, ADoubleByteSystemMakesEveryEngineMultiLineInAClipper) {
    FakeControlView& view = View({20, 20, 44, 200});
    const auto isForced = [&] {
        std::unique_ptr<RTextEngine> engine(NewTextEngine(&view, false, false));
        auto* win = static_cast<RWinTextEngine*>(engine.get());
        const bool multiLine =
            (GetWindowLongA(win->GetControlHandle(), GWL_STYLE) & ES_MULTILINE) != 0;
        const bool contained = win->GetContainer() != win->GetControlHandle();
        EXPECT_EQ(multiLine, contained);
        return multiLine && contained;
    };
    EXPECT_FALSE(isForced()) << "a Western system keeps the single line";
    // The state is computed once per source: asked under the defaults first, the platform's
    // source is asked anew once installed.
    EXPECT_FALSE(IsDoubleByteSystem());
    UseDoubleByteSystem(true);
    InstallPlatformHooks();
    ASSERT_TRUE(IsDoubleByteSystem());
    EXPECT_TRUE(IsLeadByte(0x82));
    EXPECT_TRUE(isForced());
    UseDoubleByteSystem(false);
}

// The darkest pixel of the text is the window text colour while enabled and the grey text
// colour while disabled (smoothed glyph edges only blend towards the background).
TEST_F(TextEngineTest, ADisabledEngineDrawsItsTextGrey) {
    FakeControlView& view = View({20, 20, 44, 200});
    std::unique_ptr<RTextEngine> engine(NewTextEngine(&view, false, false));
    auto* win = static_cast<RWinTextEngine*>(engine.get());
    engine->AttachToWindow(native);
    RString63 text;
    text.AssignNulTerminated("Grey when disabled");
    engine->SetText(text);
    const auto darkest = [&] {
        uint32_t found = 0xFFFFFF;
        int foundSum = 3 * 255;
        for (uint32_t pixel : PixelsOf(win->GetControlHandle())) {
            const int sum =
                static_cast<int>((pixel >> 16) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF));
            if (sum < foundSum) {
                found = pixel;
                foundSum = sum;
            }
        }
        return found;
    };
    const auto shown = [](int colour) {
        const COLORREF value = GetSysColor(colour);
        return static_cast<uint32_t>(GetRValue(value)) << 16 |
               static_cast<uint32_t>(GetGValue(value)) << 8 | GetBValue(value);
    };
    engine->Draw();
    EXPECT_EQ(darkest(), shown(COLOR_WINDOWTEXT));
    engine->SetEnabled(false);
    engine->Draw();
    EXPECT_EQ(darkest(), shown(COLOR_GRAYTEXT));
    Snapshot("edit-disabled");
    engine->SetEnabled(true);
    engine->Draw();
    EXPECT_EQ(darkest(), shown(COLOR_WINDOWTEXT)) << "the colour is set back";
}

TEST_F(TextEngineTest, TheCaretIsOneInversionAndIsAbsentWithASelection) {
    FakeControlView& view = View({20, 20, 44, 200});
    view.target = true;
    std::unique_ptr<RTextEngine> engine(NewTextEngine(&view, false, false));
    auto* win = static_cast<RWinTextEngine*>(engine.get());
    engine->AttachToWindow(native);
    SetFocus(win->GetControlHandle());
    ShortRect caret;
    engine->GetCaretRect(&caret);
    const int x = caret.left;
    const int y = caret.top;
    ValidateRect(program, nullptr);
    const uint32_t before = Pixel(x, y + 1);
    win->UpdateCaret();
    ASSERT_TRUE(win->IsCaretDrawn());
    EXPECT_EQ(Pixel(x, y + 1), ~before & 0xFFFFFF) << "inverted";
    engine->HideCaret();
    EXPECT_EQ(Pixel(x, y + 1), before) << "inverted back";

    // Blinking waits for more than the blink time since the last toggle.
    win->UpdateCaret();
    const UINT blink = GetCaretBlinkTime();
    struct Step {
        DWORD advance;
        bool drawn;
    };
    for (const Step step :
         {Step{0, true}, Step{blink, true}, Step{1, false}, Step{blink, false}, Step{1, true}}) {
        AdvanceClock(step.advance);
        engine->Idle();
        EXPECT_EQ(win->IsCaretDrawn(), step.drawn) << step.advance;
    }
    engine->HideCaret();

    RString63 text;
    text.AssignNulTerminated("Selected");
    engine->SetText(text);
    engine->SetSelection(0, 4);
    win->UpdateCaret();
    EXPECT_FALSE(win->IsCaretDrawn());
}

// A click places the insertion point; typed characters go in there, a backspace takes one out.
TEST_F(TextEngineTest, AClickAndTypedKeysEditTheText) {
    FakeControlView& view = View({20, 20, 44, 200});
    view.target = true;
    std::unique_ptr<RTextEngine> engine(NewTextEngine(&view, false, false));
    auto* win = static_cast<RWinTextEngine*>(engine.get());
    engine->AttachToWindow(native);
    SetFocus(win->GetControlHandle());
    RString63 text;
    text.AssignNulTerminated("Hello");
    engine->SetText(text);

    const auto type = [&](uintptr_t character) {
        REvent key(nullptr);
        key.nativeMessage.message = WM_CHAR;
        key.nativeMessage.wParam = character;
        engine->HandleKey(&key);
    };
    const auto textNow = [&] {
        RString63 stored;
        engine->GetText(&stored);
        return std::string(stored.GetBuffer());
    };
    struct Step {
        int16_t clickX;
        const char* typed;
        const char* result;
    };
    // Clicks in the window's coordinates: past the end of the text, then at its start.
    const Step steps[] = {
        {190, "!", "Hello!"}, {22, "Oh, ", "Oh, Hello!"}, {190, "\b\b", "Oh, Hell"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.result);
        engine->Click({step.clickX, 30}, nullptr);
        for (const char* c = step.typed; *c != 0; ++c) type(static_cast<unsigned char>(*c));
        EXPECT_EQ(textNow(), step.result);
    }
    int16_t start = 0;
    int16_t end = 0;
    engine->GetSelection(&start, &end);
    EXPECT_EQ(start, 8);
    EXPECT_EQ(end, 8);
    Snapshot("edit-typed");
}

// A field inside a group is focused with the window's origin at the group, so the view's
// window coordinates are not the client area's: clicks reach the character under them and
// the caret is drawn over the control, wherever the origin is.
TEST_F(TextEngineTest, ClicksAndTheCaretKeepToTheControlWhenTheOriginMoves) {
    FakeControlView& view = View({0, 0, 24, 180});
    view.target = true;
    ASSERT_TRUE(native->SetOrigin({-30, -20}));
    std::unique_ptr<RTextEngine> engine(NewTextEngine(&view, false, false));
    auto* win = static_cast<RWinTextEngine*>(engine.get());
    engine->AttachToWindow(native);
    SetFocus(win->GetControlHandle());
    RString63 text;
    text.AssignNulTerminated("00000");
    engine->SetText(text);
    const auto clickAt = [&](int16_t x) {
        engine->Click({x, 10}, nullptr);
        int16_t start = -1;
        int16_t end = -1;
        engine->GetSelection(&start, &end);
        EXPECT_EQ(start, end) << x;
        return start;
    };
    EXPECT_EQ(clickAt(170), 5) << "past the end";
    POINT end{0, 0};
    GetCaretPos(&end);
    // The digits are equally wide: two fifths of the way along is after the second.
    EXPECT_EQ(clickAt(static_cast<int16_t>(end.x * 2 / 5)), 2);
    EXPECT_EQ(clickAt(1), 0);
    EXPECT_EQ(clickAt(static_cast<int16_t>(end.x * 2 / 5)), 2);
    engine->HideCaret();
    POINT caret{0, 0};
    GetCaretPos(&caret);
    MapWindowPoints(win->GetControlHandle(), program, &caret, 1);
    RECT control{};
    GetWindowRect(win->GetControlHandle(), &control);
    MapWindowPoints(nullptr, program, reinterpret_cast<POINT*>(&control), 2);
    ASSERT_EQ(control.left, 30) << "embedded at the view's place in the client area";
    ValidateRect(program, nullptr);
    const uint32_t before = Pixel(caret.x, caret.y + 1);
    win->UpdateCaret();
    ASSERT_TRUE(win->IsCaretDrawn());
    EXPECT_EQ(Pixel(caret.x, caret.y + 1), ~before & 0xFFFFFF) << "inverted over the control";
}

}  // namespace
}  // namespace controls_test
