/*
 * Hands out cursor handles and remembers which cursor is current. Standard cursors need no stored
 * record, since their handle is computed from the resource number, while created ones live in a
 * map keyed by handle. Both kinds pass through SetCursor, which stores whatever handle it gets
 * without looking it up. The state is one file-wide object that ResetCursors replaces whole, so
 * handle numbering starts over as well.
 */
#include <cstring>
#include <map>
#include <vector>

#include "winsys/api/WinBase.h"
#include "winsys/api/WinUser.h"
#include "winsys/system/StateReset.h"

namespace {

// A cursor is a record: the standard ones carry their resource number, created ones
// their hot spot and the two planes of SM_CXCURSOR x SM_CYCURSOR bits.
struct CursorRecord {
    WORD standardId = 0;
    POINT hotSpot{0, 0};
    int width = 0;
    int height = 0;
    std::vector<BYTE> andPlane;
    std::vector<BYTE> xorPlane;
};

constexpr WORD kStandardCursors[] = {32512, 32513, 32514, 32515, 32516, 32642, 32643,
                                     32644, 32645, 32646, 32648, 32649, 32650, 32651};
// A standard handle is this base plus a 16-bit resource number: 32512 (0x7F00) becomes 0x1007F00.
// The highest possible sum, 0x100FFFF, stays below kFirstCreated, so the two ranges cannot meet.
constexpr uintptr_t kStandardBase = 0x1000000;
constexpr uintptr_t kFirstCreated = 0x2000000;

struct CursorState {
    std::map<uintptr_t, CursorRecord> created;
    uintptr_t nextCreated = kFirstCreated;
    HCURSOR current = nullptr;
};

CursorState state;

bool IsStandard(WORD id) {
    for (WORD standard : kStandardCursors)
        if (standard == id) return true;
    return false;
}

}  // namespace

// Cursors of the program's own executable resources do not exist here.
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
    if (instance == nullptr && IS_INTRESOURCE(name) &&
        IsStandard(LOWORD(reinterpret_cast<uintptr_t>(name))))
        return reinterpret_cast<HCURSOR>(kStandardBase + reinterpret_cast<uintptr_t>(name));
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

HCURSOR CreateCursor(HINSTANCE, int hotX, int hotY, int width, int height, const void* andPlane,
                     const void* xorPlane) {
    if (width <= 0 || height <= 0 || andPlane == nullptr || xorPlane == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Each row is padded to whole 16-bit words: 17 pixels take 4 bytes, so 17 x 10 needs 40 bytes.
    // Both planes must hold at least that many.
    size_t bytes = static_cast<size_t>((width + 15) / 16 * 2) * static_cast<size_t>(height);
    CursorRecord record;
    record.hotSpot = {hotX, hotY};
    record.width = width;
    record.height = height;
    record.andPlane.assign(static_cast<const BYTE*>(andPlane),
                           static_cast<const BYTE*>(andPlane) + bytes);
    record.xorPlane.assign(static_cast<const BYTE*>(xorPlane),
                           static_cast<const BYTE*>(xorPlane) + bytes);
    uintptr_t handle = state.nextCreated++;
    state.created.emplace(handle, std::move(record));
    return reinterpret_cast<HCURSOR>(handle);
}

BOOL DestroyCursor(HCURSOR cursor) {
    // Standard handles are not in the map, so destroying one fails here.
    if (state.created.erase(reinterpret_cast<uintptr_t>(cursor)) == 0) {
        SetLastError(ERROR_INVALID_CURSOR_HANDLE);
        return FALSE;
    }
    if (state.current == cursor) state.current = nullptr;
    return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR previous = state.current;
    state.current = cursor;
    return previous;
}

HCURSOR GetCursor() {
    return state.current;
}

void ResetCursors() {
    state = CursorState{};
}
