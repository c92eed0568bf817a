// One menu set-up pass over the program's main menu: every item greyed, every command
// enabled, the titles and submenu items enabled again. Ours goes through the menu set and
// the Win32 menu bar (commands found by number); the baseline makes the same Win32 calls
// straight by position, as a program that kept its own table of positions would.
#include <benchmark/benchmark.h>

#include <vector>

#include "foundation/hooks/FoundationHooks.h"
#include "foundation/menus/MenuSet.h"
#include "foundation/menus/RMenuBar.h"
#include "foundation/resources/ResourceChain.h"
#include "platform/menus/RWinMenuBar.h"
#include "winsys/control/WinsysControl.h"

namespace {

struct ItemPlace {
    HMENU menu;
    UINT position;
    bool opensMenu;
};

// The program's main bar as the program builds it, and every item of its menus.
class MainMenu {
public:
    MainMenu() {
        ResetWinsys();
        file_ = OpenResourceFile(VELMORA_DATA_FILE);
        SetCurrentResourceFile(file_);
        GetFoundationHooks().menus.newMenuBar = NewWinMenuBar;
        InitMenus();
        GetMainMenuBar()->Reset(nullptr, false);
        RMenuBar::AddMenusFromMenuBarResource(*GetMainMenuBar(), 128, 0);
        RMenuBar::AddMenusFromMenuBarResource(*GetMainMenuBar(), 129, 2);
        GetMainMenuBar()->Install();
        bar_ = static_cast<RWinMenuBar*>(GetMainMenuBar())->GetPlatformMenu();
        for (int t = 0; t < GetMenuItemCount(bar_); ++t) Collect(GetSubMenu(bar_, t));
    }
    ~MainMenu() {
        FreeMenus();
        CloseResourceFile(file_);
        ResetWinsys();
    }
    MainMenu(const MainMenu&) = delete;
    MainMenu& operator=(const MainMenu&) = delete;

    HMENU Bar() const { return bar_; }
    const std::vector<ItemPlace>& Items() const { return items_; }
    const std::vector<int32_t>& Commands() const { return commands_; }

private:
    void Collect(HMENU menu) {
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            HMENU sub = GetSubMenu(menu, i);
            items_.push_back({menu, static_cast<UINT>(i), sub != nullptr});
            const UINT id = GetMenuItemID(menu, i);
            if (sub != nullptr)
                Collect(sub);
            else if (id != 0 && id != static_cast<UINT>(-1))
                commands_.push_back(static_cast<int32_t>(id));
        }
    }

    RResourceFile* file_ = nullptr;
    HMENU bar_ = nullptr;
    std::vector<ItemPlace> items_;
    std::vector<int32_t> commands_;
};

void MenuSetupThroughTheBar(benchmark::State& state) {
    MainMenu menu;
    for (auto _ : state) {
        DisableAllMenuItems();
        for (int32_t command : menu.Commands()) EnableCommand(command, true);
        EnableMenuTitles();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(menu.Items().size()));
}

void MenuSetupByPositionBaseline(benchmark::State& state) {
    MainMenu menu;
    for (auto _ : state) {
        for (const ItemPlace& item : menu.Items()) {
            EnableMenuItem(item.menu, item.position, MF_BYPOSITION | MF_GRAYED);
            CheckMenuItem(item.menu, item.position, MF_BYPOSITION | MF_UNCHECKED);
        }
        for (const ItemPlace& item : menu.Items())
            if (!item.opensMenu)
                EnableMenuItem(item.menu, item.position, MF_BYPOSITION | MF_ENABLED);
        for (const ItemPlace& item : menu.Items())
            if (item.opensMenu)
                EnableMenuItem(item.menu, item.position, MF_BYPOSITION | MF_ENABLED);
        for (int t = 0; t < GetMenuItemCount(menu.Bar()); ++t)
            EnableMenuItem(menu.Bar(), static_cast<UINT>(t), MF_BYPOSITION | MF_ENABLED);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(menu.Items().size()));
}

}  // namespace

BENCHMARK(MenuSetupThroughTheBar);
BENCHMARK(MenuSetupByPositionBaseline);
