// The start-up scan of a plug-ins folder of 200 stand-in plug-in files (every kind in one
// walk, as the image application scans), beside a plain walk of the folder that opens and reads
// each file whole.

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/containers/PointerList.h"
#include "foundation/failure/Failure.h"
#include "foundation/files/FileTypes.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "images/plugins/PlugInScan.h"
#include "platform/PlatformHooks.h"

namespace {

constexpr int kFiles = 200;
constexpr uint32_t kKinds[] = {0x3842414D, 0x3842454D, 0x3842464D, 0x38424946};

// A private folder of copies of the BMP format plug-in, removed when the run ends.
struct PlugInCopies {
    PlugInCopies() {
        root = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
               "/velmora-bench-plugins-" + std::to_string(::getpid());
        ::mkdir(root.c_str(), 0700);
        const std::string source = std::string(VELMORA_PLUGINS_DIR) + "/BmpFormat.so";
        for (int i = 0; i < kFiles; ++i)
            std::filesystem::copy_file(source, root + "/Format" + std::to_string(i) + ".so",
                                       std::filesystem::copy_options::overwrite_existing);
    }
    ~PlugInCopies() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::string root;
};

const std::string& PlugInsFolder() {
    static const PlugInCopies copies;
    return copies.root;
}

std::string Win32Path(const std::string& posix) {
    std::string path = "C:" + posix;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

void BM_StartUpPlugInScan(benchmark::State& state) {
    InstallPlatformHooks();
    // No file type of a plug-in kind is registered: every file of the folder is offered.
    static PointerList noTypes;
    SetRegisteredFileTypes(&noTypes);
    // The scan's status texts come from the program's data file.
    static RResourceFile* data = OpenResourceFile(VELMORA_DATA_FILE);
    SetCurrentResourceFile(data);
    const std::string folder = Win32Path(PlugInsFolder());
    for (auto _ : state) {
        int64_t found = 0;
        std::optional<CaughtFailure> failure = CatchFailure([&] {
            PointerList acquire, exporting, filters, formats;
            PointerList* lists[] = {&acquire, &exporting, &filters, &formats};
            ScanPlugInFolderForKinds(lists, kKinds, 4, folder.c_str());
            for (PointerList* list : lists) {
                found += list->Count();
                DisposePlugInRecords(*list);
            }
        });
        if (failure) {
            state.SkipWithError(("the scan failed with " + std::to_string(failure->code)).c_str());
            break;
        }
        if (found != kFiles) state.SkipWithError("the scan missed plug-ins");
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_StartUpPlugInScan)->Unit(benchmark::kMillisecond);

void BM_PlainFolderRead(benchmark::State& state) {
    const std::string folder = PlugInsFolder();
    std::vector<char> buffer(1 << 16);
    for (auto _ : state) {
        int64_t bytes = 0;
        DIR* directory = ::opendir(folder.c_str());
        while (dirent* entry = ::readdir(directory)) {
            if (entry->d_name[0] == '.') continue;
            const int fd = ::open((folder + "/" + entry->d_name).c_str(), O_RDONLY);
            for (ssize_t got; (got = ::read(fd, buffer.data(), buffer.size())) > 0;) bytes += got;
            ::close(fd);
        }
        ::closedir(directory);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_PlainFolderRead)->Unit(benchmark::kMillisecond);

}  // namespace
