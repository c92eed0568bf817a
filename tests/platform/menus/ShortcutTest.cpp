/*
 * Checks how key presses turn into menu commands, from whole key messages down to the key table
 * and the byte that encodes an item's shortcut. The message tests run on an installed main bar:
 * Press holds the modifiers down, passes a hand-made key-down message through
 * TranslateMenuShortcut and returns the message as it was left. The last two tests call the
 * mapping functions directly and need no window or menu.
 */
#include "platform/menus/KeyTable.h"
#include "platform/menus/MenuShortcuts.h"
#include "tests/platform/menus/MenuBarFixture.h"

namespace {

class ShortcutTest : public MenuBarTest {
protected:
    void SetUp() override {
        MenuBarTest::SetUp();
        BuildMainBar();
    }
    void TearDown() override {
        // Releases the modifiers whatever the test did, so that a key left held cannot change the
        // outcome of the next one.
        for (int key : {VK_CONTROL, VK_SHIFT, VK_MENU}) InjectKey(key, false);
        Pump();
        MenuBarTest::TearDown();
    }

    // The key-down message of the key with the modifiers held, through the translation.
    MSG Press(std::initializer_list<int> modifiers, int key, HWND window = nullptr) {
        // A key-down message does not say which modifiers are held, so they are injected as real
        // key state, and pumped through, before the translation looks at them.
        for (int modifier : modifiers) InjectKey(modifier, true);
        Pump();
        MSG message{
            window != nullptr ? window : frame, WM_KEYDOWN, static_cast<WPARAM>(key), 1, 0, {}};
        // The message is changed in place. If no shortcut applies it keeps its WM_KEYDOWN and key,
        // which is how the tests recognise a key that was not taken.
        TranslateMenuShortcut(&message);
        for (int modifier : modifiers) InjectKey(modifier, false);
        Pump();
        return message;
    }
};

TEST_F(ShortcutTest, KeysSendTheCommandsOfEnabledItems) {
    // The X rows show that the modifiers must match exactly: Ctrl+Shift gives 40, adding Alt gives
    // 41, Ctrl+Alt gives 42, and Ctrl alone gives nothing.
    const struct {
        std::initializer_list<int> modifiers;
        int key;
        UINT message;
        WPARAM command;
    } cases[] = {
        {{VK_CONTROL}, 'S', WM_COMMAND, 30},
        {{VK_CONTROL, VK_SHIFT}, 'X', WM_COMMAND, 40},
        {{VK_CONTROL, VK_SHIFT, VK_MENU}, 'X', WM_COMMAND, 41},
        {{VK_CONTROL, VK_MENU}, 'X', WM_COMMAND, 42},
        {{VK_SHIFT}, VK_INSERT, WM_COMMAND, 105},
        {{VK_MENU}, VK_BACK, WM_COMMAND, 101},
        {{VK_CONTROL}, VK_F4, WM_SYSCOMMAND, SC_CLOSE},
        {{VK_CONTROL}, VK_F6, WM_SYSCOMMAND, SC_NEXTWINDOW},
        {{}, 'S', WM_KEYDOWN, 'S'},            // no Ctrl: a plain key
        {{VK_CONTROL}, 'X', WM_KEYDOWN, 'X'},  // Shift missing
        {{VK_CONTROL}, VK_CONTROL, WM_KEYDOWN, VK_CONTROL},
    };
    // Commands that no item carries count as enabled for nobody; give the standard ones items.
    InsertMenuItem(3, RString255(), -1, 105, false);
    InsertMenuItem(3, RString255(), -1, 101, false);
    for (const auto& c : cases) {
        MSG message = Press(c.modifiers, c.key);
        EXPECT_EQ(message.message, c.message) << c.key;
        EXPECT_EQ(message.wParam, c.command) << c.key;
        // A key that was not translated keeps the lParam of 1 that Press gave it, so only
        // translated messages are checked here.
        if (c.message != WM_KEYDOWN) {
            EXPECT_EQ(message.lParam, 0x10000);
        }
    }
}

TEST_F(ShortcutTest, GreyedItemsTakeNoKeysButWindowCommandsStillDo) {
    DisableAllMenuItems();
    // The same keys send command 40 while the item is enabled. Ctrl+F4 depends on no item, so it
    // still works.
    EXPECT_EQ(Press({VK_CONTROL, VK_SHIFT}, 'X').message, WM_KEYDOWN);
    MSG close = Press({VK_CONTROL}, VK_F4);
    EXPECT_EQ(close.message, WM_SYSCOMMAND);
    EXPECT_EQ(close.wParam, SC_CLOSE);
}

TEST_F(ShortcutTest, KeysInTheDocumentAreaGoToTheActiveDocument) {
    HWND document = NewDocument("Doc");
    ASSERT_NE(document, nullptr);
    MSG message = Press({VK_CONTROL}, VK_F4, client);
    EXPECT_EQ(message.hwnd, document);
    // A message addressed to the frame stays with the frame even though a document is active; only
    // the one sent to the client is redirected.
    EXPECT_EQ(Press({VK_CONTROL}, 'S', frame).hwnd, frame);
}

TEST(KeyTable, CharactersAndKeyCodes) {
    // A key yields a character, a key code or neither, with 0 for whatever is absent. Shift adds
    // 16 to a function key's code, so F5 goes from 5 to 21 and F12 gives 28. Key 0x62, the keypad
    // 2, counts as '2' only when the keypad flag is set.
    const struct {
        int key;
        bool shift;
        bool numericPad;
        uint8_t character;
        uint8_t keyCode;
    } cases[] = {
        {VK_LEFT, false, false, 28, 0}, {VK_DOWN, false, false, 31, 0},
        {VK_HOME, false, false, 1, 0},  {VK_DELETE, false, false, 127, 0},
        {VK_F1, false, false, 5, 0},    {VK_F5, false, false, 0, 5},
        {VK_F5, true, false, 0, 21},    {VK_F12, true, false, 0, 28},
        {0x62, false, false, 0, 0},     {0x62, false, true, '2', 0},
        {'A', false, false, 0, 0},      {VK_CONTROL + 256, false, false, 6, 0},
    };
    for (const auto& c : cases) {
        // No row expects 0xEE, so an output the function forgets to write fails the test even
        // where 0 is expected.
        uint8_t character = 0xEE;
        uint8_t keyCode = 0xEE;
        MapKeyToCharacter(c.key, c.shift, &character, &keyCode, c.numericPad);
        EXPECT_EQ(character, c.character) << c.key;
        EXPECT_EQ(keyCode, c.keyCode) << c.key;
    }
}

TEST(ShortcutEncoding, PrefixAndCharacterOfEveryRange) {
    // One byte holds both the modifier group and the character. The letter X, code 88, appears as
    // 152 (88 + 64), 216 (88 + 128) and 24 (88 - 64), with prefixes 2, 3 and 4, while group 1 uses
    // the plain code, as 83 for S.
    const struct {
        uint8_t key;
        int16_t prefix;
        char shown;
    } cases[] = {{83, 1, 'S'},  {95, 1, '_'}, {152, 2, 'X'},
                 {216, 3, 'X'}, {24, 4, 'X'}, {255, 4, '?'}};
    for (const auto& c : cases) {
        EXPECT_EQ(ShortcutPrefixIndex(c.key), c.prefix) << int(c.key);
        EXPECT_EQ(ShortcutDisplayCharacter(c.key), c.shown) << int(c.key);
    }
}

}  // namespace
