// Shared libraries from outside, read as data files: the ELF section walk and the module
// resource table, then every "COMP" and "GUID" resource read to its last byte through the
// system's resource functions and parsed as discovery parses them. A malformed file is
// refused at loading, a malformed resource raises -39; nothing may read outside the input.

#include <cstdint>
#include <cstring>

#include "components/ComponentResources.h"
#include "fuzz/FuzzSupport.h"
#include "winsys/api/WinModules.h"
#include "winsys/control/WinsysControl.h"

namespace {

uint32_t gChecksum = 0;

BOOL ReadWhole(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR) {
    HRSRC resource = FindResourceA(module, name, type);
    if (resource == nullptr) std::abort();
    const auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(module, resource)));
    DWORD size = SizeofResource(module, resource);
    for (DWORD i = 0; i < size; ++i) gChecksum += bytes[i];
    auto length = static_cast<int32_t>(size);
    if (std::strcmp(type, "COMP") == 0)
        Guarded({kFailEndOfFile}, [&] {
            gChecksum += static_cast<uint32_t>(ParseLibraryDescription(bytes, length).apiVersion);
        });
    if (std::strcmp(type, "GUID") == 0)
        Guarded({kFailEndOfFile},
                [&] { gChecksum += ParseLibraryGUIDs(bytes, length).interfaceID.Data1; });
    return TRUE;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* path = InputAsFile(data, size);
    HMODULE module = LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr) return 0;
    for (const char* type : {"COMP", "GUID", "Cmpp"})
        EnumResourceNamesA(module, type, ReadWhole, 0);
    FindResourceA(module, MAKEINTRESOURCEA(1), "PMAP");
    FreeLibrary(module);
    return 0;
}
