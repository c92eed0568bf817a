/*
 * Runs a menu bar on Win32 menus, with one record per menu that ties its number to its handle and,
 * on an owner-drawn bar, to a list of texts parallel to its items. Reset must come first, since it
 * makes the bar's menu or takes it over from the installed main bar; Install then adds the
 * always-enabled menu and puts the bar on the frame window. Items from resources and single
 * inserts end in InsertTextItem or PlaceSeparator. Places of commands and submenu items are kept
 * between preparations, so code that changes a menu calls MenusChanged.
 */
#include "platform/menus/RWinMenuBar.h"

#include <memory>
#include <vector>

#include "foundation/failure/Failure.h"
#include "foundation/menus/MenuCommands.h"
#include "foundation/menus/MenuResource.h"
#include "foundation/menus/MenuSet.h"
#include "foundation/menus/SubMenuIds.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceStream.h"
#include "platform/toolbox/ShellWindows.h"

namespace {

// The menu that Install adds to the main bar and keeps enabled whatever the target.
constexpr int16_t kAlwaysEnabledMenu = 5000;
// GetMenuStringA counts the closing null in this size, so a text read from a menu has at most 99
// bytes.
constexpr int kCommandTextCapacity = 100;
// Only this bit is tested, so a position of -1 (0xFFFF) also means append.
constexpr uint16_t kAppendPosition = 0x8000;

// Set by Install and cleared when that bar is destroyed. The next main bar's Reset takes the Win32
// menu from it.
RWinMenuBar* gInstalledMain = nullptr;
// Where the next title goes in the main bar's menu: after the system-menu icon of a
// maximised document window.
int16_t gTitleInsertion = -1;

// The comparison is unsigned, so -1 becomes 65535 and can never pass.
bool IsItemMenuId(int16_t menuID) {
    return static_cast<uint16_t>(menuID) < static_cast<uint16_t>(kMenuIdLimit);
}

// Windows appends when an insert by position is given -1; other negative positions are brought to
// that value.
UINT ToPosition(int32_t position) {
    return position < 0 ? static_cast<UINT>(-1) : static_cast<UINT>(position);
}

void ReadItemString(HMENU menu, UINT position, RString& text) {
    char bytes[kCommandTextCapacity];
    const int length = GetMenuStringA(menu, position, bytes, kCommandTextCapacity, MF_BYPOSITION);
    text.AssignBytes(bytes, length);
}

// Drops everything from the first tab on, then every "&".
void StripItemText(RString& text) {
    // For example "&Copy\tCtrl+C" becomes "Copy". Bytes that do not fit the buffer are dropped.
    char bytes[kCommandTextCapacity];
    int32_t length = 0;
    for (const char* c = text.GetBuffer(); *c != '\0' && *c != '\t'; ++c)
        if (*c != '&' && length < kCommandTextCapacity) bytes[length++] = *c;
    text.AssignBytes(bytes, length);
}

// Sets the flag for the life of the object, also when a failure passes, then puts the
// previous value back (reading may nest).
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = previous_; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
    bool previous_;
};

// Whether the menu hangs, through any chain of submenus, from the submenu; a pop-up item
// for the submenu would then close a loop.
bool HangsFrom(HMENU menu, HMENU subMenu) {
    // The list is both the queue of menus to look into and the record of those met, so a menu
    // reached twice is searched once and the walk ends even if there is a loop. It starts with the
    // submenu itself, so a menu counts as hanging from itself and cannot be inserted into itself.
    // The index stays valid when push_back moves the elements.
    std::vector<HMENU> reached{subMenu};
    for (size_t next = 0; next < reached.size(); ++next) {
        if (reached[next] == menu) return true;
        const int count = GetMenuItemCount(reached[next]);
        for (int i = 0; i < count; ++i) {
            HMENU inner = GetSubMenu(reached[next], i);
            if (inner == nullptr) continue;
            bool seen = false;
            for (HMENU known : reached) seen = seen || known == inner;
            if (!seen) reached.push_back(inner);
        }
    }
    return false;
}

void SetFrameMenu(HMENU menu) {
    if (HWND frame = GetFrameWindow()) {
        SetMenu(frame, menu);
        DrawMenuBar(frame);
    }
}

bool IsFrameMenu(HMENU menu) {
    HWND frame = GetFrameWindow();
    // The null test matters: a frame without a menu answers null and would otherwise match a bar
    // that has none.
    return frame != nullptr && menu != nullptr && GetMenu(frame) == menu;
}

}  // namespace

RWinMenuRecord::~RWinMenuRecord() {
    // The list counts from 1 and ItemText from 0. Separators have null entries, which delete
    // ignores.
    for (int32_t i = 1; i <= itemTexts.Count(); ++i) delete ItemText(i - 1);
}

RWinMenuBar::RWinMenuBar(bool main) : main_(main) {
    shortcuts_.Init(sizeof(MenuShortcut));
    if (!main) return;
    AddShortcut(VK_CONTROL, VK_F4, static_cast<int32_t>(SC_CLOSE), WM_SYSCOMMAND);
    AddShortcut(VK_CONTROL, VK_F6, static_cast<int32_t>(SC_NEXTWINDOW), WM_SYSCOMMAND);
}

RWinMenuBar::~RWinMenuBar() {
    // This has to run while the bar's menu still stands, because it asks which menus hang from it
    // and leaves those to the DestroyMenu below.
    ReleaseMenus();
    // The frame window must let go of the menu before it is destroyed.
    if (main_ && IsFrameMenu(platformMenu_)) SetFrameMenu(nullptr);
    if (platformMenu_ != nullptr) DestroyMenu(platformMenu_);
    if (gInstalledMain == this) gInstalledMain = nullptr;
}

RWinMenuBar* RWinMenuBar::GetInstalledMainBar() {
    return gInstalledMain;
}

void RWinMenuBar::Reset(RNativeWindow* window, bool ownerDrawn) {
    ReleaseMenus();
    if (platformMenu_ != nullptr) {
        if (main_ && IsFrameMenu(platformMenu_)) SetFrameMenu(nullptr);
        DestroyMenu(platformMenu_);
        platformMenu_ = nullptr;
    }
    // While another main bar is installed its menu handle is reused, so the frame window keeps the
    // menu it shows and the items Windows placed there. That bar stays the installed one until
    // Install runs on this one.
    if (main_ && gInstalledMain != nullptr && gInstalledMain != this)
        TakeOverFrameMenu();
    else
        platformMenu_ = CreateMenu();
    window_ = window;
    ownerDrawn_ = ownerDrawn;
}

// The items that Windows put into the frame menu for a maximised document window (its
// system-menu icon and caption buttons, all bitmaps) stay; the program's titles go.
void RWinMenuBar::TakeOverFrameMenu() {
    MenusChanged();
    platformMenu_ = gInstalledMain->platformMenu_;
    // Ownership moves with the handle: the old bar now holds null, so its destructor neither takes
    // this menu off the frame nor destroys it.
    gInstalledMain->platformMenu_ = nullptr;
    gTitleInsertion = -1;
    // Running from the last item down means a deletion shifts no item still to be visited. The
    // lowest bitmap is met last and sets the insertion place: with the icon at 0 the value ends at
    // 0 and the first title goes to 1, and with no bitmap it stays -1 and the first title goes to
    // 0.
    for (int i = GetMenuItemCount(platformMenu_) - 1; i >= 0; --i) {
        if ((GetMenuState(platformMenu_, static_cast<UINT>(i), MF_BYPOSITION) & MF_BITMAP) != 0)
            gTitleInsertion = static_cast<int16_t>(i);
        else
            DeleteMenu(platformMenu_, static_cast<UINT>(i), MF_BYPOSITION);
    }
    // If the other bar had no menu to give, the item count was -1 and the loop did not run.
    if (platformMenu_ == nullptr) platformMenu_ = CreateMenu();
}

void RWinMenuBar::Install() {
    if (!main_) return;
    RResourceHandle* resource = GetResource(kCommandMenuType, kAlwaysEnabledMenu);
    // Failing here leaves the frame menu and the installed main bar as they were.
    if (resource == nullptr) return RaiseFailure(kFailNullObject);
    std::unique_ptr<RResourceStream> stream(NewResourceStream(resource));
    {
        // MakeRecord copies this flag into each record it makes, so submenus created while the
        // stream is read are marked as well.
        FlagScope loading(alwaysEnabledLoading_);
        // The index only has to differ from -1, which would mean a submenu without a title; the
        // title's place comes from gTitleInsertion.
        AddMenuFromStream(*stream, 1, false);
    }
    AddShortcut(VK_CONTROL, VK_INSERT, 104, WM_COMMAND);
    AddShortcut(VK_SHIFT, VK_INSERT, 105, WM_COMMAND);
    AddShortcut(VK_SHIFT, VK_DELETE, 103, WM_COMMAND);
    AddShortcut(0, VK_F12, 32, WM_COMMAND);
    AddShortcut(VK_MENU, VK_BACK, 101, WM_COMMAND);
    AddShortcut(VK_MENU, VK_RETURN, 101, WM_COMMAND);
    // The frame gets the menu only after its items have been added.
    SetFrameMenu(platformMenu_);
    gInstalledMain = this;
    EnableAlwaysEnabledMenus();
}

void RWinMenuBar::EnableAlwaysEnabledMenus() {
    for (int32_t m = 1; m <= menus_.Count(); ++m) {
        const RWinMenuRecord& record = *RecordAt(m);
        if (!record.alwaysEnabled) continue;
        const int count = GetMenuItemCount(record.platformMenu);
        for (int i = 0; i < count; ++i)
            EnableMenuItem(record.platformMenu, static_cast<UINT>(i), MF_BYPOSITION | MF_ENABLED);
    }
}

void RWinMenuBar::DisableAllItems() {
    for (int32_t m = 1; m <= menus_.Count(); ++m) {
        const RWinMenuRecord& record = *RecordAt(m);
        if (record.IsSkipped()) continue;
        const int count = GetMenuItemCount(record.platformMenu);
        // Items before the first managed one keep their state. AdoptMenu sets that mark to the
        // number of items the menu had when it was adopted.
        for (int i = record.FirstManaged(); i < count; ++i) {
            EnableMenuItem(record.platformMenu, static_cast<UINT>(i), MF_BYPOSITION | MF_GRAYED);
            // Checks are cleared too, so a command that is not set again during preparation does
            // not keep an old check mark.
            CheckMenuItem(record.platformMenu, static_cast<UINT>(i), MF_BYPOSITION | MF_UNCHECKED);
        }
    }
}

void RWinMenuBar::EnableMenuTitles() {
    EnableAlwaysEnabledMenus();
    // The first call works from the kept places and fails when there are none or one is out of
    // date. The places are then searched anew and the second call goes through them all, so it
    // does not matter that the first may have stopped halfway.
    if (!EnableSubMenuItems()) {
        FindSubMenuItems();
        EnableSubMenuItems();
    }
    const int titles = GetMenuItemCount(platformMenu_);
    for (int i = 0; i < titles; ++i)
        EnableMenuItem(platformMenu_, static_cast<UINT>(i), MF_BYPOSITION | MF_ENABLED);
}

// Menu preparation ends here every time, so the items that open submenus are found once
// and kept until the bar changes its menus; each is checked before use.
bool RWinMenuBar::EnableSubMenuItems() {
    if (!subMenuPlacesKnown_) return false;
    for (const ItemPlace& place : subMenuPlaces_) {
        // An item that no longer opens a submenu shows that the menu was changed behind the bar,
        // and the kept places are given up.
        if (GetSubMenu(place.menu, static_cast<int>(place.position)) == nullptr) return false;
        EnableMenuItem(place.menu, place.position, MF_BYPOSITION | MF_ENABLED);
    }
    return true;
}

void RWinMenuBar::FindSubMenuItems() {
    subMenuPlaces_.clear();
    for (int32_t m = 1; m <= menus_.Count(); ++m) {
        const RWinMenuRecord& record = *RecordAt(m);
        if (record.IsSkipped()) continue;
        const int count = GetMenuItemCount(record.platformMenu);
        for (int i = record.FirstManaged(); i < count; ++i)
            if (GetSubMenu(record.platformMenu, i) != nullptr)
                subMenuPlaces_.push_back({record.platformMenu, static_cast<UINT>(i)});
    }
    subMenuPlacesKnown_ = true;
}

void RWinMenuBar::AddMenuFromStream(RResourceStream& stream, int16_t index, bool ignoreKeys) {
    RString255 title;
    const int16_t menuID = ReadMenuHeader(stream, title);
    // With an unreadable header no record is made and the bar is unchanged.
    if (stream.HasFailed()) return;
    ReadMenuItems(stream, menuID, title, index, ignoreKeys);
}

void RWinMenuBar::ReadMenuItems(RResourceStream& stream, int16_t menuID, const RString& title,
                                int16_t index, bool ignoreKeys) {
    // A menu the bar already has is extended: the items read are appended to its present ones.
    RWinMenuRecord* record = Find(menuID);
    if (record == nullptr) record = MakeRecord(menuID, index == -1);
    if (record == nullptr) return;
    // A submenu is attached to its parent only after its own items are read, so HangsFrom cannot
    // yet see that link. This flag lets InsertSubMenu refuse an item that leads back to a menu
    // still being read.
    FlagScope reading(record->reading);
    MenuResourceItem item;
    while (ReadMenuItem(stream, item)) {
        if (item.IsSeparator()) {
            PlaceSeparator(*record, static_cast<int16_t>(kAppendPosition));
        } else if (item.OpensSubMenu()) {
            // For an item that opens a submenu, the mark holds the submenu's number.
            InsertSubMenu(menuID, item.text, item.mark, -1);
        } else {
            const bool hasKey = !ignoreKeys && item.key != 0;
            if (hasKey) {
                AddShortcut(kCharacterShortcut, item.key, item.command, WM_COMMAND);
                AppendShortcutText(item.text, item.key);
            }
            InsertTextItem(*record, -1, item.text, static_cast<UINT>(item.command), nullptr);
        }
    }
    if (index == -1) return;
    MenusChanged();
    record->titlePosition = static_cast<int16_t>(GetMenuItemCount(platformMenu_));
    // The variable names the last place used, so it is raised before the insert: from -1 the first
    // title goes to 0 and the next to 1.
    gTitleInsertion = static_cast<int16_t>(gTitleInsertion + 1);
    if (!InsertMenuA(platformMenu_, static_cast<UINT>(gTitleInsertion), MF_BYPOSITION | MF_POPUP,
                     reinterpret_cast<UINT_PTR>(record->platformMenu), title.GetBuffer()))
        RaiseFailure(kFailNullObject);
}

bool RWinMenuBar::ParseItemText(RString& text, uint8_t* key, bool parse) {
    // In a text taken literally each "&" is doubled, since Windows would otherwise underline the
    // next character instead of showing the sign. In "R&D" it is found at 2, the text becomes
    // "R&&D" and the search goes on at 4, past the pair; going on at 3 would find the added sign
    // and never end.
    if (!parse) {
        for (int32_t at = text.FindChar('&', 1); at > 0; at = text.FindChar('&', at + 2)) {
            RString15 ampersand;
            ampersand.AppendChar('&');
            text.Insert(ampersand, at);
        }
    }
    return RMenuBar::ParseItemText(text, key, parse);
}

void RWinMenuBar::EnableCommand(int32_t command, bool enable) {
    HMENU menu = nullptr;
    UINT position = 0;
    // A command that is not in the bar is passed over silently.
    if (LocateCommand(command, &menu, &position))
        EnableMenuItem(menu, position, MF_BYPOSITION | (enable ? MF_ENABLED : MF_GRAYED));
}

void RWinMenuBar::EnableCheckCommand(int32_t command, bool enable, bool check) {
    HMENU menu = nullptr;
    UINT position = 0;
    if (!LocateCommand(command, &menu, &position)) return;
    EnableMenuItem(menu, position, MF_BYPOSITION | (enable ? MF_ENABLED : MF_GRAYED));
    CheckMenuItem(menu, position, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
}

// Menu preparation enables every command of the bar in turn, so places found once are kept;
// each is checked before use, since others may change the Win32 menus too.
bool RWinMenuBar::LocateCommand(int32_t command, HMENU* menu, UINT* position) {
    if (menus_.Count() == 0) return false;
    const auto id = static_cast<UINT>(command);
    // The higher bits are mixed into the slot number: command 300 gives 300 ^ 2 = 302 before the
    // remainder is taken. Two commands may share a slot; the later one then replaces the earlier,
    // which costs a new search but gives no wrong place, as the command is compared first.
    CommandPlace& place = commandPlaces_[(id ^ id >> 7) % kCommandPlaces];
    // Items that open submenus answer -1, never a command.
    if (place.command == command && place.item.menu != nullptr &&
        GetMenuItemID(place.item.menu, static_cast<int>(place.item.position)) == id) {
        *menu = place.item.menu;
        *position = place.item.position;
        return true;
    }
    // The search starts at the bar's own menu, so only menus attached to it are reached. A miss is
    // not kept, and the same command is searched again next time.
    if (!SearchCommand(platformMenu_, id, 0, menu, position)) return false;
    place = {command, {*menu, *position}};
    return true;
}

// The bar never makes a loop of submenus; the depth limit covers menus others changed.
bool RWinMenuBar::SearchCommand(HMENU menu, UINT command, int depth, HMENU* found,
                                UINT* position) const {
    constexpr int kDepthLimit = 130;
    if (depth > kDepthLimit) return false;
    const int count = GetMenuItemCount(menu);
    // Submenus are entered as they are met, so the first match in reading order wins. Separators
    // are left out because their id can equal a command number such as 0.
    for (int i = 0; i < count; ++i) {
        if (HMENU sub = GetSubMenu(menu, i)) {
            if (SearchCommand(sub, command, depth + 1, found, position)) return true;
        } else if (GetMenuItemID(menu, i) == command &&
                   (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) == 0) {
            *found = menu;
            *position = static_cast<UINT>(i);
            return true;
        }
    }
    return false;
}

void RWinMenuBar::SetCommandText(int32_t command, const RString& text) {
    if (ownerDrawn_) return;
    RString255 shown(text);
    // The key may be registered in another bar than this one, so the listed bars are asked in turn
    // and the first that knows it supplies the shortcut text.
    for (int32_t b = 1; b <= CountListedMenuBars(); ++b) {
        const auto* bar = dynamic_cast<const RWinMenuBar*>(GetListedMenuBar(b));
        uint8_t key = 0;
        if (bar == nullptr || !bar->FindCharacterKey(command, &key)) continue;
        AppendShortcutText(shown, key);
        break;
    }
    MENUITEMINFOA info{};
    info.cbSize = sizeof(info);
    // Only the text is named in the mask, so the item's state and command stay as they are.
    info.fMask = MIIM_STRING;
    info.dwTypeData = const_cast<char*>(shown.GetBuffer());
    // FALSE makes Windows look the item up by command, through submenus as well, rather than by
    // position.
    SetMenuItemInfoA(platformMenu_, static_cast<UINT>(command), FALSE, &info);
}

bool RWinMenuBar::GetCommandText(int32_t command, RString& text) {
    // Such a command carries the menu number in bits 8 to 14 and the item number from 1 in the low
    // byte: 0x0503 means menu 5, item 3, at position 2. The text is then filled in unstripped,
    // with its "&" and shortcut part, and the answer is false, so callers must not take false to
    // mean that the text was left alone.
    if (IsMenuItemCommand(command)) {
        if (const RWinMenuRecord* record = Find(static_cast<int16_t>(command >> 8 & 0x7F))) {
            ReadItemString(record->platformMenu, static_cast<UINT>((command & 0xFF) - 1), text);
            return false;
        }
    }
    int16_t menuID = 0;
    int16_t item = 0;
    if (!FindCommand(command, &menuID, &item)) return false;
    const RWinMenuRecord& record = *Find(menuID);
    // An owner-drawn item without a text of its own falls back to the string Windows holds.
    if (const RMenuItemText* datum = ownerDrawn_ ? record.ItemText(item - 1) : nullptr)
        text.Assign(datum->text);
    else
        ReadItemString(record.platformMenu, static_cast<UINT>(item - 1), text);
    StripItemText(text);
    return true;
}

bool RWinMenuBar::IsCommandEnabled(int32_t command, bool* found) {
    HMENU menu = nullptr;
    UINT position = 0;
    *found = LocateCommand(command, &menu, &position);
    // A command that is not found counts as not enabled; found tells the two cases apart.
    return *found && (GetMenuState(menu, position, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)) == 0;
}

bool RWinMenuBar::FindCommand(int32_t command, int16_t* menuID, int16_t* item) {
    *menuID = 0;
    *item = 0;
    // Separators can answer 0 and items that open submenus answer -1 as their id, so these values
    // would match items that are no commands.
    if (command <= 0) return false;
    // This goes through the records rather than down from the bar's menu, so menus that are not
    // attached to the bar are searched too, unlike in LocateCommand.
    for (int32_t m = 1; m <= menus_.Count(); ++m) {
        const RWinMenuRecord& record = *RecordAt(m);
        const int count = GetMenuItemCount(record.platformMenu);
        for (int i = 0; i < count; ++i) {
            if (GetMenuItemID(record.platformMenu, i) != static_cast<UINT>(command)) continue;
            *menuID = record.menuID;
            *item = static_cast<int16_t>(i + 1);
            return true;
        }
    }
    return false;
}

bool RWinMenuBar::GetItemCommand(int16_t menuID, int16_t item, int32_t* command) {
    *command = 0;
    const RWinMenuRecord* record = Find(menuID);
    if (record == nullptr || item < 1) return false;
    const UINT id = GetMenuItemID(record->platformMenu, item - 1);
    // Windows answers -1 for an item that opens a submenu and for a position past the end.
    if (id == static_cast<UINT>(-1)) return false;
    *command = static_cast<int32_t>(id);
    return true;
}

void RWinMenuBar::SetMenuFlag(int16_t menuID, bool flag) {
    if (RWinMenuRecord* record = Find(menuID)) record->exempt = flag;
    MenusChanged();
}

bool RWinMenuBar::GetMenuFlag(int16_t menuID) {
    const RWinMenuRecord* record = Find(menuID);
    return record != nullptr && record->exempt;
}

void RWinMenuBar::InsertMenuItem(int16_t menuID, const RString& text, int16_t position,
                                 int32_t command, bool parseShortcuts) {
    RString255 parsed(text);
    uint8_t key = 0;
    const bool hasKey = ParseItemText(parsed, &key, parseShortcuts);
    RWinMenuRecord* record = Find(menuID);
    if (record == nullptr) return;
    // Without a command of its own the item gets one made from its menu and its number from 1:
    // appended to a menu of four items it is item 5, inserted at position 2 it is item 3. This
    // works only for menu numbers that IsItemMenuId accepts.
    if (command == -1) {
        if (!IsItemMenuId(menuID)) return RaiseFailure(kFailGeneral);
        const int32_t item =
            (position == -1 ? GetMenuItemCount(record->platformMenu) : position) + 1;
        command = MakeMenuItemCommand(menuID, item);
    }
    if (!ownerDrawn_ && parseShortcuts && hasKey) {
        AddShortcut(kCharacterShortcut, key, command, WM_COMMAND);
        AppendShortcutText(parsed, key);
    }
    InsertTextItem(*record, position, parsed, static_cast<UINT>(command), nullptr);
}

void RWinMenuBar::InsertSeparator(int16_t menuID, int16_t position) {
    if (!IsItemMenuId(menuID)) return RaiseFailure(kFailGeneral);
    if (RWinMenuRecord* record = Find(menuID)) PlaceSeparator(*record, position);
}

void RWinMenuBar::PlaceSeparator(RWinMenuRecord& record, int16_t position) {
    const bool append = (static_cast<uint16_t>(position) & kAppendPosition) != 0;
    const UINT at = append ? static_cast<UINT>(-1) : static_cast<UINT>(position);
    MenusChanged();
    if (!InsertMenuA(record.platformMenu, at, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr)) return;
    // The null entry keeps the text list in step with the menu's items; without it the texts after
    // the separator would belong to the wrong items. A position past the end appends, as it does
    // in the menu.
    if (!ownerDrawn_) return;
    const int32_t count = record.itemTexts.Count();
    record.itemTexts.InsertAt(append || position > count ? count + 1 : position + 1, nullptr);
}

int16_t RWinMenuBar::InsertSubMenu(int16_t menuID, const RString& text, int16_t subMenuID,
                                   int16_t position) {
    // On entry -1 asks for a free number; if it is still -1 afterwards, none was to be had.
    if (subMenuID == -1) subMenuID = AllocateSubMenuId();
    RWinMenuRecord* parent = Find(menuID);
    if (subMenuID == -1 || parent == nullptr) return -1;
    RWinMenuRecord* sub = Find(subMenuID);
    if (sub == nullptr) {
        sub = MakeRecord(subMenuID, true);
        if (sub == nullptr) return -1;
        // The resource is optional: without one the submenu starts empty and is filled by later
        // inserts.
        if (RResourceHandle* resource = GetResource(kCommandMenuType, subMenuID)) {
            // The items belong to the number asked for, whatever the header says.
            std::unique_ptr<RResourceStream> stream(NewResourceStream(resource));
            RString255 title;
            ReadMenuHeader(*stream, title);
            if (!stream->HasFailed()) ReadMenuItems(*stream, subMenuID, title, -1, false);
        }
        // Reading may have ended with either menu gone.
        parent = Find(menuID);
        sub = Find(subMenuID);
        if (parent == nullptr || sub == nullptr) return -1;
    }
    // A menu still being read is one of the parent's own ancestors.
    if (sub->reading || HangsFrom(parent->platformMenu, sub->platformMenu)) return -1;
    // The command is 0 because the submenu's handle takes its place in the item.
    if (!InsertTextItem(*parent, position, text, 0, sub->platformMenu)) return -1;
    return subMenuID;
}

void RWinMenuBar::DeleteMenuItem(int16_t menuID, int16_t item) {
    MenusChanged();
    RWinMenuRecord* record = Find(menuID);
    if (record == nullptr || item < 1) return;
    const UINT position = static_cast<UINT>(item - 1);
    // This is null when the item opens no submenu, and also when it opens one the bar has no
    // record of.
    RWinMenuRecord* sub = FindByMenu(GetSubMenu(record->platformMenu, item - 1));
    // DeleteSubMenuRecord frees the record, so from here on sub may only be compared with null.
    // That test picks RemoveMenu, which detaches the item; DeleteMenu would also destroy the
    // submenu.
    if (sub != nullptr && !sub->deleting) DeleteSubMenuRecord(sub);
    // A submenu the bar knows is gone already (or was adopted): only the item remains.
    const BOOL deleted = sub != nullptr ? RemoveMenu(record->platformMenu, position, MF_BYPOSITION)
                                        : DeleteMenu(record->platformMenu, position, MF_BYPOSITION);
    if (!deleted) return;
    // A bar that is not owner-drawn has no texts, so the list may be shorter than the menu.
    if (record->itemTexts.Count() >= item) {
        delete record->ItemText(item - 1);
        record->itemTexts.RemoveAt(item);
    }
}

// The record is marked first, so that an item inside that leads back to it is only removed.
void RWinMenuBar::DeleteSubMenuRecord(RWinMenuRecord* record) {
    record->deleting = true;
    // The items go from last to first, so the numbers of those left do not shift. DeleteMenuItem
    // finds the menu by its number, so the record must stay in the list until this loop is over.
    for (int16_t i = static_cast<int16_t>(GetMenuItemCount(record->platformMenu)); i >= 1; --i)
        DeleteMenuItem(record->menuID, i);
    menus_.Remove(record);
    ReleaseSubMenuId(record->menuID);
    // An adopted menu loses its items here, but its handle stays with its owner.
    if (record->owned) DestroyMenu(record->platformMenu);
    delete record;
}

int16_t RWinMenuBar::CountMenuItems(int16_t menuID) {
    const RWinMenuRecord* record = Find(menuID);
    return record != nullptr ? static_cast<int16_t>(GetMenuItemCount(record->platformMenu)) : 0;
}

int16_t RWinMenuBar::AdoptMenu(HMENU platformMenu, int16_t menuID) {
    if (platformMenu == nullptr) {
        RaiseFailure(kFailGeneral);
        return menuID;
    }
    std::unique_ptr<RWinMenuRecord> record(new RWinMenuRecord);
    record->platformMenu = platformMenu;
    record->menuID = menuID;
    record->exempt = true;
    // Everything already in the menu lies before this mark, and only items added later are
    // managed.
    record->firstManagedItem = static_cast<int16_t>(GetMenuItemCount(platformMenu));
    record->owned = false;
    menus_.Append(record.release());
    MenusChanged();
    // The number is given back in ReleaseMenus or DeleteSubMenuRecord, whichever removes the
    // record.
    ReserveSubMenuId(menuID);
    return menuID;
}

RWinMenuRecord* RWinMenuBar::Find(int16_t menuID) const {
    // Numbers are not checked for duplicates when a record is added; the record added first is
    // found.
    for (int32_t m = 1; m <= menus_.Count(); ++m)
        if (RecordAt(m)->menuID == menuID) return RecordAt(m);
    return nullptr;
}

RWinMenuRecord* RWinMenuBar::FindByMenu(HMENU menu) const {
    if (menu == nullptr) return nullptr;
    for (int32_t m = 1; m <= menus_.Count(); ++m)
        if (RecordAt(m)->platformMenu == menu) return RecordAt(m);
    return nullptr;
}

RWinMenuRecord* RWinMenuBar::MakeRecord(int16_t menuID, bool subMenu) {
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr) {
        RaiseFailure(kFailGeneral);
        return nullptr;
    }
    std::unique_ptr<RWinMenuRecord> record(new RWinMenuRecord);
    record->platformMenu = menu;
    record->menuID = menuID;
    record->alwaysEnabled = alwaysEnabledLoading_;
    record->subMenu = subMenu;
    RWinMenuRecord* made = record.release();
    menus_.Append(made);
    ReserveSubMenuId(menuID);
    return made;
}

// Adopted menus are detached from the bar's menu first: they are not the bar's to destroy.
// Owned menus that hang from the bar's menu go with it; the others go here.
void RWinMenuBar::ReleaseMenus() {
    // Both callers destroy the bar's menu, if it has one, right after this, which takes the
    // attached menus with it.
    MenusChanged();
    while (auto* record = static_cast<RWinMenuRecord*>(menus_.PopLast())) {
        ReleaseSubMenuId(record->menuID);
        if (!record->owned) {
            // RemoveMenu only detaches the submenu, and counting down keeps the remaining
            // positions right.
            for (int i = GetMenuItemCount(platformMenu_) - 1; i >= 0; --i)
                if (GetSubMenu(platformMenu_, i) == record->platformMenu)
                    RemoveMenu(platformMenu_, static_cast<UINT>(i), MF_BYPOSITION);
        } else if (platformMenu_ == nullptr || !HangsFrom(record->platformMenu, platformMenu_)) {
            // No destroyed parent will take this menu along, so it would leak if it were left.
            DestroyMenu(record->platformMenu);
        }
        delete record;
    }
}

void RWinMenuBar::AddShortcut(uint16_t modifier, uint16_t key, int32_t command, UINT message) {
    // Command and message are cut to 16 bits, and FindCharacterKey cuts the command it is given in
    // the same way before comparing.
    const MenuShortcut shortcut{modifier, key, static_cast<uint16_t>(command),
                                static_cast<uint16_t>(message)};
    shortcuts_.InsertAt(shortcuts_.Count() + 1, &shortcut);
}

bool RWinMenuBar::FindCharacterKey(int32_t command, uint8_t* key) const {
    for (int32_t i = 1; i <= CountShortcuts(); ++i) {
        const MenuShortcut& shortcut = ShortcutAt(i);
        // Shortcuts with a modifier such as VK_CONTROL are passed over; only character keys are
        // shown in item texts.
        if (shortcut.modifier != kCharacterShortcut ||
            shortcut.command != static_cast<uint16_t>(command))
            continue;
        *key = static_cast<uint8_t>(shortcut.key);
        return true;
    }
    return false;
}

bool RWinMenuBar::InsertTextItem(RWinMenuRecord& record, int32_t position, const RString& text,
                                 UINT_PTR command, HMENU subMenu) {
    MenusChanged();
    const UINT popup = subMenu != nullptr ? MF_POPUP : 0;
    // With MF_POPUP Windows reads this argument as the submenu's handle, and the command is not
    // used.
    const UINT_PTR id = subMenu != nullptr ? reinterpret_cast<UINT_PTR>(subMenu) : command;
    if (!ownerDrawn_)
        return InsertMenuA(record.platformMenu, ToPosition(position), MF_BYPOSITION | popup, id,
                           text.GetBuffer()) != FALSE;
    // Windows keeps the address of the datum inside this object, so the object must live as long
    // as the item. It is freed here if the insert fails; otherwise the record's list owns it until
    // the item or the record is deleted.
    std::unique_ptr<RMenuItemText> datum(new RMenuItemText);
    datum->text.Assign(text);
    if (!InsertMenuA(record.platformMenu, ToPosition(position),
                     MF_BYPOSITION | MF_OWNERDRAW | popup, id,
                     reinterpret_cast<LPCSTR>(&datum->datum)))
        return false;
    const int32_t count = record.itemTexts.Count();
    // The list counts from 1 and the menu from 0: with three items, position 1 becomes entry 2,
    // while -1 or 9 becomes entry 4, matching where Windows puts the item.
    record.itemTexts.InsertAt(position < 0 || position > count ? count + 1 : position + 1,
                              datum.release());
    return true;
}

// The new bar belongs to the caller and gets its Win32 menu only through Reset.
RMenuBar* NewWinMenuBar(bool main) {
    return new RWinMenuBar(main);
}
