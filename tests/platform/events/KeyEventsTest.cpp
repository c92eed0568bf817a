/*
 * Checks how key messages become events: characters, key codes, repeats, the Alt key, double-byte
 * text and the modifier tests. Most tests inject virtual keys, let the queue run empty and compare
 * the kept events by position; the double-byte test posts messages directly to choose the exact
 * bytes. The translation keeps state between messages, such as the repeat record and a waiting
 * lead byte, so the order of the keys within a test matters.
 */
#include <algorithm>

#include "platform/events/InputState.h"
#include "platform/events/ModifierKeys.h"
#include "tests/platform/events/EventFixture.h"
#include "tests/support/foundation/StringTestSupport.h"

namespace events_test {
namespace {

class KeyEventsTest : public EventTest {
protected:
    void SetUp() override {
        EventTest::SetUp();
        program = MakeProgramWindow(NativeWindowSpec::kDocument);
        // Injected keys go to the window with the focus. Emptying the queue afterwards keeps
        // events from creation and focus out of the positions the tests count.
        SetFocus(program);
        TakeEvents();
    }
    // The kept events of the keys: (virtual key, down) in order.
    std::vector<std::unique_ptr<RWinEvent>> Keys(std::initializer_list<std::pair<int, bool>> keys) {
        // The whole sequence is injected before any message is taken, so the tests see the events
        // in the order of the keys.
        for (auto [key, down] : keys) InjectKey(key, down);
        return TakeEvents();
    }

    HWND program = nullptr;
};

TEST_F(KeyEventsTest, CtrlKeysCarryTheirLetterAndDropTheirControlCharacter) {
    auto events = Keys({{VK_CONTROL, true}, {'A', true}, {'A', false}, {VK_CONTROL, false}});
    // Ctrl down, A down, A up, Ctrl up: the character 1 that TranslateMessage made is dropped.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0]->character, 6) << "Ctrl itself";
    EXPECT_EQ(events[1]->kind, kKeyDownEvent);
    EXPECT_EQ(events[1]->character, 'A');
    EXPECT_TRUE(events[1]->commandKeyDown);
    EXPECT_EQ(events[2]->kind, kKeyUpEvent);

    auto plain = Keys({{'A', true}, {'A', false}});
    // Without Ctrl the character message is kept as an event of its own, so two key strokes give
    // three events: 0 from the key down, 'a' from the character and 'A' from the key up.
    ASSERT_EQ(plain.size(), 3u) << "down, its character, up";
    EXPECT_EQ(plain[0]->character, 0) << "a letter key has no character of the key table";
    EXPECT_EQ(plain[1]->character, 'a');
    EXPECT_EQ(plain[2]->character, 'A') << "key up: the virtual key";
}

TEST_F(KeyEventsTest, AHeldKeyRepeatsAfterItsFirstDown) {
    // Three downs without an up between them stand for a held key: the first is a plain key down,
    // the next two are repeats, and the release clears the repeat record.
    auto events = Keys({{VK_LEFT, true}, {VK_LEFT, true}, {VK_LEFT, true}, {VK_LEFT, false}});
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0]->kind, kKeyDownEvent);
    EXPECT_FALSE(events[0]->autoRepeat);
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(events[i]->kind, kAutoKeyEvent);
        EXPECT_TRUE(events[i]->autoRepeat);
        EXPECT_EQ(events[i]->character, 28);
    }
    EXPECT_EQ(events[3]->kind, kKeyUpEvent);
    EXPECT_FALSE(events[3]->autoRepeat);
    EXPECT_EQ(GetKeyRepeatRecord().keyDown, 0);
}

TEST_F(KeyEventsTest, FunctionKeysAndTheNumericPadFollowTheKeyTable) {
    struct Row {
        const char* name;
        std::initializer_list<std::pair<int, bool>> keys;
        size_t event;
        uint16_t character;
        uint16_t keyCode;
    };
    // `event` is the position in the kept events. For Shift+F5 position 0 is Shift going down, 1
    // is F5 down and 2 is F5 up. Shift adds 16 to the key code on the way down, 5 + 16 = 21, while
    // the key up reports 5 again and the virtual key as its character.
    const Row rows[] = {
        {"F5 down", {{VK_F5, true}, {VK_F5, false}}, 0, 0, 5},
        {"Shift+F5 down",
         {{VK_SHIFT, true}, {VK_F5, true}, {VK_F5, false}, {VK_SHIFT, false}},
         1,
         0,
         21},
        {"Shift+F5 up",
         {{VK_SHIFT, true}, {VK_F5, true}, {VK_F5, false}, {VK_SHIFT, false}},
         2,
         VK_F5,
         5},
        {"F1 is help", {{VK_F1, true}, {VK_F1, false}}, 0, 5, 0},
        {"a numeric-pad digit", {{VK_NUMPAD0 + 7, true}, {VK_NUMPAD0 + 7, false}}, 0, 0, 0},
        {"Delete", {{VK_DELETE, true}, {VK_DELETE, false}}, 0, 127, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto events = Keys(row.keys);
        // Guards the indexing below: position 2 needs at least three events.
        ASSERT_GT(events.size(), row.event);
        EXPECT_EQ(events[row.event]->character, row.character);
        EXPECT_EQ(events[row.event]->keyCode, row.keyCode);
    }
}

TEST_F(KeyEventsTest, OnlyAQuickAltReleaseReachesTheMenuBar) {
    RecordPassedOn(program);
    struct Row {
        DWORD held;
        bool passedOn;
    };
    for (Row row : {Row{100, true}, Row{299, true}, Row{400, false}}) {
        SCOPED_TRACE(row.held);
        passedOn.clear();
        InjectKey(VK_MENU, true);
        // The Alt down is translated before the clock moves, so the hold lasts `held` milliseconds
        // between the two translations. Releases after 100 and 299 reach the window procedure and
        // one after 400 does not, yet the key up event is kept in each case.
        TakeEvents();
        AdvanceClock(row.held);
        InjectKey(VK_MENU, false);
        auto events = TakeEvents();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back()->kind, kKeyUpEvent);
        EXPECT_EQ(std::count(passedOn.begin(), passedOn.end(), WM_SYSKEYUP), row.passedOn ? 1 : 0);
        Pump();
    }
}

TEST_F(KeyEventsTest, TwoBytesOfADoubleByteCharacterMakeOneEvent) {
    test_support::JapaneseSystem japanese;
    struct Row {
        uint8_t byte;
        uint16_t character;
        WPARAM parameter;
    };
    // A lead byte waits for its trail byte, which comes in the high half; single bytes stand
    // for themselves.
    const Row rows[] = {{'a', 'a', 'a'}, {0x82, 0x82, 0}, {0xA0, 0xA082, 0xA082}, {'b', 'b', 'b'}};
    // The rows depend on their order: 0x82 is stored as the lead byte, and 0xA0 then completes it
    // to 0xA0 * 256 + 0x82 = 0xA082. The final 'b' shows that nothing is left waiting. The lead
    // byte still gives an event, but the parameter of its message is 0.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.byte);
        PostMessageA(program, WM_CHAR, row.byte, 1);
        std::unique_ptr<RWinEvent> event = TakeEvent();
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(event->kind, kKeyDownEvent);
        EXPECT_EQ(event->character, row.character);
        EXPECT_EQ(event->nativeMessage.wParam, row.parameter);
        EXPECT_TRUE(event->HaveMenusChanged());
    }
    PostMessageA(program, WM_KEYDOWN, VK_HOME, 1);
    PostMessageA(program, WM_CHAR, 0x82, 1);
    TakeEvents();
    EXPECT_EQ(GetPendingByte(), 0x82);
    // Home produces no character message, so the key down alone must be what clears the waiting
    // byte.
    PostMessageA(program, WM_KEYDOWN, VK_HOME, 1);
    TakeEvent();
    EXPECT_EQ(GetPendingByte(), 0) << "a key down forgets a waiting lead byte";
}

TEST_F(KeyEventsTest, ModifierTestsReadTheKeysHeldNow) {
    EXPECT_FALSE(IsCommandKeyPressed());
    InjectKey(VK_CONTROL, true);
    InjectKey(VK_SHIFT, true);
    // Caps Lock is a toggle: one press and release turns it on, and it stays on although the key
    // is up.
    InjectKey(VK_CAPITAL, true);
    InjectKey(VK_CAPITAL, false);
    TakeEvents();
    EXPECT_TRUE(IsCommandKeyPressed());
    EXPECT_TRUE(IsShiftKeyPressed());
    EXPECT_TRUE(IsCapsLockOn());
    EXPECT_FALSE(IsOptionKeyPressed());
    EXPECT_FALSE(IsModifierBit2Pressed());
    InjectKey(VK_CONTROL, false);
    InjectKey(VK_SHIFT, false);
    // A second press turns Caps Lock off again, which releasing the key would not do.
    InjectKey(VK_CAPITAL, true);
    InjectKey(VK_CAPITAL, false);
    TakeEvents();
}

}  // namespace
}  // namespace events_test
