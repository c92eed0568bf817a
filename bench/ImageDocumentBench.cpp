// The image document's own work on 4096 x 4096 images, each beside its baseline: the
// invert filter run as an undoable change on a 32-bit image beside a plain loop inverting
// one flat buffer of as many pixels; a BMP file opened as a document until its image is
// valid beside the BMP plug-in's read through the host alone.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/events/RCommand.h"
#include "foundation/files/FileTypes.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/menus/MenuSet.h"
#include "foundation/menus/RCommandMenuBar.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "foundation/utilities/ValueRecords.h"
#include "images/Image.h"
#include "images/ImagePools.h"
#include "images/app/ImageApplication.h"
#include "images/documents/ImageDocument.h"
#include "images/documents/ImageDocumentUnit.h"
#include "images/plugins/FormatRunners.h"
#include "images/plugins/PlugInRecord.h"
#include "platform/PlatformHooks.h"
#include "platform/controls/ControlWindows.h"
#include "platform/files/PlatformFiles.h"
#include "platform/files/Win32FileSpec.h"
#include "platform/shell/RPlatformShell.h"
#include "platform/toolbox/ShellWindows.h"
#include "winsys/api/WinUser.h"

namespace {

constexpr int32_t kSide = 4096;

std::string Win32(const std::string& posix) {
    std::string path = "C:" + posix;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

class ProgramShell final : public RPlatformShell {
public:
    explicit ProgramShell(const std::string& program) : RPlatformShell(nullptr) {
        program_.SetPath(Win32(program).c_str(), false);
    }
    RFileSpec* GetProgramFile() override { return &program_; }
    void SetFrameRect(const ShortRect&, bool) override {}
    void GetFrameRect(ShortRect& rect) override { rect = {10, 10, 400, 300}; }
    RNativeWindowOwner* GetFrontWindow() override { return nullptr; }
    RNativeWindowOwner* GetTopWindow() override { return nullptr; }

private:
    RWinFileSpec program_;
};

// Without a frame there is nothing to show: what the documents queue (their windows) is
// dropped.
class BenchApplication final : public TImageApplication {
public:
    explicit BenchApplication(const std::string& program)
        : TImageApplication(new ProgramShell(program)) {}
    void QueueCommand(RCommandBase* command) override { delete command; }
    bool IsInForeground() override { return true; }
};

// A 24-bit bottom-up BMP file of the side, a gradient in every channel.
void WriteBmp(const std::string& path) {
    const uint32_t rowBytes = kSide * 3;
    const uint32_t imageBytes = rowBytes * kSide;
    std::string header = "BM";
    const auto little = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) header.push_back(static_cast<char>(value >> (8 * i)));
    };
    for (uint32_t value : {54 + imageBytes, 0u, 54u, 40u, uint32_t{kSide}, uint32_t{kSide}})
        little(value, 4);
    little(1, 2);
    little(24, 2);
    for (uint32_t value : {0u, imageBytes, 2835u, 2835u, 0u, 0u}) little(value, 4);
    std::ofstream out(path, std::ios::binary);
    out << header;
    std::vector<char> row(rowBytes);
    for (int32_t y = 0; y < kSide; ++y) {
        for (uint32_t x = 0; x < rowBytes; ++x) row[x] = static_cast<char>(x * 7 + y * 3);
        out.write(row.data(), static_cast<std::streamsize>(row.size()));
    }
}

// The image windows are children of a frame's client window, as in the program.
void MakeFrame() {
    WNDCLASSA frameClass{};
    frameClass.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        return DefFrameProcA(window, GetMDIClientWindow(), message, wParam, lParam);
    };
    frameClass.lpszClassName = "BenchFrame";
    RegisterClassA(&frameClass);
    HWND frame = CreateWindowExA(0, "BenchFrame", "Frame", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600,
                                 nullptr, nullptr, nullptr, nullptr);
    CLIENTCREATESTRUCT create{nullptr, 100};
    HWND client = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 780, 540,
                                  frame, nullptr, nullptr, &create);
    SetShellWindows(frame, client);
}

struct Harness {
    std::string folder;
    std::string bmpPath;
    BenchApplication* application = nullptr;
    PlugInRecord* bmp = nullptr;
    PlugInRecord* invert = nullptr;
};

// The image application started once on a program folder holding the BMP and invert
// plug-ins, with the image documents installed; no co-thread scheduler, so every document
// operation runs inside its launch.
Harness& Setup() {
    static Harness harness = [] {
        Harness made;
        const char* temporary = std::getenv("TMPDIR");
        made.folder = std::string(temporary != nullptr ? temporary : "/tmp") +
                      "/velmora-bench-documents-" + std::to_string(getpid());
        std::filesystem::create_directories(made.folder + "/program/Plug-ins");
        for (const char* library : {"BmpFormat.so", "InvertFilter.so"})
            std::filesystem::copy_file(std::string(VELMORA_PLUGINS_DIR) + "/" + library,
                                       made.folder + "/program/Plug-ins/" + library);
        made.bmpPath = made.folder + "/picture.bmp";
        WriteBmp(made.bmpPath);
        RegisterImagePools();
        InstallPlatformHooks();
        FoundationHooks& hooks = GetFoundationHooks();
        hooks.files.newFileSpec = [] { return static_cast<RFileSpec*>(new RWinFileSpec); };
        hooks.files.openablePath = PlatformOpenablePath;
        hooks.menus.newMenuBar = [](bool main) {
            return static_cast<RMenuBar*>(new RCommandMenuBar(main));
        };
        hooks.alerts.showAlertWithParams = [](int16_t, std::string_view, std::string_view,
                                              std::string_view, bool) { return int16_t{1}; };
        SetCurrentResourceFile(OpenResourceFile(VELMORA_DATA_FILE));
        RegisterControlClasses();
        MakeFrame();
        InitMenus();
        InstallImageDocuments();
        made.application = new BenchApplication(made.folder + "/program/velmora.exe");
        made.application->InitApplication(FourCharCode("TEXT"), FourCharCode("KVRE"));
        made.application->OpenStatusBar();
        RWinFileSpec file;
        file.SetPath(Win32(made.bmpPath).c_str(), false);
        made.bmp = made.application->FindFormatByExtension(file);
        PointerList& filters = made.application->GetFilterPlugIns();
        if (filters.Count() > 0) made.invert = static_cast<PlugInRecord*>(filters.At(1));
        return made;
    }();
    return harness;
}

TImageDocument* NewDocument(Harness& harness) {
    auto* file = new RWinFileSpec;
    file->SetPath(Win32(harness.bmpPath).c_str(), false);
    auto* document = new TImageDocument(file, harness.bmp, false);
    document->SetOpenDirectly(true);
    document->SetFilterDirectly(true);
    return document;
}

// Each run leaves its change undoable, holding the image it replaced; the next run
// commits it first and frees that image, as a user's second filter would.
void BM_InvertFilterWithUndo(benchmark::State& state) {
    Harness& harness = Setup();
    if (harness.bmp == nullptr || harness.invert == nullptr) {
        state.SkipWithError("the plug-ins were not found");
        return;
    }
    std::unique_ptr<TImageDocument> document(NewDocument(harness));
    auto* image = new TImage;
    image->Setup(harness.application->GetTileCache(), kSide, kSide, RGB16{0x1200, 0x3400, 0x5600},
                 32, 1);
    document->SetImage(image);
    document->SetImageValid(true);
    // Every tile of the images exists from here on.
    document->StartFilter(*harness.invert, nullptr, true);
    for (auto _ : state) {
        document->StartFilter(*harness.invert, nullptr, true);
        if (document->GetLastCommand() == nullptr) {
            state.SkipWithError("the filter left no change to undo");
            break;
        }
    }
    document->CommitLastCommand();
}
BENCHMARK(BM_InvertFilterWithUndo)->Unit(benchmark::kMillisecond);

// The baseline: the same pixels in one flat buffer, inverted in place (alpha kept).
void BM_InvertFlatBuffer(benchmark::State& state) {
    std::vector<uint32_t> pixels(size_t{kSide} * kSide, 0x00123456);
    for (auto _ : state) {
        for (uint32_t& pixel : pixels) pixel ^= 0x00FFFFFF;
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_InvertFlatBuffer)->Unit(benchmark::kMillisecond);

void BM_BmpOpenedAsDocument(benchmark::State& state) {
    Harness& harness = Setup();
    if (harness.bmp == nullptr) {
        state.SkipWithError("the BMP plug-in was not found");
        return;
    }
    FileTypeRecord type;
    harness.bmp->FillFileTypeRecord(type, true);
    for (auto _ : state) {
        std::unique_ptr<TImageDocument> document(NewDocument(harness));
        document->ReadDocument(type.GetTypeCode(), 0);
        if (!document->IsImageValid()) {
            state.SkipWithError("the document's image is not valid");
            break;
        }
    }
}
BENCHMARK(BM_BmpOpenedAsDocument)->Unit(benchmark::kMillisecond);

// The baseline: the plug-in's read through the host into a tiled image, no document.
void BM_BmpReadThroughHost(benchmark::State& state) {
    Harness& harness = Setup();
    if (harness.bmp == nullptr) {
        state.SkipWithError("the BMP plug-in was not found");
        return;
    }
    const std::string path = Win32(harness.bmpPath);
    for (auto _ : state) {
        TImage image;
        OpenWithFormatPlugIn(*harness.bmp, image, harness.application->GetTileCache(), path.c_str(),
                             FormatCallOptions{});
        benchmark::DoNotOptimize(image.GetTileRows());
    }
}
BENCHMARK(BM_BmpReadThroughHost)->Unit(benchmark::kMillisecond);

}  // namespace
