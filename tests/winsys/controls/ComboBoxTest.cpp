/*
 * Opens drop-down combo boxes and steers them by scripted input, keys and messages, checking
 * selection, notifications and geometry. The list is a separate top-level window that exists for
 * the user only while dropped, so the steps that look at it or click in it are queued with
 * ScriptInput before the click or key that opens it. Pump then runs the whole exchange, and the
 * checks after it see the closed list. Selection changes by the user are told from the program's
 * own by the notifications in heard.
 */
#include "tests/winsys/controls/ControlsFixture.h"
#include "winsys/gdi/PngWriter.h"

namespace {

class ComboBoxTest : public ControlsTest {
protected:
    HWND MakeCombo(DWORD style = 0,
                   const std::vector<const char*>& items = {"Red", "Green", "Blue", "Cyan"}) {
        // The height of 150 covers field and list together; the closed window is just the field.
        HWND combo = Make("COMBOBOX", nullptr, CBS_DROPDOWNLIST | style, 10, 10, 150, 150, 3);
        for (const char* item : items)
            SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        UpdateWindow(host);
        return combo;
    }
    static HWND OpenList() {
        HWND found = nullptr;
        // The list is no child of the combo box, so it is looked for among the top-level windows
        // by class name. A hidden list does not count, which makes null mean closed. The lambda
        // must not capture, so the result travels through the LPARAM.
        EnumWindows(
            [](HWND w, LPARAM out) {
                char name[16];
                GetClassNameA(w, name, sizeof name);
                if (std::string(name) == "ComboLBox" && IsWindowVisible(w))
                    *reinterpret_cast<HWND*>(out) = w;
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    }
    // The middle of an item of fixed height in the open list, on the screen.
    static POINT ItemPoint(HWND combo, int index) {
        const int height = static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
        // With items 16 high, index 2 gives y = 2 * 16 + 8 = 40. This holds for an unscrolled list
        // of equal items, and the list must be open for the conversion to the screen.
        POINT point{20, index * height + height / 2};
        ClientToScreen(OpenList(), &point);
        return point;
    }
    static void ScriptClickOnItem(HWND combo, int index) {
        // The point is worked out inside the step, since there is no open list yet when the step
        // is queued. The captures are copies because the step runs after this function has
        // returned.
        ScriptInput([combo, index] {
            const POINT at = ItemPoint(combo, index);
            Click(at.x, at.y);
        });
    }
    static std::vector<WORD> ComboCodes() {
        std::vector<WORD> codes;
        // Focus notifications are left out, so the expected sequences do not depend on how the
        // combo box got the focus.
        for (const Heard& h : heard)
            if (h.message == WM_COMMAND && h.code != CBN_SETFOCUS && h.code != CBN_KILLFOCUS)
                codes.push_back(h.code);
        return codes;
    }
};

TEST_F(ComboBoxTest, AClickOpensTheListAsAPopUpAndAClickOnAnItemPicksIt) {
    HWND combo = MakeCombo();
    RECT field;
    GetWindowRect(combo, &field);
    EXPECT_LT(field.bottom - field.top, 40);  // the window is the field; the list has the rest
    // Runs while the list is open, ahead of the click on the item that is queued next.
    ScriptInput([combo, field] {
        HWND list = OpenList();
        ASSERT_NE(list, nullptr);
        // A pop-up owned by the host is not clipped to it, as a child window would be.
        EXPECT_EQ(GetWindowLongA(list, GWL_STYLE) & WS_CHILD, 0);
        EXPECT_EQ(GetWindow(list, GW_OWNER), host);
        RECT rect;
        GetWindowRect(list, &rect);
        EXPECT_EQ(rect.top, field.bottom);
        EXPECT_EQ(rect.left, field.left);
        EXPECT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
        EXPECT_EQ(GetCapture(), list);
        const std::string path = testing::TempDir() + "combo-open.png";
        EXPECT_TRUE(WriteSurfacePng(path.c_str(), *GetWindowSurface(list)));
        // Nothing chosen yet: the list's items read on the window colour.
        EXPECT_EQ(GetWindowSurface(list)->pixels[5 * GetWindowSurface(list)->width + 5] & 0xFFFFFF,
                  0xFFFFFFu);
    });
    ScriptClickOnItem(combo, 2);
    Click(50, 20);
    Pump();
    EXPECT_EQ(OpenList(), nullptr);
    // The choice is confirmed first, then the list closes, and the change of selection is reported
    // last.
    EXPECT_EQ(ComboCodes(),
              (std::vector<WORD>{CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(TextOf(combo), "Blue");
    EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(GetCapture(), nullptr);
    SavePng("combo-chosen.png");
}

TEST_F(ComboBoxTest, EscapeAndOutsidePressesCancelAndNoInputClosesTheList) {
    HWND combo = MakeCombo();
    SendMessageA(combo, CB_SETCURSEL, 1, 0);
    const std::vector<std::function<void()>> endings = {
        [] { PressKey(VK_ESCAPE); }, [] { Click(300, 250); }, [] {},  // no input left
    };
    for (const auto& ending : endings) {
        heard.clear();
        // Moving over item 3 before the ending shows that pointing at an item does not choose it:
        // the selection must still be 1 afterwards.
        ScriptInput([combo] { InjectMouseMove(ItemPoint(combo, 3).x, ItemPoint(combo, 3).y); });
        ScriptInput(ending);
        Click(50, 20);
        Pump();
        // A cancelled list reports no CBN_SELCHANGE.
        EXPECT_EQ(ComboCodes(), (std::vector<WORD>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
        EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
        EXPECT_EQ(OpenList(), nullptr);
    }
}

TEST_F(ComboBoxTest, KeysMoveTheSelectionOrOpenTheListByTheInterface) {
    HWND combo = MakeCombo();
    SetFocus(combo);
    PressKey(VK_DOWN);
    PressKey(VK_DOWN);
    Pump();
    // Nothing is selected at first, so the first key selects item 0 and the second item 1.
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(ComboCodes(), (std::vector<WORD>{CBN_SELCHANGE, CBN_SELCHANGE}));
    heard.clear();
    SendMessageA(combo, CB_SETEXTENDEDUI, TRUE, 0);
    EXPECT_TRUE(SendMessageA(combo, CB_GETEXTENDEDUI, 0, 0));
    PressKey(VK_F4);
    Pump();
    // In the extended interface F4 leaves the list closed, and it is the down key that opens it.
    EXPECT_TRUE(ComboCodes().empty());
    // Inside the list the down key moves from item 1 to 2, and Return accepts it.
    ScriptInput([] { PressKey(VK_DOWN); });
    ScriptInput([] { PressKey(VK_RETURN); });
    PressKey(VK_DOWN);
    Pump();
    EXPECT_EQ(ComboCodes(),
              (std::vector<WORD>{CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 2);
}

TEST_F(ComboBoxTest, OwnerDrawnItemsOfVariableHeightAreMeasuredDrawnAndHit) {
    std::vector<UINT> measured;
    measure = [&](MEASUREITEMSTRUCT& m) {
        EXPECT_EQ(m.CtlType, ODT_COMBOBOX);
        measured.push_back(m.itemID);
        // The id -1 asks for the height of the field, which keeps its preset value. The items get
        // 10, 20 and 30 from their data 0, 1 and 2.
        if (m.itemID != UINT(-1)) m.itemHeight = 10 + 10 * static_cast<UINT>(m.itemData);
    };
    std::vector<std::pair<UINT, RECT>> drawn;
    draw = [&](const DRAWITEMSTRUCT& d) {
        // Drawings of the field are painted but not recorded, so drawn holds the list's items
        // alone.
        if ((d.itemState & ODS_COMBOBOXEDIT) == 0) drawn.push_back({d.itemID, d.rcItem});
        FillRect(d.hDC, &d.rcItem,
                 GetSysColorBrush((d.itemState & ODS_SELECTED) ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    };
    HWND combo =
        Make("COMBOBOX", nullptr, CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE, 10, 10, 150, 200, 3);
    // Without CBS_HASSTRINGS the value passed as a string is stored as the item's data, and
    // CB_FINDSTRING below compares that data.
    for (LPARAM data : {0, 1, 2}) SendMessageA(combo, CB_ADDSTRING, 0, data);
    EXPECT_EQ(measured, (std::vector<UINT>{UINT(-1), 0, 1, 2}));
    EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, 2, 0), 2);
    EXPECT_EQ(SendMessageA(combo, CB_GETITEMHEIGHT, 1, 0), 20);
    EXPECT_EQ(SendMessageA(combo, CB_FINDSTRING, static_cast<WPARAM>(-1), 1), 1);
    ScriptInput([&] {
        RECT list;
        GetWindowRect(OpenList(), &list);
        // The three heights and one pixel of border at top and bottom.
        EXPECT_EQ(list.bottom - list.top, 10 + 20 + 30 + 2);
        std::vector<UINT> items;
        for (const auto& d : drawn) items.push_back(d.first);
        EXPECT_EQ(items, (std::vector<UINT>{0, 1, 2}));
        EXPECT_EQ(drawn[2].second.top, 30);
        // Past the border, y 35 lies in the third item, which covers 30 to 59.
        Click(list.left + 20, list.top + 1 + 35);  // inside the third item
    });
    // Forgets what was drawn so far, so the scripted step sees just the drawings of the opened
    // list.
    drawn.clear();
    Click(50, 15);
    Pump();
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 2);
}

TEST_F(ComboBoxTest, ALongListScrollsAndShowsItsScrollBar) {
    std::vector<std::string> names;
    for (int i = 0; i < 30; ++i) names.push_back("Item " + std::to_string(i));
    std::vector<const char*> items;
    // The pointers are taken after names is complete, since a growing vector would move its
    // strings.
    for (const std::string& name : names) items.push_back(name.c_str());
    HWND combo = MakeCombo(0, items);
    ScriptInput([] {
        HWND list = OpenList();
        HWND bar = GetWindow(list, GW_CHILD);
        ASSERT_NE(bar, nullptr);
        RECT rect;
        GetWindowRect(bar, &rect);
        // Three pixels above the lower end is inside the arrow, whatever the bar's length.
        Click((rect.left + rect.right) / 2, rect.bottom - 3);  // its down arrow
    });
    ScriptInput([] {
        EXPECT_EQ(GetScrollPos(GetWindow(OpenList(), GW_CHILD), SB_CTL), 1);  // one line down
        PressKey(VK_END);
    });
    ScriptInput([combo] {
        // The last item is in view at the list's bottom.
        RECT rect;
        GetWindowRect(OpenList(), &rect);
        const int height = static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
        // Goes up from the bottom by the border and half an item. ItemPoint would not do here,
        // because the list has scrolled.
        Click(rect.left + 20, rect.bottom - 1 - height / 2);
    });
    Click(50, 20);
    Pump();
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 29);
    EXPECT_EQ(TextOf(combo), "Item 29");
}

TEST_F(ComboBoxTest, SizingTheWindowSetsTheRoomOfTheListAndKeepsTheField) {
    std::vector<std::string> names(20, "Entry");
    std::vector<const char*> items;
    for (const std::string& name : names) items.push_back(name.c_str());
    HWND combo = MakeCombo(0, items);
    RECT before;
    GetWindowRect(combo, &before);
    const int item = static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
    // The index -1 addresses the field instead of an item. A height of 30 gives a window of 36, so
    // the frame takes 6.
    EXPECT_EQ(SendMessageA(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 30), CB_OKAY);
    // Asks for the field plus five items: the window keeps its 36 pixels and the rest becomes the
    // list's room.
    MoveWindow(combo, 10, 10, 150, 36 + 5 * item, TRUE);
    RECT field, dropped;
    GetWindowRect(combo, &field);
    EXPECT_EQ(field.bottom - field.top, 36);
    SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    // Five items and two pixels of border; the dropped rectangle includes the field, hence the
    // subtraction.
    EXPECT_EQ(dropped.bottom - field.bottom, 5 * item + 2);
    EXPECT_NE(before.bottom, field.bottom);
}

TEST_F(ComboBoxTest, ANewFontSizesTheFieldAndTheItems) {
    HWND combo = MakeCombo();
    LOGFONTA large{};
    // A negative height sets the size of the characters without their internal leading, so the
    // items need at least 30 pixels.
    large.lfHeight = -30;
    HFONT font = CreateFontIndirectA(&large);
    SendMessageA(combo, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    const LRESULT height = SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0);
    EXPECT_GE(height, 30);
    RECT field;
    GetWindowRect(combo, &field);
    EXPECT_GT(field.bottom - field.top, height);
    EXPECT_EQ(SendMessageA(combo, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
    // The control does not own the font, so it goes first and the font is deleted when nothing
    // uses it.
    DestroyWindow(combo);
    DeleteObject(font);
}

TEST_F(ComboBoxTest, ItemsAreAddedInsertedFoundAndRemoved) {
    HWND combo = MakeCombo(CBS_SORT, {"pear", "Apple", "fig"});
    char text[32] = {};
    const auto item = [&](int index) {
        SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(text));
        return std::string(text);
    };
    // The sort ignores case; by character codes "Apple" would come first as well, but the search
    // for "FI" below shows it too.
    EXPECT_EQ(item(0) + "," + item(1) + "," + item(2), "Apple,fig,pear");
    // Inserting bypasses the sort: the list is now zed, Apple, fig, pear, and -1 then appends
    // "end" at index 4.
    EXPECT_EQ(SendMessageA(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("zed")), 0);
    EXPECT_EQ(SendMessageA(combo, CB_INSERTSTRING, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>("end")),
              4);
    EXPECT_EQ(SendMessageA(combo, CB_INSERTSTRING, 9, reinterpret_cast<LPARAM>("x")), CB_ERR);
    EXPECT_EQ(
        SendMessageA(combo, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("FI")),
        2);
    // The search starts behind the given index, so it passes the end and comes back to item 2
    // itself.
    EXPECT_EQ(SendMessageA(combo, CB_FINDSTRING, 2, reinterpret_cast<LPARAM>("FI")), 2);  // wraps
    EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXTLEN, 1, 0), 5);
    EXPECT_EQ(SendMessageA(combo, CB_SETITEMDATA, 1, 77), CB_OKAY);
    EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, 1, 0), 77);
    EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 3, 0), 3);
    // Returns the number of items left, 4. Removing "zed" moves the selected "pear" from index 3
    // to 2.
    EXPECT_EQ(SendMessageA(combo, CB_DELETESTRING, 0, 0), 4);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 2);  // the selection follows its item
    EXPECT_EQ(TextOf(combo), "pear");
    // An index out of range fails and also clears the selection.
    EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 9, 0), CB_ERR);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXT, 9, reinterpret_cast<LPARAM>(text)), CB_ERR);
    EXPECT_EQ(SendMessageA(combo, CB_RESETCONTENT, 0, 0), CB_OKAY);
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 0);
    EXPECT_TRUE(Notifications().empty());  // the program's changes are not the user's
}

}  // namespace
