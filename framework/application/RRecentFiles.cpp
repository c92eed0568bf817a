/*
 * Keeps a list of opened files, newest first, and mirrors it as items in the File menu. A change
 * to the list only marks the menu out of date; UpdateMenu rebuilds the items later, and
 * EntryOfItem maps a chosen item back to its entry. Both rely on baseItem_, the item just before
 * the first file, which is fixed at the first rebuild. Entries count from 1.
 */
#include "framework/application/RRecentFiles.h"

#include "foundation/files/RFileSpec.h"
#include "foundation/menus/MenuCommands.h"
#include "foundation/menus/MenuSet.h"
#include "foundation/streams/RStream.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/utilities/PathAbbreviation.h"

namespace {

constexpr int32_t kItemTextLength = 30;
// The preferences reader keeps 255 bytes of a quoted text and stops there, before the
// closing quote of a text that long: the longest path that reads back has 254.
constexpr int32_t kLongestCarriedPath = RStream::kTextLimit - 1;

}  // namespace

RRecentFiles::RRecentFiles() : entries_(sizeof(Entry)) {}

RRecentFiles::~RRecentFiles() {
    Clear();
}

const RRecentFiles::Entry* RRecentFiles::EntryAt(int32_t index) const {
    return static_cast<const Entry*>(entries_.SafeAt(index));
}

RFileSpec* RRecentFiles::GetFile(int32_t index) const {
    const Entry* entry = EntryAt(index);
    return entry != nullptr ? entry->file : nullptr;
}

uint32_t RRecentFiles::GetType(int32_t index) const {
    const Entry* entry = EntryAt(index);
    return entry != nullptr ? entry->type : 0;
}

bool RRecentFiles::CanCarry(const RFileSpec& file) {
    RString255 path;
    file.GetFullPath(path);
    if (path.GetByteLength() == 0 || path.GetByteLength() > kLongestCarriedPath) return false;
    for (int32_t i = 0; i < path.GetByteLength(); ++i) {
        // Without the unsigned cast, bytes from 0x80 up could be negative and fail the control
        // byte test below.
        const auto c = static_cast<uint8_t>(path.GetBuffer()[i]);
        if (c < 0x20 || c == 0x7F || c == '"') return false;
    }
    return true;
}

void RRecentFiles::Add(RFileSpec* file, uint32_t type) {
    if (file == nullptr) return;
    if (!CanCarry(*file)) {
        delete file;
        return;
    }
    for (int32_t i = 1; i <= Count(); ++i) {
        const Entry* entry = EntryAt(i);
        if (!entry->file->IsSameFile(*file)) continue;
        if (entry->type == type) {
            // The caller may pass the very pointer that is listed; deleting it then would leave
            // the entry with a dangling pointer.
            if (entry->file != file) delete file;
            return;
        }
        // The list's own file spec moves up; any other copy of its file replaces it.
        if (entry->file == file)
            entries_.RemoveAt(i);
        else
            RemoveEntry(i);
        break;
    }
    const Entry entry{file, type};
    entries_.InsertFirst(&entry);
    // With four files listed, a new one makes five, and the entry at position 5, the oldest, is
    // deleted.
    if (Count() > kMaximum) RemoveEntry(Count());
    InvalidateMenu();
}

void RRecentFiles::Append(RFileSpec* file, uint32_t type) {
    if (file == nullptr) return;
    if (!CanCarry(*file)) {
        delete file;
        return;
    }
    const Entry entry{file, type};
    entries_.InsertAt(Count() + 1, &entry);
    InvalidateMenu();
}

void RRecentFiles::Remove(const RFileSpec& file) {
    for (int32_t i = 1; i <= Count(); ++i) {
        if (!EntryAt(i)->file->IsSameFile(file)) continue;
        RemoveEntry(i);
        InvalidateMenu();
        return;
    }
}

void RRecentFiles::Clear() {
    while (Count() > 0) RemoveEntry(Count());
    InvalidateMenu();
}

void RRecentFiles::RemoveEntry(int32_t index) {
    // The file is deleted first, because after RemoveAt the index names the following entry.
    delete EntryAt(index)->file;
    entries_.RemoveAt(index);
}

int16_t RRecentFiles::FindQuitItem() {
    int16_t menuID = 0;
    int16_t item = 0;
    CommandToMenuItem(kQuitCommand, &menuID, &item);
    // A number that no bar has decodes to no menu of ours.
    return menuID == kFileMenu && item >= 1 ? item : 0;
}

void RRecentFiles::UpdateMenu() {
    if (menuOutOfDate_) {
        const int16_t quitItem = FindQuitItem();
        // The flag stays set, so the next menu set-up tries again.
        if (quitItem == 0) return;
        RebuildItems(quitItem);
        menuOutOfDate_ = false;
    }
    for (int32_t i = 1; i <= Count(); ++i)
        EnableCommand(MakeMenuItemCommand(kFileMenu, baseItem_ + i), true);
}

void RRecentFiles::RebuildItems(int16_t quitItem) {
    if (baseItem_ < 0) {
        // With Quit at item 8 the base is 7: the first file becomes item 8 and Quit moves down.
        baseItem_ = static_cast<int16_t>(quitItem - 1);
    } else {
        // Everything between the base and Quit goes, the separator included. Each deletion moves
        // the rest up, so the same position is deleted every time: with base 7, two files and Quit
        // at 11, item 8 is deleted three times.
        for (int16_t item = static_cast<int16_t>(baseItem_ + 1); item < quitItem; ++item)
            DeleteMenuItem(kFileMenu, static_cast<int16_t>(baseItem_ + 1));
    }
    for (int32_t i = 1; i <= Count(); ++i) {
        RString255 text;
        EntryAt(i)->file->GetFullPath(text);
        AbbreviatePath(text, kItemTextLength, true);
        InsertMenuItem(kFileMenu, text, static_cast<int16_t>(baseItem_ + i - 1), -1, false);
    }
    if (Count() > 0) InsertMenuSeparator(kFileMenu, static_cast<int16_t>(baseItem_ + Count()));
}

int32_t RRecentFiles::EntryOfItem(int16_t menuID, int16_t item) const {
    // While the menu is out of date its items may no longer match the entries, so no item is
    // mapped.
    if (menuID != kFileMenu || baseItem_ < 0 || menuOutOfDate_) return 0;
    // With base 7 and two files, item 9 is entry 2; the separator at item 10 gives 3, which is
    // beyond Count and so becomes 0.
    const int32_t index = item - baseItem_;
    return index >= 1 && index <= Count() ? index : 0;
}
