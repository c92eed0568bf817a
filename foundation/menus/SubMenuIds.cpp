/*
 * Tracks in one byte per ID which low menu IDs are in use, so that menus made at run time do not
 * collide with 'CMNU' resources. Filling the table also wipes reservations, so it has to come
 * before bars reserve IDs. A resource mark outranks a reservation and lasts until the next fill.
 */
#include "foundation/menus/SubMenuIds.h"

#include <cstring>
#include <memory>

#include "foundation/failure/Failure.h"
#include "foundation/menus/MenuCommands.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"

namespace {

enum SubMenuIdState : uint8_t { kIdFree = 0, kIdOfResource = 1, kIdReserved = 2 };

uint8_t gSubMenuIds[kMenuIdLimit];

bool IsTableId(int32_t id) {
    return id >= 0 && id < kMenuIdLimit;
}

void MarkResourceIdsOf(RResourceFile& file) {
    const int32_t count = file.CountResources(kCommandMenuType);
    for (int32_t index = 1; index <= count; ++index) {
        std::unique_ptr<RResourceHandle> menu(file.GetIndexedResource(kCommandMenuType, index));
        // An ID of 0 can be marked here, though it is never allocated or reserved.
        if (menu != nullptr && IsTableId(menu->id)) gSubMenuIds[menu->id] = kIdOfResource;
    }
}

}  // namespace

void FillSubMenuIdTable() {
    std::memset(gSubMenuIds, kIdFree, sizeof gSubMenuIds);
    for (RResourceFile* file = GetCurrentResourceFile(); file != nullptr;
         file = file->GetNextFile())
        MarkResourceIdsOf(*file);
}

int16_t AllocateSubMenuId() {
    // Nothing is marked here, so two calls without a ReserveSubMenuId between them answer the same
    // ID.
    for (int16_t id = 1; id < kMenuIdLimit; ++id)
        if (gSubMenuIds[id] == kIdFree) return id;
    RaiseFailure(kFailGeneral);
    return -1;
}

void ReserveSubMenuId(int16_t id) {
    if (id >= 1 && IsTableId(id) && gSubMenuIds[id] != kIdOfResource) gSubMenuIds[id] = kIdReserved;
}

void ReleaseSubMenuId(int16_t id) {
    if (id >= 1 && IsTableId(id) && gSubMenuIds[id] != kIdOfResource) gSubMenuIds[id] = kIdFree;
}

bool IsSubMenuIdTaken(int16_t id) {
    return IsTableId(id) && gSubMenuIds[id] != kIdFree;
}
