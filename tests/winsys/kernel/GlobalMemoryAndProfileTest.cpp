/*
 * Checks three process-wide services: movable memory blocks, the win.ini profile, and modules
 * provided inside the process. Profile entries and installed modules last until ResetWinsys, which
 * brings back the default printer and forgets the modules.
 */
#include <cstring>

#include "tests/support/winsys/WinsysFixture.h"
#include "winsys/control/InProcessModules.h"

namespace {

TEST_F(WinsysTest, GlobalBlocksLockToTheirBytesAndDieWhenFreed) {
    HGLOBAL zeroed = GlobalAlloc(GHND, 6);
    ASSERT_NE(zeroed, nullptr);
    EXPECT_EQ(GlobalSize(zeroed), 6u);
    auto bytes = static_cast<char*>(GlobalLock(zeroed));
    EXPECT_EQ(std::memcmp(bytes, "\0\0\0\0\0\0", 6), 0);
    std::memcpy(bytes, "hello", 6);
    EXPECT_FALSE(GlobalUnlock(zeroed));  // the last lock went
    EXPECT_STREQ(static_cast<char*>(GlobalLock(zeroed)), "hello");
    GlobalUnlock(zeroed);

    // GlobalFree returns null on success and the handle itself on failure.
    EXPECT_EQ(GlobalFree(zeroed), nullptr);
    EXPECT_EQ(GlobalFree(zeroed), zeroed);  // a freed handle is refused, never followed
    EXPECT_EQ(GlobalLock(zeroed), nullptr);
    EXPECT_EQ(GlobalSize(zeroed), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(WinsysTest, WinIniNamesTheOwnPrinterUntilChanged) {
    char value[64];
    EXPECT_GT(GetProfileStringA("Windows", "device", "", value, sizeof value), 0u);
    EXPECT_STREQ(value, "Winsys PDF,WINSYS,FILE:");

    WriteProfileStringA("windows", "Device", "Other,X,LPT1:");
    GetProfileStringA("WINDOWS", "device", "", value, sizeof value);
    EXPECT_STREQ(value, "Other,X,LPT1:");
    // Six bytes hold five characters and the terminator.
    EXPECT_EQ(GetProfileStringA("windows", "device", "", value, 6), 5u);  // cut to fit
    EXPECT_STREQ(value, "Other");

    WriteProfileStringA("windows", "device", nullptr);
    // A null value removed the entry, so the caller's default comes back and not the built-in
    // printer.
    GetProfileStringA("windows", "device", "none", value, sizeof value);
    EXPECT_STREQ(value, "none");

    ResetWinsys();
    GetProfileStringA("windows", "device", "", value, sizeof value);
    EXPECT_STREQ(value, "Winsys PDF,WINSYS,FILE:");
}

INT_PTR FortyTwo() {
    return 42;
}

TEST_F(WinsysTest, BareLibraryNamesAreNotSearchedForButInProcessModulesAreFound) {
    EXPECT_EQ(LoadLibraryA("Wintab32"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);

    // The function can be found by its name or by its ordinal, 7. Module names match in any case,
    // with or without ".DLL".
    InstallInProcessModule("Wintab32", {{"Answer", 7, FortyTwo}});
    HMODULE module = LoadLibraryA("WINTAB32.DLL");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(LoadLibraryA("wintab32"), module);
    EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCEA(7)), FortyTwo);
    EXPECT_EQ(GetProcAddress(module, "Answer"), FortyTwo);
    EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCEA(8)), nullptr);
    // Three calls of GetProcAddress were made, and the one for the unknown ordinal 8 counts too.
    EXPECT_EQ(InProcessLookups("Wintab32"), 3);

    ResetWinsys();
    EXPECT_EQ(LoadLibraryA("Wintab32"), nullptr);
}

}  // namespace
