#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/shell/DirectDraw.h"
#include "tests/support/winsys/GdiTestSupport.h"
#include "tests/support/winsys/WinsysFixture.h"
#include "winsys/api/WinModules.h"

namespace {

using ProgramResourcesTest = WinsysTest;

// The tests carry the program's own resource table, as the program does.
TEST_F(ProgramResourcesTest, TheProgramsStringsIconAndMenus) {
    HINSTANCE program = GetModuleHandleA(nullptr);
    struct Case {
        UINT id;
        const char* text;
    } cases[] = {
        {1, "Could not find the '"},
        {2, "' File. \n\nMake sure that your application and your .DTA file have the same name."},
        {3, "Velmora needs Win32S version 1.3 or later to run. Please reinstall it."},
    };
    for (const Case& c : cases) {
        char text[256] = {};
        EXPECT_EQ(LoadStringA(program, c.id, text, sizeof text), static_cast<int>(strlen(c.text)));
        EXPECT_STREQ(text, c.text);
    }
    char text[8];
    EXPECT_EQ(LoadStringA(program, 4, text, sizeof text), 0);

    HICON icon = LoadIconA(program, "appicon");
    ASSERT_NE(icon, nullptr);
    Canvas canvas(40, 40);
    canvas.Clear(RGB(0, 255, 0));
    ASSERT_TRUE(DrawIcon(canvas.dc(), 0, 0, icon));
    EXPECT_EQ(canvas.At(16, 16), RGB(0, 0, 0));       // the dot
    EXPECT_EQ(canvas.At(16, 8), RGB(255, 255, 255));  // between dot and ring
    EXPECT_EQ(canvas.At(0, 0), RGB(0, 255, 0));       // outside the ring
    EXPECT_EQ(LoadIconA(program, "NoSuchIcon"), nullptr);

    EXPECT_NE(FindResourceA(program, "ToggleFloatMenu", "MENU"), nullptr);
}

// The absent libraries are looked for by bare name and never found, not even as a file
// of that name in the current folder.
TEST_F(ProgramResourcesTest, BareLibraryNamesAreNeverSearchedFor) {
    char pattern[] = "/tmp/bareXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    char previous[PATH_MAX];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    char self[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    self[length] = 0;
    for (const char* name : {"DDRAW.DLL", "CTL3D32.DLL", "Wintab32"})
        std::system((std::string("cp /usr/lib/x86_64-linux-gnu/libm.so.6 ") + pattern + "/" + name)
                        .c_str());
    ASSERT_EQ(chdir(pattern), 0);
    for (const char* name : {"DDRAW.DLL", "CTL3D32.DLL", "Wintab32", "wintab32.dll"}) {
        EXPECT_EQ(LoadLibraryA(name), nullptr) << name;
        EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND) << name;
    }
    LoadDirectDraw();
    UnloadDirectDraw();
    // Named with its folder, the same file loads.
    HMODULE named = LoadLibraryA((std::string("C:") + pattern + "\\DDRAW.DLL").c_str());
    EXPECT_NE(named, nullptr);
    if (named != nullptr) FreeLibrary(named);
    ASSERT_EQ(chdir(previous), 0);
    std::system((std::string("rm -rf ") + pattern).c_str());
}

}  // namespace
