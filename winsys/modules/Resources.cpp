#include <vector>

#include "winsys/api/WinModules.h"
#include "winsys/modules/ModuleResources.h"
#include "winsys/modules/ResourceTable.h"

namespace {

using Entry = ModuleResourceTable::Entry;

HRSRC AsHandle(const Entry* entry) {
    return reinterpret_cast<HRSRC>(const_cast<Entry*>(entry));
}

// The entry behind a handle that this module's table gave out, else null.
const Entry* EntryOf(HMODULE module, HRSRC resource, const ModuleResourceTable** table) {
    *table = TableOf(module);
    const auto* entry = reinterpret_cast<const Entry*>(resource);
    if (*table == nullptr || !(*table)->Holds(entry)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return entry;
}

}  // namespace

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
    const ModuleResourceTable* table = TableOf(module);
    if (table == nullptr || table->Entries().empty()) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    if (type == nullptr || IS_INTRESOURCE(type) || !table->HasType(type)) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    const Entry* entry =
        IS_INTRESOURCE(name)
            ? table->Find(type, static_cast<uint16_t>(reinterpret_cast<uintptr_t>(name)))
            : (name != nullptr && name[0] != 0 ? table->FindNamed(type, name) : nullptr);
    if (entry == nullptr) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return AsHandle(entry);
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
    const ModuleResourceTable* table = nullptr;
    const Entry* entry = EntryOf(module, resource, &table);
    if (entry == nullptr) return nullptr;
    // As on Win32, a resource's handle is its data's address, not a global block.
    return reinterpret_cast<HGLOBAL>(const_cast<uint8_t*>(table->DataOf(*entry)));
}

DWORD SizeofResource(HMODULE module, HRSRC resource) {
    const ModuleResourceTable* table = nullptr;
    const Entry* entry = EntryOf(module, resource, &table);
    return entry != nullptr ? entry->size : 0;
}

LPVOID LockResource(HGLOBAL data) {
    return reinterpret_cast<LPVOID>(data);
}

// Resources live as long as their module; there is nothing to give back early.
BOOL FreeResource(HGLOBAL) {
    return FALSE;
}

BOOL EnumResourceNamesA(HMODULE module, LPCSTR type, ENUMRESNAMEPROCA procedure,
                        LONG_PTR parameter) {
    const ModuleResourceTable* table = TableOf(module);
    if (procedure == nullptr || type == nullptr || IS_INTRESOURCE(type) || table == nullptr ||
        !table->HasType(type)) {
        SetLastError(table == nullptr ? ERROR_RESOURCE_DATA_NOT_FOUND
                                      : ERROR_RESOURCE_TYPE_NOT_FOUND);
        return FALSE;
    }
    // A snapshot of the ids, so that a procedure that frees the module ends the walk safely.
    std::vector<uint16_t> ids;
    for (const Entry& entry : table->Entries())
        if (entry.name.empty() && table->Find(type, entry.id) == &entry) ids.push_back(entry.id);
    for (uint16_t id : ids) {
        LPSTR name = const_cast<LPSTR>(MAKEINTRESOURCEA(id));
        if (!procedure(module, type, name, parameter)) return TRUE;
    }
    return TRUE;
}
