/*
 * Simulates files dropped on a window and answers the program's questions about them.
 * DragAcceptFiles marks a window, InjectDropFiles finds a marked one under the point, stores the
 * drop under a new handle and posts that handle in WM_DROPFILES. The query functions look the
 * handle up until DragFinish erases the entry, after which they answer 0 or FALSE.
 */
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "winsys/api/ShellApi.h"
#include "winsys/control/WinsysControl.h"
#include "winsys/input/Input.h"
#include "winsys/kernel/PathMapping.h"
#include "winsys/system/StateReset.h"
#include "winsys/windows/WindowRecords.h"

namespace {

struct Drop {
    std::vector<std::string> paths;
    POINT point;  // client coordinates of the receiving window
    bool inClient;
};

struct DropState {
    std::map<uintptr_t, Drop> drops;
    uintptr_t nextHandle = 0x5000;
};

DropState state;

Drop* FindDrop(HDROP drop) {
    auto found = state.drops.find(reinterpret_cast<uintptr_t>(drop));
    return found == state.drops.end() ? nullptr : &found->second;
}

}  // namespace

void DragAcceptFiles(HWND window, BOOL accept) {
    Window* record = FindWindowRecord(window);
    if (record == nullptr) return;
    if (accept)
        record->exStyle |= WS_EX_ACCEPTFILES;
    else
        record->exStyle &= ~WS_EX_ACCEPTFILES;
}

bool InjectDropFiles(POINT point, const std::vector<std::string>& paths) {
    LRESULT hit = HTNOWHERE;
    Window* record = LookupWindowRecord(HitWindow(point, hit));
    // The drop goes to the nearest window, from the hit one outwards, that accepts files. The walk
    // ends at the window without a parent, which takes no drop itself.
    while (record != nullptr && record->parent != nullptr &&
           (record->exStyle & WS_EX_ACCEPTFILES) == 0)
        record = LookupWindowRecord(record->parent);
    if (record == nullptr || record->parent == nullptr || paths.empty()) return false;
    Drop drop{{}, point, false};
    for (const std::string& path : paths) {
        std::string programPath;
        // Paths that cannot be mapped are left out; the drop goes ahead if at least one remains.
        if (PosixToWin32Path(path.c_str(), programPath)) drop.paths.push_back(programPath);
    }
    if (drop.paths.empty()) return false;
    ScreenToClient(record->handle, &drop.point);
    RECT client;
    GetClientRect(record->handle, &client);
    drop.inClient = PtInRect(&client, drop.point) != FALSE;
    uintptr_t handle = state.nextHandle++;
    state.drops.emplace(handle, std::move(drop));
    return PostMessageA(record->handle, WM_DROPFILES, handle, 0) != FALSE;
}

// Index 0xFFFFFFFF counts the files; a null buffer asks for a path's length.
UINT DragQueryFileA(HDROP drop, UINT index, LPSTR path, UINT capacity) {
    Drop* found = FindDrop(drop);
    if (found == nullptr) return 0;
    if (index == 0xFFFFFFFF) return static_cast<UINT>(found->paths.size());
    if (index >= found->paths.size()) return 0;
    const std::string& file = found->paths[index];
    // The length excludes the terminating zero, so the caller needs one byte more.
    if (path == nullptr) return static_cast<UINT>(file.size());
    if (capacity == 0) return 0;
    // One byte is kept for the terminator: a capacity of 4 copies 3 characters of a longer path
    // and returns 3.
    size_t length = std::min(file.size(), static_cast<size_t>(capacity - 1));
    file.copy(path, length);
    path[length] = 0;
    return static_cast<UINT>(length);
}

BOOL DragQueryPoint(HDROP drop, POINT* point) {
    Drop* found = FindDrop(drop);
    if (found == nullptr || point == nullptr) return FALSE;
    *point = found->point;
    // FALSE also answers a drop outside the client area, yet the point has been filled in by then.
    return found->inClient ? TRUE : FALSE;
}

void DragFinish(HDROP drop) {
    state.drops.erase(reinterpret_cast<uintptr_t>(drop));
}

void ResetDrops() {
    state = DropState{};
}
