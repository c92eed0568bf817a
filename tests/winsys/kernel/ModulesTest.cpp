/*
 * Covers what a program asks of its modules and of a few system services: loading libraries and
 * finding their entries, reading string resources, dialog base units and help calls. Strings,
 * units and the help viewer's presence are set through control functions and then read back
 * through the Win32 calls. The library test needs a host whose loader finds libm.so.6.
 */
#include <cmath>

#include "tests/support/winsys/WinsysFixture.h"

namespace {

TEST_F(WinsysTest, LibrariesLoadByNameAndExportByNameOnly) {
    HMODULE library = LoadLibraryA("libm.so.6");
    ASSERT_NE(library, nullptr);
    // A second load returns the same handle but counts, so two calls of FreeLibrary are needed
    // below.
    EXPECT_EQ(LoadLibraryA("libm.so.6"), library);
    auto cosine = reinterpret_cast<double (*)(double)>(
        reinterpret_cast<void (*)()>(GetProcAddress(library, "cos")));
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);

    // An ordinal travels as a small number in the name pointer; it must be recognised before
    // anything reads it as text.
    EXPECT_EQ(GetProcAddress(library, MAKEINTRESOURCEA(12)), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    EXPECT_EQ(GetProcAddress(library, "no_such_entry"), nullptr);

    // Freed once per load; then the handle is refused.
    EXPECT_TRUE(FreeLibrary(library));
    EXPECT_TRUE(FreeLibrary(library));
    EXPECT_FALSE(FreeLibrary(library));
    EXPECT_EQ(GetProcAddress(library, "cos"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(WinsysTest, AnAbsentLibraryIsNotFound) {
    EXPECT_EQ(LoadLibraryA("CTL3D32.DLL"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    EXPECT_EQ(LoadLibraryA("C:\\no\\such\\library.so"), nullptr);
    EXPECT_EQ(LoadLibraryA(""), nullptr);
}

TEST_F(WinsysTest, StringsOfTheProgramsModule) {
    HINSTANCE program = GetModuleHandleA(nullptr);
    ASSERT_NE(program, nullptr);
    SetModuleString(program, 7, "Seven texts");
    char text[6];
    // Six bytes hold five characters and the terminator; the result counts the characters copied,
    // not the full length.
    EXPECT_EQ(LoadStringA(program, 7, text, sizeof text), 5);
    EXPECT_STREQ(text, "Seven");
    char whole[32];
    // A null instance stands for the program's own module.
    EXPECT_EQ(LoadStringA(nullptr, 7, whole, sizeof whole), 11);
    EXPECT_STREQ(whole, "Seven texts");
    // A missing string also empties the buffer, which still held the previous text.
    EXPECT_EQ(LoadStringA(program, 8, whole, sizeof whole), 0);
    EXPECT_STREQ(whole, "");
    ResetWinsys();
    EXPECT_EQ(LoadStringA(program, 7, whole, sizeof whole), 0);
}

TEST_F(WinsysTest, DialogBaseUnitsAreThoseOfTheSystemFont) {
    EXPECT_EQ(LOWORD(static_cast<DWORD>(GetDialogBaseUnits())), 8);
    EXPECT_EQ(HIWORD(static_cast<DWORD>(GetDialogBaseUnits())), 16);
    SetDialogBaseUnits(10, 20);
    EXPECT_EQ(LOWORD(static_cast<DWORD>(GetDialogBaseUnits())), 10);
    EXPECT_EQ(HIWORD(static_cast<DWORD>(GetDialogBaseUnits())), 20);
}

TEST_F(WinsysTest, HelpCallsAreRecordedUnlessHelpIsUnavailable) {
    EXPECT_TRUE(WinHelpA(nullptr, "a.hlp", HELP_PARTIALKEY, reinterpret_cast<ULONG_PTR>("key")));
    ASSERT_EQ(RecordedHelpCalls().size(), 1u);
    EXPECT_EQ(RecordedHelpCalls()[0].file, "a.hlp");
    EXPECT_EQ(RecordedHelpCalls()[0].key, "key");
    SetHelpViewerAvailable(false);
    // A refused call is not recorded, so the count stays at 1.
    EXPECT_FALSE(WinHelpA(nullptr, "a.hlp", HELP_FINDER, 0));
    EXPECT_EQ(RecordedHelpCalls().size(), 1u);
}

}  // namespace
