// Menu resources from outside: the data as a 'CMNU' read into a menu bar (with and without
// a catch frame) and into an item list, and as an 'MBAR' ID list. Malformed data may raise
// -39 (the data ends too soon) or, for an item list, -7 (an item text too long), nothing else.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/failure/Failure.h"
#include "foundation/menus/MenuItemList.h"
#include "foundation/menus/MenuResource.h"
#include "foundation/menus/RCommandMenuBar.h"
#include "foundation/resources/ResourceHandle.h"
#include "foundation/resources/ResourceStream.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr std::initializer_list<int16_t> kExpected = {kFailEndOfFile, kFailStringTooLong};

RResourceStream* NewStream(const uint8_t* data, size_t size) {
    auto* handle = new RResourceHandle(1);
    handle->Allocate(static_cast<int32_t>(size));
    if (size > 0) std::memcpy(handle->data, data, size);
    return NewResourceStream(handle);
}

void Query(RCommandMenuBar& bar) {
    bar.DisableAllItems();
    bar.EnableMenuTitles();
    RString255 text;
    for (int32_t m = 1; m <= bar.CountMenus(); ++m) {
        const RCommandMenu& menu = *bar.GetMenuAt(m);
        for (int32_t i = 1; i <= menu.CountItems(); ++i) {
            const int32_t command = menu.ItemAt(i)->command;
            bar.EnableCheckCommand(command, true, true);
            bar.GetCommandText(command, text);
        }
    }
    while (bar.CountMenus() > 0) {
        const RCommandMenu& menu = *bar.GetMenuAt(1);
        if (menu.CountItems() == 0) return;
        bar.DeleteMenuItem(menu.menuID, 1);
    }
}

void ReadIntoBar(const uint8_t* data, size_t size, bool guarded) {
    RCommandMenuBar bar(false);
    RResourceStream* stream = NewStream(data, size);
    if (guarded)
        Guarded(kExpected, [&] { bar.AddMenuFromStream(*stream, 0, false); });
    else
        bar.AddMenuFromStream(*stream, 0, false);
    delete stream;
    Query(bar);
}

void ReadIntoList(const uint8_t* data, size_t size) {
    MenuItemList list(-1);
    RResourceStream* stream = NewStream(data, size);
    Guarded(kExpected, [&] { list.ReadItems(*stream); });
    delete stream;
    RString255 text;
    for (int32_t i = 0; i <= list.Count() + 1; ++i) {
        list.GetItemText(i, text);
        list.GetItemCommand(i);
    }
}

void ReadMenuBarList(const uint8_t* data, size_t size) {
    RResourceStream* stream = NewStream(data, size);
    Guarded(kExpected, [&] {
        const int32_t count = ReadMenuBarCount(*stream);
        for (int32_t i = 0; i < count; ++i) stream->ReadBigEndianShort();
    });
    delete stream;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReadIntoBar(data, size, true);
    ReadIntoBar(data, size, false);
    ReadIntoList(data, size);
    ReadMenuBarList(data, size);
    return 0;
}
