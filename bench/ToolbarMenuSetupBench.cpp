// A menu set-up over the program's main menu with and without the toolbar pair around it.
// With: 40 global toolbars of 30 tools each (a third of them buttons that follow the main
// menu's commands) reset before the set-up and updated from the menus after it. The
// baseline is the same set-up without toolbars, measured in the same run.
#include <benchmark/benchmark.h>

#include <vector>

#include "foundation/hooks/FoundationHooks.h"
#include "foundation/menus/MenuSet.h"
#include "foundation/menus/RMenuBar.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/strings/FixedStrings.h"
#include "framework/toolbars/TToolbarView.h"
#include "framework/toolbars/ToolbarList.h"
#include "platform/menus/RWinMenuBar.h"
#include "platform/palette/ScreenPalette.h"
#include "winsys/control/WinsysControl.h"

namespace {

constexpr int kToolbars = 40;
constexpr int kToolsPerToolbar = 30;
// Commands of the main menu that buttons send.
constexpr int16_t kMenuCommands[] = {10, 20, 30, 31, 32, 33, 34, 36, 101, 103, 104, 105, 176, 178};

// The program's main menu bar, installed, and the commands its set-up enables.
class MenuBarSetUp {
public:
    MenuBarSetUp() {
        ResetWinsys();
        InitScreenGraphics();
        file_ = OpenResourceFile(VELMORA_DATA_FILE);
        SetCurrentResourceFile(file_);
        GetFoundationHooks().menus.newMenuBar = NewWinMenuBar;
        InitMenus();
        GetMainMenuBar()->Reset(nullptr, false);
        RMenuBar::AddMenusFromMenuBarResource(*GetMainMenuBar(), 128, 0);
        GetMainMenuBar()->Install();
    }
    ~MenuBarSetUp() {
        FreeMenus();
        CloseResourceFile(file_);
        FreeScreenGraphics();
        ResetWinsys();
    }
    MenuBarSetUp(const MenuBarSetUp&) = delete;
    MenuBarSetUp& operator=(const MenuBarSetUp&) = delete;

    static void Run() {
        DisableAllMenuItems();
        for (int16_t command : kMenuCommands) EnableCommand(command, true);
        EnableMenuTitles();
    }

private:
    RResourceFile* file_ = nullptr;
};

std::vector<TToolbarView*> MakeToolbars() {
    std::vector<TToolbarView*> toolbars;
    const RString31 title("Tool");
    for (int t = 0; t < kToolbars; ++t) {
        auto* toolbar = new TToolbarView;
        RView::InitFromValues(toolbar, nullptr, nullptr, {0, 0}, {21, 700}, RView::kStoredLength,
                              RView::kStoredLength);
        toolbar->FinishCreate(nullptr);
        for (int i = 0; i < kToolsPerToolbar; ++i) {
            const auto command = static_cast<int16_t>(9000 + t * kToolsPerToolbar + i);
            const int16_t menu =
                i % 3 == 0 ? kMenuCommands[i % std::size(kMenuCommands)] : (i % 2 == 0 ? -1 : -2);
            // Icon 0: no icon to load, as the set-up never draws.
            toolbar->AddEntry(command, 0, title, menu, 0, nullptr, -1);
            if (i % 10 == 9) toolbar->AddEntry(-1, 0, title, 0, 0, nullptr, -1);
        }
        toolbars.push_back(toolbar);
    }
    return toolbars;
}

void MenuSetupWithToolbarPair(benchmark::State& state) {
    MenuBarSetUp menus;
    std::vector<TToolbarView*> toolbars = MakeToolbars();
    for (auto _ : state) {
        PrepareToolbarsForMenuSetup();
        MenuBarSetUp::Run();
        UpdateToolbarsAfterMenuSetup();
    }
    for (TToolbarView* toolbar : toolbars) delete toolbar;
    state.counters["tools"] = kToolbars * kToolsPerToolbar;
}

void MenuSetupWithoutToolbarsBaseline(benchmark::State& state) {
    MenuBarSetUp menus;
    for (auto _ : state) MenuBarSetUp::Run();
}

}  // namespace

BENCHMARK(MenuSetupWithToolbarPair);
BENCHMARK(MenuSetupWithoutToolbarsBaseline);
