/*
 * Tests MenuItemList, which keeps items numbered from 1 and is either read from a menu resource
 * or, with id -1, filled by code. Reading, numbers outside the list, edits and failures each have
 * their tests.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/menus/MenuItemList.h"
#include "foundation/resources/ResourceStream.h"
#include "tests/support/foundation/FailureTestHelpers.h"
#include "tests/support/foundation/MenuTestSupport.h"

using test_support::MenuFixture;

namespace {

// Stands in for the icon cache and puts both arguments into one number: icon 258 with variants
// 0x45 gives 258069, so the item value shows that both arrived.
int32_t IconKey(int16_t iconID, uint32_t variants) {
    return iconID * 1000 + static_cast<int32_t>(variants);
}

std::string ItemText(const MenuItemList& list, int32_t index) {
    // The start text tells a call that wrote an empty text from one that wrote nothing.
    RString255 text("unchanged");
    list.GetItemText(index, text);
    return text.GetBuffer();
}

}  // namespace

TEST_F(MenuFixture, ItemListReadsUpToTheFirstTextWithoutThisPlatformsVariant) {
    GetFoundationHooks().menus.addIconToCache = IconKey;
    MenuItemList list(128);
    // A menu bar reads four items from this same menu; the list stops sooner.
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(ItemText(list, 1), "Rename");
    EXPECT_EQ(list.GetItemValue(1), 258 * 1000 + 0x45);
    EXPECT_EQ(list.GetItemValue(2), 0);
    EXPECT_EQ(list.GetItemCommand(1), 160);
    EXPECT_EQ(list.GetItemCommand(2), 2) << "command -1 is the item's number";
    EXPECT_TRUE(list.IsItemEnabled(1));
    EXPECT_FALSE(list.IsItemChecked(1));
}

TEST_F(MenuFixture, ItemListOutsideItsItems) {
    MenuItemList list(128);
    for (int32_t index : {-1, 0, 3, 100}) {
        EXPECT_EQ(ItemText(list, index), "") << index;
        EXPECT_EQ(list.GetItemValue(index), 0) << index;
        EXPECT_EQ(list.GetItemCommand(index), 0) << index;
        EXPECT_FALSE(list.IsItemEnabled(index)) << index;
        list.SetItemChecked(index, true);
        EXPECT_FALSE(list.IsItemChecked(index)) << index;
    }
}

TEST_F(MenuFixture, ItemListBuiltInCode) {
    MenuItemList list(-1);
    EXPECT_EQ(list.Count(), 0);
    // The last two arguments are checked and then enabled, so this item starts checked but
    // disabled.
    list.AddItem(RString255("First"), 7, true, false);
    list.AddItem(RString255("Second"), 0, false, true);
    EXPECT_EQ(list.GetItemCommand(2), 2);
    EXPECT_TRUE(list.IsItemChecked(1));
    EXPECT_FALSE(list.IsItemEnabled(1));
    EXPECT_EQ(list.GetItemValue(1), 7);
    list.SetItemEnabled(1, true);
    list.SetItemChecked(1, false);
    EXPECT_TRUE(list.IsItemEnabled(1));
    EXPECT_FALSE(list.IsItemChecked(1));
    // Second moves up to item 1, and its command follows its place: it answered 2 before and
    // answers 1 now.
    list.RemoveItem(1);
    EXPECT_EQ(ItemText(list, 1), "Second");
    EXPECT_EQ(list.GetItemCommand(1), 1);
    list.RemoveAll();
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(MenuFixture, ItemListKeepsABlankForALeadingNul) {
    MenuItemList list(3);
    ASSERT_EQ(list.Count(), 8);
    EXPECT_EQ(ItemText(list, 7), " Blank start");
    EXPECT_EQ(ItemText(list, 2), "-");
    EXPECT_EQ(list.GetItemCommand(8), 8);
}

TEST_F(MenuFixture, ItemListFailures) {
    EXPECT_EQ(RaisedCode([] { MenuItemList list(99); }), kFailNullObject);
    EXPECT_EQ(RaisedCode([] { MenuItemList list(129); }), kFailStringTooLong);
    MenuItemList list(-1);
    EXPECT_EQ(RaisedCode([&] {
                  list.AddItem(RString255("A text longer than thirty-one bytes"), 0, false, true);
              }),
              kFailStringTooLong);
    // The text above has 35 bytes, and an item refused for its length must leave the list as it
    // was.
    EXPECT_EQ(list.Count(), 0);
    for (int16_t id : {1, 2, 4, 6})
        EXPECT_EQ(RaisedCode([&] { MenuItemList malformed(id); }), kFailEndOfFile) << id;
}
