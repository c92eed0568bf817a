/*
 * Chooses and sets the mouse cursor by id. A request passes the busy flag, then the system
 * cursors, then the cache, and only then builds a cursor from its resource and caches it. Cursor
 * handles are also handed to the screen cursor list, while the cache owns the two bit planes. The
 * busy flag blocks requests from ShowBusyCursor until ResetCursor.
 */
#include "platform/toolbox/ToolboxCursors.h"

#include <memory>

#include "foundation/containers/ElementArray.h"
#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"
#include "foundation/resources/ResourceChain.h"
#include "platform/toolbox/CursorResource.h"
#include "platform/toolbox/ScreenCursors.h"
#include "platform/toolbox/ShellWindows.h"
#include "platform/toolbox/ToolboxClient.h"
#include "winsys/api/WinUser.h"

namespace {

// Loaded before anything asks: LoadCursorA of the system cursors needs no program state.
struct SystemCursors {
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
    HCURSOR iBeam = LoadCursorA(nullptr, IDC_IBEAM);
};

const SystemCursors systemCursors;
uint8_t busyFlag = 0;

// Created on first use, so it does not depend on the order in which static objects are
// initialised.
ElementArray& Cache() {
    static ElementArray cache(sizeof(CachedCursor));
    return cache;
}

void FreePlanes(CachedCursor& entry) {
    FreeMemory(entry.andPlane);
    FreeMemory(entry.xorPlane);
    entry.andPlane = nullptr;
    entry.xorPlane = nullptr;
}

// Releases planes only; the cursor handles belong to the screen cursor list. Elements are numbered
// from 1.
void FreeCache() {
    ElementArray& cache = Cache();
    for (int32_t i = 1; i <= cache.Count(); ++i)
        FreePlanes(*static_cast<CachedCursor*>(cache.At(i)));
    cache.Clear();
}

HCURSOR SystemCursor(int16_t id) {
    switch (id) {
        case kArrowCursor:
            return systemCursors.arrow;
        case kWaitCursor:
            return systemCursors.wait;
        case kIBeamCursor:
            return systemCursors.iBeam;
        default:
            return nullptr;
    }
}

struct DeleteHandle {
    void operator()(RResourceHandle* handle) const { delete handle; }
};

// Planes that free themselves unless the cache takes them.
struct Planes {
    ~Planes() {
        FreeMemory(andPlane);
        FreeMemory(xorPlane);
    }
    uint8_t* andPlane = nullptr;
    uint8_t* xorPlane = nullptr;
};

// Makes the cursor of a 'CURS' resource and caches it; 0 when there is no usable resource.
int32_t MakeResourceCursor(int16_t id) {
    std::unique_ptr<RResourceHandle, DeleteHandle> resource(GetResource(kCursorType, id));
    if (resource == nullptr) return 0;
    int width = GetSystemMetrics(SM_CXCURSOR);
    int height = GetSystemMetrics(SM_CYCURSOR);
    // For a 32 x 32 cursor a row is two 16-bit words, or 4 bytes, which makes 128 bytes a plane.
    int32_t bytes = CursorPlaneBytes(width, height);
    if (bytes == 0) return 0;
    // From here until the cache takes over, each early return frees whatever planes were
    // allocated, and so does an exception passing through.
    Planes planes;
    planes.andPlane = static_cast<uint8_t*>(FailIfNull(AllocateMemory(bytes)));
    planes.xorPlane = static_cast<uint8_t*>(FailIfNull(AllocateMemory(bytes)));
    if (planes.andPlane == nullptr || planes.xorPlane == nullptr) return 0;
    ShortPoint hotSpot;
    if (!ConvertCursorResource(resource->data, resource->size, width, height, planes.andPlane,
                               planes.xorPlane, &hotSpot))
        return 0;
    // CreateCursor needs the system's own cursor size, which is why the 16 x 16 image was
    // converted to that size first.
    HCURSOR cursor = CreateCursor(GetProgramInstance(), hotSpot.h, hotSpot.v, width, height,
                                  planes.andPlane, planes.xorPlane);
    if (FailIfNull(cursor) == nullptr) return 0;
    AddScreenCursor(cursor);
    SetCursor(cursor);
    CachedCursor entry{id, cursor, planes.andPlane, planes.xorPlane};
    // Inserting one past the count appends the entry.
    Cache().InsertAt(Cache().Count() + 1, &entry);
    // The cache entry now owns the planes; without clearing these pointers the destructor would
    // free them under it.
    planes.andPlane = nullptr;
    planes.xorPlane = nullptr;
    return 1;
}

}  // namespace

int32_t SetCursorById(int16_t id) {
    // This test comes before all others, so even a request to free the planes does nothing while
    // the busy cursor shows.
    if (busyFlag != 0) return busyFlag;
    if (id == kFreeCursorPlanes) {
        FreeCache();
        return 0;
    }
    if (HCURSOR system = SystemCursor(id)) {
        SetCursor(system);
        return 1;
    }
    if (const CachedCursor* cached = FindCachedCursor(id)) {
        SetCursor(cached->cursor);
        return 1;
    }
    return MakeResourceCursor(id);
}

void ShowBusyCursor() {
    // The cursor must be set before the flag, or SetCursorById would refuse the request. A second
    // call changes nothing, and a single ResetCursor ends both.
    SetCursorById(kWaitCursor);
    busyFlag = 1;
}

void ResetCursor() {
    // Cleared first, since otherwise the arrow request below would be ignored.
    busyFlag = 0;
    GetToolboxClient().RequestCursorUpdate();
    SetCursorById(kArrowCursor);
}

bool IsBusyCursorShown() {
    return busyFlag != 0;
}

// The entry stays the cache's property; do not keep the pointer past a kFreeCursorPlanes request.
const CachedCursor* FindCachedCursor(int16_t id) {
    ElementArray& cache = Cache();
    for (int32_t i = 1; i <= cache.Count(); ++i) {
        auto* entry = static_cast<const CachedCursor*>(cache.At(i));
        if (entry->id == id) return entry;
    }
    return nullptr;
}
