// The Open dialog on a folder of 10,000 files, from the call until its list is filled (then
// cancelled), beside a plain readdir and stat of every entry of the same folder.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "winsys/api/Windows.h"
#include "winsys/control/FileDialogScript.h"

namespace {

constexpr int kFiles = 10000;

// A private folder of empty files with mixed-case names, removed when the run ends.
struct ManyFiles {
    ManyFiles() {
        root = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
               "/velmora-bench-listing-" + std::to_string(::getpid());
        ::mkdir(root.c_str(), 0700);
        for (int i = 0; i < kFiles; ++i)
            std::ofstream(root + "/" + (i % 2 ? "Image" : "image") +
                          std::to_string(i * 7919 % kFiles) + ".png");
    }
    ~ManyFiles() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::string root;
};

const std::string& Folder() {
    static const ManyFiles files;
    return files.root;
}

void BM_OpenDialogListsFolder(benchmark::State& state) {
    std::string folder = "C:" + Folder();
    for (char& c : folder)
        if (c == '/') c = '\\';
    char path[MAX_PATH] = "";
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.lpstrFilter = "Images\0*.png;*.bmp\0";
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path;
    dialog.nMaxFile = sizeof path;
    dialog.lpstrInitialDir = folder.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST;
    LRESULT rows = 0;
    for (auto _ : state) {
        // With the name field empty, OK leaves the dialog open; no answer left cancels it.
        FileDialogAnswer answer;
        answer.during = [&](HWND frame) {
            rows = SendDlgItemMessageA(frame, lst1, LB_GETCOUNT, 0, 0);
        };
        QueueFileDialogAnswer(answer);
        GetOpenFileNameA(&dialog);
    }
    if (rows != kFiles) state.SkipWithError("the list is not filled");
}
BENCHMARK(BM_OpenDialogListsFolder)->Unit(benchmark::kMillisecond);

void BM_ReaddirAndStat(benchmark::State& state) {
    const std::string& folder = Folder();
    size_t files = 0;
    for (auto _ : state) {
        files = 0;
        DIR* directory = ::opendir(folder.c_str());
        while (const dirent* entry = ::readdir(directory)) {
            struct stat info {};
            if (::fstatat(::dirfd(directory), entry->d_name, &info, 0) == 0 &&
                S_ISREG(info.st_mode))
                ++files;
        }
        ::closedir(directory);
        benchmark::DoNotOptimize(files);
    }
    if (files != kFiles) state.SkipWithError("files missing");
}
BENCHMARK(BM_ReaddirAndStat)->Unit(benchmark::kMillisecond);

}  // namespace
