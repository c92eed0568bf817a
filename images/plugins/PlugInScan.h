#pragma once
#include <cstdint>

#include "hostapi/PlugInBlocks.h"

class PointerList;
class PlugInRecord;

// Appends a record for every entry of the kind in the folder tree. A file is read for its
// resources only, never run, and only when it is a trusted ".so" file inside the folder
// tree (the extensions' file checks, with this folder as the root). An entry whose name
// or category is longer than 31 characters is skipped.
void ScanPlugInFolder(PointerList& list, const char* folderPath, uint32_t kind);
// The same for several kinds in one walk, each file read once: lists[i] receives the
// entries of kinds[i].
void ScanPlugInFolderForKinds(PointerList* const* lists, const uint32_t* kinds, int32_t count,
                              const char* folderPath);

// The scan of one file that has passed the checks: its entries of the kind, each shown
// with the status prefix before its name.
void ReadPlugInEntries(PointerList& list, const char* path, uint32_t kind,
                       const char* statusPrefix);

// Records of the list are owned by it; this disposes them and empties the list.
void DisposePlugInRecords(PointerList& list);

// Loads the record's library to run and binds its entry (null when it does not export
// one); raises -108 when the library does not load or is no longer trusted.
void LoadPlugInEntry(const PlugInRecord& record, void*& library, PlugInEntryProc& entry);
void UnloadPlugIn(void* library);
