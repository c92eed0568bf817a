#pragma once
#include <cstdint>

#include "hostapi/ExtensionEntries.h"

class TEntryTable;

// The host's entry list, which C extensions search by name through GetHostEntry. Every
// host entry runs its body behind the extension boundary, so its failure reaches the
// extension's innermost catch frame by a jump, never as a C++ exception.

extern TEntryTable* HostEntryTable;

// Makes the list with the nine entries of the extension runtime; later groups add theirs
// with TEntryTable::AddEntry.
void BuildHostEntryTable();
void DestroyHostEntryTable();

// The host entry named at offset 4 of the request, or MissingEntryStub.
extern "C" KVEntry GetHostEntry(const HostEntryRequest* request);

// How "KVDLLExport" finds the entry table of a C extension's component; null for a
// component that is unknown or of another kind. Until one is set, exports are ignored.
using ExportTableFinder = TEntryTable* (*)(uint32_t family, uint32_t component);
void SetExportTableFinder(ExportTableFinder finder);

// "KVDLLExport": registers the function under the entry name that follows
// "fami$comp$"; -8 for a name without both codes.
extern "C" int16_t HostExport(KVEntry function, const char* name);

// "KVDLLxSetupResource" and "KVDLLxRestoreResource".
extern "C" void HostSetupResource(void* module, void** savedFile);
extern "C" void HostRestoreResource(void* ignored, void** savedFile);
