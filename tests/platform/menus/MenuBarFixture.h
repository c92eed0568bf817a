#pragma once
#include <memory>
#include <string>

#include "foundation/hooks/FoundationHooks.h"
#include "foundation/menus/MenuCommands.h"
#include "foundation/menus/MenuSet.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "foundation/resources/ResourceStream.h"
#include "platform/menus/RWinMenuBar.h"
#include "platform/toolbox/ShellWindows.h"
#include "tests/support/winsys/WinsysFixture.h"

// A frame window with its document area, the menu set built on Win32 menus over the test
// menus (in front of the program's data file), and everything put back afterwards.
class MenuBarTest : public WinsysTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static RWinMenuBar& Main() { return static_cast<RWinMenuBar&>(*GetMainMenuBar()); }
    // 'CMNU' id read into the bar with the index.
    static void AddMenu(RMenuBar& bar, int16_t id, int16_t index);
    // The main bar reset, given 'MBAR' 128 and installed.
    static void BuildMainBar();
    // The platform text of the item (0-based) of the bar's menu ID.
    static std::string ItemText(RWinMenuBar& bar, int16_t menuID, int position);
    HWND NewDocument(const char* title, DWORD style = 0);

    HWND frame = nullptr;
    HWND client = nullptr;

private:
    RResourceFile* data_ = nullptr;
    RResourceFile* menus_ = nullptr;
    MenuHooks saved_{};
};
