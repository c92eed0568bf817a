/*
 * Keeps one clipboard for the process: a list of formats in the order they were first set, each
 * with a global memory block or a null one that the owner fills on request. A writer opens it,
 * empties it to become owner, sets its formats and closes it; a reader opens it and asks for a
 * format. Setting, reading, listing and emptying fail while it is closed. Stored blocks belong to
 * the clipboard, which frees them when they are replaced, emptied or reset.
 */
#include "winsys/clipboard/Clipboard.h"

#include <algorithm>
#include <string>
#include <vector>

#include "winsys/api/WinBase.h"
#include "winsys/api/WinClipboard.h"
#include "winsys/api/WinMessages.h"
#include "winsys/api/WinUser.h"
#include "winsys/api/WinsysPaths.h"
#include "winsys/kernel/GlobalMemory.h"

namespace {

constexpr UINT kFirstRegistered = 0xC000;

struct Entry {
    UINT format = 0;
    HGLOBAL block = nullptr;  // null: announced, rendered on request
};

struct ClipboardState {
    bool open = false;
    HWND openedBy = nullptr;
    // Taken from openedBy by EmptyClipboard; it outlives CloseClipboard because requests to render
    // may come later.
    HWND owner = nullptr;
    std::vector<Entry> entries;
    std::vector<std::string> registered;
};

ClipboardState clipboard;

Entry* FindEntry(UINT format) {
    for (Entry& entry : clipboard.entries)
        if (entry.format == format) return &entry;
    return nullptr;
}

// A CF_METAFILEPICT block holds only the handle of its metafile, so that is deleted first; the
// size check keeps a shorter block from being read as a METAFILEPICT.
void FreeBlock(UINT format, HGLOBAL block) {
    if (!block) return;
    if (format == CF_METAFILEPICT && GlobalSize(block) >= sizeof(METAFILEPICT)) {
        auto picture = static_cast<METAFILEPICT*>(GlobalLock(block));
        DeleteMetaFile(picture->hMF);
        GlobalUnlock(block);
    }
    GlobalFree(block);
}

void FreeEntries() {
    for (const Entry& entry : clipboard.entries) FreeBlock(entry.format, entry.block);
    clipboard.entries.clear();
}

bool CheckOpen() {
    if (clipboard.open) return true;
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
}

}  // namespace

BOOL OpenClipboard(HWND owner) {
    // The same window may open it again; this does not nest, so one CloseClipboard closes it.
    if (clipboard.open && clipboard.openedBy != owner) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (owner && !IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    clipboard.open = true;
    clipboard.openedBy = owner;
    return TRUE;
}

BOOL CloseClipboard() {
    if (!CheckOpen()) return FALSE;
    clipboard.open = false;
    clipboard.openedBy = nullptr;
    return TRUE;
}

BOOL EmptyClipboard() {
    if (!CheckOpen()) return FALSE;
    HWND previous = clipboard.owner;
    // The new owner is in place and the old entries still exist while the previous owner handles
    // the message.
    clipboard.owner = clipboard.openedBy;
    if (previous && IsWindow(previous)) SendMessageA(previous, WM_DESTROYCLIPBOARD, 0, 0);
    FreeEntries();
    return TRUE;
}

HGLOBAL SetClipboardData(UINT format, HGLOBAL block) {
    if (!CheckOpen() || format == 0) return nullptr;
    if (block && !IsGlobalBlock(block)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    Entry* entry = FindEntry(format);
    if (entry) {
        // Setting the block already stored must not free it, or the entry would keep a dead
        // handle.
        if (entry->block != block) FreeBlock(format, entry->block);
        entry->block = block;
    } else {
        clipboard.entries.push_back({format, block});
    }
    return block;
}

HGLOBAL GetClipboardData(UINT format) {
    if (!CheckOpen()) return nullptr;
    Entry* entry = FindEntry(format);
    if (!entry) return nullptr;
    if (!entry->block && clipboard.owner && IsWindow(clipboard.owner)) {
        // The owner renders with SetClipboardData, without opening the clipboard.
        SendMessageA(clipboard.owner, WM_RENDERFORMAT, format, 0);
        // Looked up again because the handler may have added entries, and a growing vector moves
        // them.
        entry = FindEntry(format);
    }
    return entry ? entry->block : nullptr;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    return FindEntry(format) != nullptr ? TRUE : FALSE;
}

UINT EnumClipboardFormats(UINT format) {
    if (!CheckOpen()) return 0;
    auto& entries = clipboard.entries;
    auto next = entries.begin();
    if (format != 0) {
        next = std::find_if(entries.begin(), entries.end(),
                            [format](const Entry& entry) { return entry.format == format; });
        // With formats 1 and 8 stored, 0 gives 1, 1 gives 8 and 8 gives 0; a format not stored
        // also gives 0.
        if (next != entries.end()) ++next;
    }
    return next != entries.end() ? next->format : 0;
}

UINT RegisterClipboardFormatA(LPCSTR name) {
    if (!name || !name[0]) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto& names = clipboard.registered;
    for (size_t i = 0; i < names.size(); ++i)
        if (NamesEqualIgnoringCase(names[i], name)) return kFirstRegistered + UINT(i);
    // Numbers run from 0xC000 to 0xFFFF, so 0x4000 names fill the range.
    if (names.size() >= 0x4000) return 0;
    names.push_back(name);
    return kFirstRegistered + UINT(names.size() - 1);
}

HWND GetClipboardOwner() {
    return clipboard.owner;
}

void RenderClipboardBeforeDestroy(HWND window) {
    if (!window || window != clipboard.owner) return;
    bool announced = std::any_of(clipboard.entries.begin(), clipboard.entries.end(),
                                 [](const Entry& entry) { return entry.block == nullptr; });
    // The clipboard is not opened here; if it is closed, the handler has to open it before
    // SetClipboardData accepts a block.
    if (announced) SendMessageA(window, WM_RENDERALLFORMATS, 0, 0);
    // Formats that stayed unrendered die with their owner.
    auto& entries = clipboard.entries;
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const Entry& entry) { return entry.block == nullptr; }),
                  entries.end());
    clipboard.owner = nullptr;
}

void ResetClipboard() {
    FreeEntries();
    clipboard = ClipboardState{};
}
