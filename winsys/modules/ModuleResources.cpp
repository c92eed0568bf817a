#include "winsys/modules/ModuleResources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <span>

#include "winsys/api/WinModules.h"
#include "winsys/kernel/ModuleFiles.h"
#include "winsys/modules/ResourceTable.h"

namespace {

// Larger files are no module of ours. The test programs, built with the sanitizers and
// their debugging data, read their own tables from executables of some 300 MB.
constexpr off_t kMaximumModuleFile = off_t{1} << 30;

// A module without a table (none readable) maps to null, so its file is read once.
std::map<uintptr_t, std::unique_ptr<const ModuleResourceTable>> tables;

// A file's bytes, left uncleared before they are read over.
struct FileBytes {
    std::unique_ptr<uint8_t[]> data;
    size_t size = 0;
};

// A regular file of at most the size limit, read whole from the descriptor.
bool ReadWholeDescriptor(int descriptor, int64_t size, FileBytes& bytes) {
    if (size < 0 || size > kMaximumModuleFile) return false;
    bytes.size = static_cast<size_t>(size);
    bytes.data.reset(new uint8_t[bytes.size]);
    size_t done = 0;
    while (done < bytes.size) {
        ssize_t step = read(descriptor, bytes.data.get() + done, bytes.size - done);
        if (step <= 0) return false;
        done += static_cast<size_t>(step);
    }
    return true;
}

bool ReadWholeFile(const std::string& path, FileBytes& bytes) {
    int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return false;
    struct stat status {};
    bool ok = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
              ReadWholeDescriptor(descriptor, status.st_size, bytes);
    close(descriptor);
    return ok;
}

AttachResult AttachBytes(uintptr_t module, bool read, const FileBytes& file) {
    if (!read) return AttachResult::Unreadable;
    std::optional<ModuleResourceTable> table =
        ReadModuleResourceTable(std::span<const uint8_t>(file.data.get(), file.size));
    if (!table) return AttachResult::Malformed;
    tables[module] = std::make_unique<const ModuleResourceTable>(std::move(*table));
    return AttachResult::Attached;
}

uintptr_t Number(HMODULE module) {
    return reinterpret_cast<uintptr_t>(module);
}

}  // namespace

AttachResult AttachModuleResources(uintptr_t module, const std::string& posixPath) {
    FileBytes file;
    bool read = ReadWholeFile(posixPath, file);
    return AttachBytes(module, read, file);
}

AttachResult AttachModuleResources(uintptr_t module, int descriptor, int64_t size) {
    FileBytes file;
    bool read = ReadWholeDescriptor(descriptor, size, file);
    return AttachBytes(module, read, file);
}

void ForgetModuleResources(uintptr_t module) {
    tables.erase(module);
}

// The program's own table stays: its executable does not change while it runs.
void ResetModuleResources() {
    std::erase_if(
        tables, [](const auto& entry) { return entry.first != Number(GetModuleHandleA(nullptr)); });
}

const ModuleResourceTable* TableOf(HMODULE module) {
    auto found = tables.find(Number(module));
    if (found != tables.end()) return found->second.get();
    std::string path;
    if (!ModuleFilePath(module, path)) return nullptr;
    if (AttachModuleResources(Number(module), path) != AttachResult::Attached)
        tables[Number(module)] = nullptr;
    return tables[Number(module)].get();
}
