#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "winsys/api/WinBase.h"
#include "winsys/api/WinModules.h"
#include "winsys/api/WinUser.h"
#include "winsys/api/WinsysPaths.h"
#include "winsys/control/InProcessModules.h"
#include "winsys/control/WinsysControl.h"
#include "winsys/kernel/ModuleFiles.h"
#include "winsys/modules/ModuleResources.h"
#include "winsys/system/StateReset.h"
#include "winsys/typemanager/Kernel16.h"
#include "winsys/video/VideoModules.h"

namespace {

// Module handles are numbers of our own, never reused, so that a freed library's handle
// is refused rather than followed. The program's own instance is a fixed number.
constexpr uintptr_t kProgramInstance = 0x400000;
constexpr uintptr_t kFirstLibrary = 0x10000000;

struct InProcessModule {
    std::string name;
    std::vector<InProcessExport> exports;
    int lookups = 0;
    // Taken away: no longer found by name, still answering the libraries loaded from it.
    bool removed = false;
};

// A library opened as a data file has no loaded object: only its resources are read. An
// in-process module (installed by a test) has none either.
struct Library {
    void* object = nullptr;
    int references = 0;
    InProcessModule* inProcess = nullptr;
    std::string path;
};

struct ModuleState {
    std::map<uintptr_t, Library> libraries;
    uintptr_t nextLibrary = kFirstLibrary;
    std::map<std::pair<uintptr_t, UINT>, std::string> strings;
    std::vector<std::unique_ptr<InProcessModule>> inProcess;
};

// The system's own in-process libraries are there from the start.
ModuleState StartingModules() {
    ModuleState state;
    for (auto& [name, exports] : VideoModules())
        state.inProcess.push_back(
            std::make_unique<InProcessModule>(InProcessModule{name, std::move(exports), 0, false}));
    return state;
}

ModuleState modules = StartingModules();

// "C:\dir\lib.so" names "/dir/lib.so"; backslashes become slashes.
std::string PosixLibraryPath(const char* name) {
    std::string path = name;
    if (path.size() >= 2 && path[1] == ':') path.erase(0, 2);
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

uintptr_t HandleNumber(HMODULE module) {
    return reinterpret_cast<uintptr_t>(module);
}

// "Wintab32" and "WINTAB32.DLL" name the same library.
std::string LibraryBaseName(std::string name) {
    if (name.size() > 4 && NamesEqualIgnoringCase(name.substr(name.size() - 4), ".dll"))
        name.resize(name.size() - 4);
    return name;
}

InProcessModule* FindInProcess(const char* fileName) {
    std::string base = LibraryBaseName(fileName);
    for (auto& module : modules.inProcess)
        if (!module->removed && NamesEqualIgnoringCase(LibraryBaseName(module->name), base))
            return module.get();
    return nullptr;
}

HMODULE LoadInProcess(InProcessModule* module) {
    for (auto& [number, library] : modules.libraries) {
        if (library.inProcess != module) continue;
        ++library.references;
        return reinterpret_cast<HMODULE>(number);
    }
    uintptr_t number = modules.nextLibrary++;
    modules.libraries[number] = {nullptr, 1, module, {}};
    return reinterpret_cast<HMODULE>(number);
}

FARPROC FindExport(InProcessModule& module, LPCSTR procName) {
    ++module.lookups;
    for (const InProcessExport& entry : module.exports) {
        bool match = IS_INTRESOURCE(procName) ? entry.ordinal == LOWORD(uintptr_t(procName))
                                              : entry.name == procName;
        if (match) return entry.address;
    }
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
}

// A Windows library named without a folder ("DDRAW.DLL", "Wintab32") would be searched
// for in the program's, the current and the path's folders; none of those libraries
// exist here, so no folder (nor the dynamic loader's search) is ever tried for one.
bool IsBareWindowsLibraryName(const char* fileName) {
    if (std::strpbrk(fileName, "/\\:") != nullptr) return false;
    const char* extension = std::strrchr(fileName, '.');
    return extension == nullptr || NamesEqualIgnoringCase(extension, ".dll");
}

// A string of the module's table: resource "STR" of the string's number, a counted text.
bool ReadTableString(HMODULE module, UINT id, std::string& text) {
    if (id > 0xFFFF) return false;
    HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(id), "STR");
    if (resource == nullptr) return false;
    const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(module, resource)));
    DWORD size = SizeofResource(module, resource);
    if (data == nullptr || size == 0 || data[0] > size - 1) return false;
    text.assign(reinterpret_cast<const char*>(data + 1), data[0]);
    return true;
}

Library* FindLibrary(HMODULE module) {
    auto found = modules.libraries.find(HandleNumber(module));
    return found != modules.libraries.end() ? &found->second : nullptr;
}

// A data file's module: its resource table attached under a new handle, or the error.
template <typename Attach>
HMODULE AttachDataLibrary(const std::string& path, Attach attach) {
    uintptr_t number = modules.nextLibrary++;
    switch (attach(number)) {
        case AttachResult::Attached:
            modules.libraries[number] = {nullptr, 1, nullptr, path};
            return reinterpret_cast<HMODULE>(number);
        case AttachResult::Unreadable:
            SetLastError(ERROR_FILE_NOT_FOUND);
            return nullptr;
        case AttachResult::Malformed:
            break;
    }
    SetLastError(ERROR_BAD_EXE_FORMAT);
    return nullptr;
}

}  // namespace

HMODULE LoadLibraryA(LPCSTR fileName) {
    if (fileName == nullptr || fileName[0] == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (InProcessModule* module = FindInProcess(fileName)) return LoadInProcess(module);
    if (IsBareWindowsLibraryName(fileName)) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    void* object = dlopen(PosixLibraryPath(fileName).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (object == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    for (auto& [number, library] : modules.libraries) {
        if (library.object != object) continue;
        // The loader counted this open too; FreeLibrary closes once per load.
        ++library.references;
        return reinterpret_cast<HMODULE>(number);
    }
    uintptr_t number = modules.nextLibrary++;
    modules.libraries[number] = {object, 1, nullptr, PosixLibraryPath(fileName)};
    return reinterpret_cast<HMODULE>(number);
}

HMODULE LoadLibraryExA(LPCSTR fileName, HANDLE file, DWORD flags) {
    if (file != nullptr || (flags & ~LOAD_LIBRARY_AS_DATAFILE) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if ((flags & LOAD_LIBRARY_AS_DATAFILE) == 0) return LoadLibraryA(fileName);
    if (fileName == nullptr || fileName[0] == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::string path = PosixLibraryPath(fileName);
    return AttachDataLibrary(path,
                             [&](uintptr_t number) { return AttachModuleResources(number, path); });
}

HMODULE LoadDataLibraryFromDescriptor(int descriptor, int64_t size, LPCSTR fileName) {
    if (descriptor < 0 || fileName == nullptr || fileName[0] == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return AttachDataLibrary(PosixLibraryPath(fileName), [&](uintptr_t number) {
        return AttachModuleResources(number, descriptor, size);
    });
}

bool ModuleFilePath(HMODULE module, std::string& posixPath) {
    // The program's own resources are linked into its executable.
    if (HandleNumber(module) == kProgramInstance) {
        char executable[PATH_MAX];
        ssize_t length = ::readlink("/proc/self/exe", executable, sizeof executable - 1);
        if (length <= 0) return false;
        posixPath.assign(executable, static_cast<size_t>(length));
        return true;
    }
    Library* library = FindLibrary(module);
    if (library == nullptr) return false;
    posixPath = library->path;
    return true;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
    Library* library = FindLibrary(module);
    if (library == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (library->inProcess && procName) return FindExport(*library->inProcess, procName);
    if (library->object == nullptr || procName == nullptr || IS_INTRESOURCE(procName)) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    void* entry = dlsym(library->object, procName);
    if (entry == nullptr) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(entry);
}

BOOL FreeLibrary(HMODULE module) {
    Library* library = FindLibrary(module);
    if (library == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (library->object != nullptr) dlclose(library->object);
    if (--library->references > 0) return TRUE;
    modules.libraries.erase(HandleNumber(module));
    ForgetModuleResources(HandleNumber(module));
    return TRUE;
}

// The program's own module is the null name; KERNEL32 is always loaded, with the
// flat-thunk helpers that reach the 16-bit KERNEL.
HMODULE GetModuleHandleA(LPCSTR moduleName) {
    if (moduleName == nullptr) return reinterpret_cast<HMODULE>(kProgramInstance);
    if (NamesEqualIgnoringCase(LibraryBaseName(moduleName), "KERNEL32")) {
        StartKernel16();
        InProcessModule* kernel = FindInProcess("KERNEL32");
        if (kernel == nullptr) {
            std::vector<InProcessExport> exports;
            for (auto& [name, address] : FlatThunkEntries()) exports.push_back({name, 0, address});
            InstallInProcessModule("KERNEL32", std::move(exports));
            kernel = FindInProcess("KERNEL32");
        }
        return LoadInProcess(kernel);
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int capacity) {
    if (buffer == nullptr || capacity <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    buffer[0] = 0;
    uintptr_t module = instance != nullptr ? HandleNumber(instance) : kProgramInstance;
    std::string text;
    auto found = modules.strings.find({module, id});
    if (found != modules.strings.end()) {
        text = found->second;
    } else if (!ReadTableString(reinterpret_cast<HMODULE>(module), id, text)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    size_t length = std::min(text.size(), static_cast<size_t>(capacity - 1));
    std::memcpy(buffer, text.data(), length);
    buffer[length] = 0;
    return static_cast<int>(length);
}

void SetModuleString(HINSTANCE module, UINT id, const std::string& text) {
    uintptr_t number = module != nullptr ? HandleNumber(module) : kProgramInstance;
    modules.strings[{number, id}] = text;
}

void ResetModules() {
    for (auto& [number, library] : modules.libraries)
        for (int i = 0; library.object != nullptr && i < library.references; ++i)
            dlclose(library.object);
    modules = StartingModules();
    // The 16-bit KERNEL is part of the system: it comes back at once.
    ResetKernel16();
    StartKernel16();
    ResetModuleResources();
    ResetCom();
}

void RemoveInProcessModule(const std::string& name) {
    for (auto& module : modules.inProcess)
        if (NamesEqualIgnoringCase(LibraryBaseName(module->name), LibraryBaseName(name)))
            module->removed = true;
}

void InstallInProcessModule(const std::string& name, std::vector<InProcessExport> exports) {
    modules.inProcess.push_back(
        std::make_unique<InProcessModule>(InProcessModule{name, std::move(exports), 0, false}));
}

int InProcessLookups(const std::string& name) {
    InProcessModule* module = FindInProcess(name.c_str());
    return module ? module->lookups : 0;
}
