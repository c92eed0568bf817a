// Win32 path texts against a scratch folder mapped as drive D: and share \\srv\data:
// parsing and its normal form, resolution to POSIX paths, the POSIX form back, the full
// path call into buffers of every small size, and folder searches. Nothing is created or
// changed; a resolved path never leaves the folder of its drive or share.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "winsys/api/WinFiles.h"
#include "winsys/kernel/PathMapping.h"

namespace {

namespace fs = std::filesystem;

// The scratch folder, with names that differ from one another in case only; it goes when
// the fuzzer ends.
struct Scratch {
    Scratch();
    ~Scratch() { fs::remove_all(folder); }
    std::string folder;
};

Scratch::Scratch() {
    char name[] = "/tmp/fuzz_win32_paths_XXXXXX";
    if (mkdtemp(name) == nullptr) std::abort();
    folder = name;
    const fs::path root(folder);
    fs::create_directories(root / "Folder" / "Inner");
    fs::create_directories(root / "folder2");
    for (const char* name : {"a.scn", "Folder/Mixed Case.r", "Folder/Inner/FILE.TXT", "x"})
        std::ofstream(root / name) << "x";
    if (!MapDrive('D', name) || !MapNetworkShare("\\\\srv\\data", (root / "Folder").c_str()))
        std::abort();
    SetCurrentWin32Folder("D:\\Folder");
}

bool StartsWithFolder(const std::string& path, const std::string& folder) {
    return path.compare(0, folder.size(), folder) == 0 &&
           (path.size() == folder.size() || path[folder.size()] == '/');
}

void CheckParse(const char* text, const std::string& scratch) {
    Win32Path path;
    if (ParseWin32Path(text, path) != ERROR_SUCCESS) return;
    // The normal form is a fixed point of parsing.
    const std::string normal = FormatWin32Path(path);
    Win32Path again;
    if (ParseWin32Path(normal.c_str(), again) != ERROR_SUCCESS || FormatWin32Path(again) != normal)
        __builtin_trap();

    std::string posix;
    if (ResolveWin32Path(text, posix) != ERROR_SUCCESS) return;
    if (path.root == "D:" && !StartsWithFolder(posix, scratch)) __builtin_trap();
    if (NamesEqualIgnoringCase(path.root, "\\\\srv\\data") &&
        !StartsWithFolder(posix, scratch + "/Folder"))
        __builtin_trap();
}

// Each buffer is exactly its size, so that a write past it is caught; the sizes around the
// one needed are where a bound would be off by one.
void CheckFullPath(const char* text) {
    const DWORD needed = GetFullPathNameA(text, 0, nullptr, nullptr);
    if (needed == 0) return;
    for (DWORD size : {DWORD{1}, needed - 1, needed, needed + 1}) {
        if (size == 0) continue;
        const auto buffer = std::make_unique<char[]>(size);
        char* filePart = nullptr;
        const DWORD answer = GetFullPathNameA(text, size, buffer.get(), &filePart);
        if (size < needed ? answer != needed : answer != needed - 1) __builtin_trap();
        if (size >= needed && std::strlen(buffer.get()) != answer) __builtin_trap();
        if (filePart != nullptr && (filePart < buffer.get() || filePart >= buffer.get() + size))
            __builtin_trap();
    }
}

void CheckSearch(const char* pattern) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) return;
    for (int more = 0; more < 16; ++more) {
        if (strnlen(found.cFileName, MAX_PATH) == MAX_PATH) __builtin_trap();
        if (!FindNextFileA(search, &found)) break;
    }
    FindClose(search);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Scratch scratch;
    // The text stops at its first NUL, as a Win32 caller's would.
    const std::string text(reinterpret_cast<const char*>(data), size);
    CheckParse(text.c_str(), scratch.folder);
    CheckFullPath(text.c_str());
    CheckSearch(text.c_str());
    std::string win32;
    if (PosixToWin32Path(text.c_str(), win32)) {
        Win32Path path;
        if (ParseWin32Path(win32.c_str(), path) != ERROR_SUCCESS) __builtin_trap();
    }
    return 0;
}
