/*
 * Drives a list box with its own messages and checks rows, selection and return values. Rows reads
 * the whole list back through LB_GETCOUNT and LB_GETTEXT, so a test can compare it at once.
 */
#include "tests/winsys/controls/ControlsFixture.h"
#include "winsys/api/WinDialogs.h"

namespace {

class ListBoxTest : public ControlsTest {
protected:
    std::vector<std::string> Rows(HWND list) {
        std::vector<std::string> rows;
        const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            // LB_GETTEXT is given no buffer size, so a row may have at most 63 characters.
            char text[64] = {};
            SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            rows.push_back(text);
        }
        return rows;
    }
};

// The system's list box, as old-style dialog templates name it: rows added, selected and
// deleted by its messages.
TEST_F(ListBoxTest, RowsAreAddedSelectedAndDeleted) {
    HWND list = Make("LISTBOX", "", WS_VSCROLL | LBS_EXTENDEDSEL, 10, 10, 200, 100, 5);
    ASSERT_NE(list, nullptr);
    for (const char* row : {"a.bmp", "b.png", "c.txt"})
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
    SendMessageA(list, LB_SETSEL, TRUE, 2);
    // The answer is the number of rows left. "c.txt" moves up from 2 to 1 and must keep its
    // selection.
    EXPECT_EQ(SendMessageA(list, LB_DELETESTRING, 1, 0), 2);
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"a.bmp", "c.txt"}));
    EXPECT_EQ(SendMessageA(list, LB_GETSELCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessageA(list, LB_GETSEL, 1, 0), 1);
    EXPECT_EQ(SendMessageA(list, LB_DELETESTRING, 2, 0), LB_ERR);
    EXPECT_EQ(Rows(list).size(), 2u);
}

}  // namespace
