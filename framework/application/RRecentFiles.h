#pragma once
#include <cstdint>

#include "foundation/containers/ElementArray.h"

class RFileSpec;

// The files opened last, newest first, each with the type it was opened as. The list owns
// their file specifications. Their items sit in the File menu just above Quit, followed by
// a separator when there is at least one; any change marks the items out of date, and the
// next menu set-up rebuilds them.
//
// Only a path that the preferences file can carry is listed: one of at most 254 bytes
// (the reader stops at 255, before the closing quote), with no double quote and no
// control byte.
class RRecentFiles {
public:
    static constexpr int32_t kMaximum = 4;
    static constexpr int16_t kFileMenu = 2;
    static constexpr int32_t kQuitCommand = 36;

    RRecentFiles();
    ~RRecentFiles();
    RRecentFiles(const RRecentFiles&) = delete;
    RRecentFiles& operator=(const RRecentFiles&) = delete;

    int32_t Count() const { return entries_.Count(); }
    // Entry 1 to Count; null and 0 outside.
    RFileSpec* GetFile(int32_t index) const;
    uint32_t GetType(int32_t index) const;

    // Takes over the file and lists it first. A file listed with the same type keeps its
    // place; listed with another type, its old entry goes. The oldest entry beyond the
    // maximum goes.
    void Add(RFileSpec* file, uint32_t type);
    // Takes over the file and lists it last, as the preferences are read: every file read
    // is kept, also beyond the maximum, until the next Add trims the list.
    void Append(RFileSpec* file, uint32_t type);
    // The first entry for the same file goes.
    void Remove(const RFileSpec& file);
    void Clear();

    void InvalidateMenu() { menuOutOfDate_ = true; }
    bool IsMenuOutOfDate() const { return menuOutOfDate_; }
    // Rebuilds the items when they are out of date and enables them.
    void UpdateMenu();
    // The entry whose item it is (menu and item as the menus number them), 0 for none.
    int32_t EntryOfItem(int16_t menuID, int16_t item) const;

    static bool CanCarry(const RFileSpec& file);

private:
    struct Entry {
        RFileSpec* file;
        uint32_t type;
    };

    const Entry* EntryAt(int32_t index) const;
    void RemoveEntry(int32_t index);
    // The File menu's item of Quit; 0 when the menus have none.
    static int16_t FindQuitItem();
    void RebuildItems(int16_t quitItem);

    ElementArray entries_;
    // The item after which the recent files are listed; -1 until the menu is first built.
    int16_t baseItem_ = -1;
    bool menuOutOfDate_ = true;
};
