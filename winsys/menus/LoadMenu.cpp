/*
 * Builds a menu bar from a packed "MENU" resource: a two-byte count of pop-ups, then for each a
 * zero-terminated title, a two-byte item count and its items, each a terminated text and a
 * four-byte command. LoadMenuA reads the first count and passes one reader to ReadPopup again and
 * again, so each pop-up begins where the last one ended. Data that ends early discards the whole
 * bar.
 */
#include <cstdint>
#include <string>

#include "winsys/api/WinMenus.h"
#include "winsys/api/WinModules.h"

namespace {


// Reads the resource's bytes without ever passing their end.
class MenuData {
public:
    MenuData(const uint8_t* data, DWORD size) : data_(data), size_(size) {}

    bool ReadNumber(int bytes, uint32_t* value) {
        // The offset never exceeds the size, so this subtraction cannot wrap.
        if (size_ - offset_ < static_cast<DWORD>(bytes)) return false;
        *value = 0;
        // The high byte comes first: 01 02 gives 258.
        for (int i = 0; i < bytes; ++i) *value = *value << 8 | data_[offset_++];
        return true;
    }
    bool ReadText(std::string* text) {
        text->clear();
        while (offset_ < size_) {
            const char c = static_cast<char>(data_[offset_++]);
            if (c == '\0') return true;
            text->push_back(c);
        }
        // Text that runs to the end without its zero counts as broken.
        return false;
    }

private:
    const uint8_t* data_;
    DWORD size_;
    DWORD offset_ = 0;
};

bool ReadPopup(MenuData& data, HMENU bar) {
    std::string title;
    uint32_t items = 0;
    if (!data.ReadText(&title) || !data.ReadNumber(2, &items)) return false;
    HMENU popup = CreatePopupMenu();
    if (popup == nullptr) return false;
    // Attached before its items are read, so that destroying the bar after a failure takes the
    // half-filled pop-up with it.
    AppendMenuA(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), title.c_str());
    for (uint32_t i = 0; i < items; ++i) {
        std::string text;
        uint32_t command = 0;
        if (!data.ReadText(&text) || !data.ReadNumber(4, &command)) return false;
        if (text == "-")
            AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
        else
            AppendMenuA(popup, MF_STRING, command, text.c_str());
    }
    return true;
}

}  // namespace

HMENU LoadMenuA(HINSTANCE instance, LPCSTR name) {
    HRSRC resource = FindResourceA(instance, name, "MENU");
    if (resource == nullptr) return nullptr;
    const auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(instance, resource)));
    // Missing bytes become a size of zero, which makes the first read fail.
    MenuData data(bytes, bytes != nullptr ? SizeofResource(instance, resource) : 0);
    uint32_t popups = 0;
    if (!data.ReadNumber(2, &popups)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    HMENU bar = CreateMenu();
    for (uint32_t i = 0; bar != nullptr && i < popups; ++i) {
        if (ReadPopup(data, bar)) continue;
        DestroyMenu(bar);
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return bar;
}
