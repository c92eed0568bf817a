/*
 * Checks that RTypeAheadBehavior gathers typed characters into a prefix and passes it to the
 * view's SelectByPrefix. PrefixList records each prefix and counts the keys that the behavior lets
 * through, while Type supplies key events stamped from the virtual clock, so pauses are exact and
 * no test has to wait.
 */
#include <string>
#include <vector>

#include "foundation/events/REvent.h"
#include "foundation/strings/RString.h"
#include "framework/behaviors/RTypeAheadBehavior.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "winsys/api/WinBase.h"
#include "winsys/control/WinsysControl.h"

namespace framework_test {
namespace {

// A list that notes what it is asked to select.
class PrefixList : public RView {
public:
    void SelectByPrefix(const RString& prefix) override {
        selected.emplace_back(prefix.GetBuffer());
    }
    // Reached only by keys the behavior did not take. Returning false lets the result of Type tell
    // the two cases apart.
    bool DoKeyEvent(REvent*) override {
        ++passedOn;
        return false;
    }
    std::vector<std::string> selected;
    int passedOn = 0;
};

class TypeAheadTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        list = new PrefixList;
        RView::InitFromValues(list, nullptr, MakeWindow(100, 100), {0, 0}, {50, 50}, 4, 4);
        list->AddBehavior(new RTypeAheadBehavior);
    }

    // Types the character after the given milliseconds on the virtual clock.
    bool Type(uint16_t character, DWORD after = 0, bool alt = false) {
        AdvanceClock(after);
        REvent event(nullptr);
        event.kind = kKeyDownEvent;
        event.character = character;
        event.optionKeyDown = alt;
        // Event times count units of 16 milliseconds, which is why the tests give pauses as
        // multiples of kTick.
        event.time = GetTickCount() >> 4;
        return list->HandleKeyEvent(&event);
    }

    PrefixList* list = nullptr;
};

TEST_F(TypeAheadTest, QuickKeysExtendThePrefixAndAPauseStartsAnew) {
    constexpr DWORD kTick = 16;
    Type('a');
    // A gap of 59 units still extends "a" to "ab"; the gap of 60 after it starts over with "c".
    Type('b', 59 * kTick);
    Type('c', 60 * kTick);
    Type('d', 10 * kTick);
    EXPECT_EQ(list->selected, (std::vector<std::string>{"a", "ab", "c", "cd"}));
}

TEST_F(TypeAheadTest, ModifiedAndControlKeysGoOn) {
    struct Case {
        uint16_t character;
        bool alt;
        bool taken;
    };
    // Alt with a letter, Return and 128 are passed on, which makes the three counted at the end;
    // 127 and the space belong to the prefix.
    const Case cases[] = {{'a', true, false},
                          {13, false, false},
                          {128, false, false},
                          {127, false, true},
                          {' ', false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.character);
        size_t before = list->selected.size();
        EXPECT_EQ(Type(c.character, 0, c.alt), c.taken);
        EXPECT_EQ(list->selected.size(), before + (c.taken ? 1 : 0));
    }
    EXPECT_EQ(list->passedOn, 3);
}

TEST_F(TypeAheadTest, ThePrefixStopsAtSixtyThreeCharacters) {
    for (int i = 0; i < 64; ++i) Type(static_cast<uint16_t>('a' + i % 26));
    ASSERT_EQ(list->selected.size(), 64u);
    EXPECT_EQ(list->selected[62].size(), 63u);
    // The 64th character is dropped, yet the key still asks for a selection, with the same 63
    // characters as before.
    EXPECT_EQ(list->selected[63], list->selected[62]);
}

}  // namespace
}  // namespace framework_test
