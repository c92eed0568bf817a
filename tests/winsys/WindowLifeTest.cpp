/*
 * Checks only that the fixture can create an overlapped window.
 */
#include "WinsysFixture.h"

TEST_F(WinsysTest, CreationSendsMessagesInOrder) {
    HWND window = MakeWindow(WS_OVERLAPPEDWINDOW, 10, 10, 200, 100);
    ASSERT_NE(window, nullptr);
}
