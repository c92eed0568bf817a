// 'CMNU' resources from outside read into the Win32 menu bar, with the submenus they name.
// The input is a run of chunks, each a 16-bit big-endian length and that many bytes; every
// chunk becomes a 'CMNU' whose ID is its first two bytes (its menu ID), and the first is
// read into the bar as a title. Malformed data may raise -39 (the data ends too soon), -7
// (a text too long) or -1 (no free submenu ID), nothing else; once the bar is gone, every
// submenu ID it took is free again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/menus/MenuCommands.h"
#include "foundation/menus/SubMenuIds.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "foundation/resources/ResourceStream.h"
#include "fuzz/FuzzSupport.h"
#include "platform/menus/RWinMenuBar.h"
#include "tools/rescomp/ResourceFileWriter.h"

namespace {

constexpr std::initializer_list<int16_t> kExpected = {kFailEndOfFile, kFailStringTooLong,
                                                      kFailGeneral};

std::vector<rescomp::CompiledResource> SplitIntoMenus(const uint8_t* data, size_t size) {
    std::vector<rescomp::CompiledResource> menus;
    size_t at = 0;
    while (at + 2 <= size && menus.size() < 16) {
        const size_t length = std::min<size_t>(data[at] << 8 | data[at + 1], size - at - 2);
        rescomp::CompiledResource menu;
        menu.type = "CMNU";
        menu.data.assign(reinterpret_cast<const char*>(data + at + 2), length);
        menu.id = length >= 2 ? static_cast<int16_t>(data[at + 2] << 8 | data[at + 3])
                              : static_cast<int16_t>(menus.size());
        menus.push_back(std::move(menu));
        at += 2 + length;
    }
    return menus;
}

// Every item of every menu hanging from the bar, by command, then the first menu emptied.
void Query(RWinMenuBar& bar, int16_t firstMenu) {
    bar.DisableAllItems();
    bar.EnableMenuTitles();
    std::vector<HMENU> menus{bar.GetPlatformMenu()};
    RString255 text;
    for (size_t m = 0; m < menus.size() && m < 512; ++m) {
        for (int i = 0; i < GetMenuItemCount(menus[m]); ++i) {
            if (HMENU sub = GetSubMenu(menus[m], i)) menus.push_back(sub);
            const auto command = static_cast<int32_t>(GetMenuItemID(menus[m], i));
            bar.EnableCheckCommand(command, true, true);
            bar.GetCommandText(command, text);
            int16_t menu = 0;
            int16_t item = 0;
            bar.FindCommand(command, &menu, &item);
        }
    }
    for (int16_t left = bar.CountMenuItems(firstMenu); left > 0; --left)
        bar.DeleteMenuItem(firstMenu, left);
}

void ReadIntoBar(const std::string& first, int16_t firstMenu, bool guarded) {
    {
        RWinMenuBar bar(false);
        bar.Reset(nullptr, false);
        auto* handle = new RResourceHandle(1);
        handle->Allocate(static_cast<int32_t>(first.size()));
        if (!first.empty()) std::memcpy(handle->data, first.data(), first.size());
        RResourceStream* stream = NewResourceStream(handle);
        if (guarded)
            Guarded(kExpected, [&] { bar.AddMenuFromStream(*stream, 1, false); });
        else
            bar.AddMenuFromStream(*stream, 1, false);
        delete stream;
        Guarded(kExpected, [&] { Query(bar, firstMenu); });
    }
    for (int16_t id = 1; id < kMenuIdLimit; ++id) {
        if (!IsSubMenuIdTaken(id)) continue;
        std::fprintf(stderr, "submenu ID %d still taken\n", id);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<rescomp::CompiledResource> menus = SplitIntoMenus(data, size);
    if (menus.empty()) return 0;
    const std::string file = rescomp::WriteResourceFile(menus);
    RResourceFile* resources =
        OpenResourceFile(InputAsFile(reinterpret_cast<const uint8_t*>(file.data()), file.size()));
    if (resources == nullptr) return 0;
    SetCurrentResourceFile(resources);
    ReadIntoBar(menus[0].data, menus[0].id, true);
    ReadIntoBar(menus[0].data, menus[0].id, false);
    CloseResourceFile(resources);
    return 0;
}
