// The batch queue over 200 small BMP files, run inline as one process runs it without a
// scheduler: easy enhancing beside the same opening, enhancing and saving through the
// document's operations in a plain loop; and the invert filter saved as PNG beside
// ImageMagick's mogrify doing the same to copies of the files.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/events/RCommand.h"
#include "foundation/files/RFileSpec.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "framework/documents/RFileHandler.h"
#include "images/ImageMemoryManager.h"
#include "images/ImagePools.h"
#include "images/TileCache.h"
#include "images/app/ImageApplication.h"
#include "images/batch/AAQueueBehavior.h"
#include "images/batch/AAQueueItem.h"
#include "images/batch/TevSettingsDialog.h"
#include "images/documents/ImageDocument.h"
#include "images/app/ImageLayerMakers.h"
#include "images/enhance/EasyEnhance.h"
#include "images/plugins/PlugInRecord.h"
#include "platform/PlatformHooks.h"
#include "platform/files/Win32FileSpec.h"
#include "platform/shell/RPlatformShell.h"

namespace {

constexpr int kFiles = 200;
constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 48;

namespace fs = std::filesystem;

std::string Win32Path(const std::string& posix) {
    std::string path = "C:" + posix;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

std::vector<uint8_t> BitmapBytes(int seed) {
    const uint32_t rowBytes = (kWidth * 3 + 3) & ~3u;
    const uint32_t pixels = rowBytes * kHeight;
    std::vector<uint8_t> bytes;
    auto put = [&](uint32_t value, int count) {
        for (int i = 0; i < count; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    put('B' | 'M' << 8, 2);
    put(54 + pixels, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(kWidth, 4);
    put(kHeight, 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(pixels, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 8);
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) put(static_cast<uint32_t>(x * 7 ^ y * 13 ^ seed), 3);
        for (uint32_t pad = kWidth * 3; pad < rowBytes; ++pad) bytes.push_back(0);
    }
    return bytes;
}

// A fresh folder of the 200 files (a.bmp ... named by number) for each benchmark.
struct Sources {
    explicit Sources(const std::string& name) {
        const char* temp = std::getenv("TMPDIR");
        folder = std::string(temp != nullptr ? temp : "/tmp") + "/velmora-batch-" + name;
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (int i = 0; i < kFiles; ++i) {
            const std::vector<uint8_t> bytes = BitmapBytes(i);
            FILE* out = std::fopen(Path(i).c_str(), "wb");
            std::fwrite(bytes.data(), 1, bytes.size(), out);
            std::fclose(out);
        }
    }
    ~Sources() { fs::remove_all(folder); }
    std::string Path(int i) const { return folder + "/s" + std::to_string(i) + ".bmp"; }
    // The outputs beside the sources, gone before the next run.
    void RemoveOutputs() const {
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().rfind("q_", 0) == 0) fs::remove(entry.path());
    }
    size_t CountOutputs() const {
        size_t count = 0;
        for (const auto& entry : fs::directory_iterator(folder))
            count += entry.path().filename().string().rfind("q_", 0) == 0;
        return count;
    }

    std::string folder;
};

// A shell whose program lies beside the data file, where the built plug-ins' folder is.
class ProgramShell final : public RPlatformShell {
public:
    ProgramShell() : RPlatformShell(nullptr) {
        program_.SetPath(Win32Path(VELMORA_DATA_FILE).c_str(), false);
        program_.GetFolderSpec(folder_);
    }
    RFileSpec* GetProgramFile() override { return &program_; }
    RFileSpec* GetProgramFolder() override { return &folder_; }
    void SetFrameRect(const ShortRect&, bool) override {}
    void GetFrameRect(ShortRect& rect) override { rect = {}; }
    RNativeWindowOwner* GetFrontWindow() override { return nullptr; }
    RNativeWindowOwner* GetTopWindow() override { return nullptr; }

private:
    RWinFileSpec program_;
    RWinFileSpec folder_;
};

// The image application with the built plug-ins scanned and the image documents
// installed; commands run at once, as the program thread would run them between jobs.
class BenchApplication final : public TImageApplication {
public:
    BenchApplication() : TImageApplication(new ProgramShell) {
        RegisterImagePools();
        memoryManager_ = new ImageMemoryManager("Velmora");
        const char* temp = std::getenv("TMPDIR");
        tileCache_ = new TileCache(memoryManager_,
                                   Win32Path(std::string(temp != nullptr ? temp : "/tmp") + "/"),
                                   16, 0x7FFF, 0x4000);
        ScanPlugIns(RString255(""));
        preferences_.prefix.AssignNulTerminated("q_");
    }
    void QueueCommand(RCommandBase* command) override { command->Process(); }
};

class WindowlessDocument final : public TImageDocument {
public:
    using TImageDocument::TImageDocument;
    void MakeWindows(bool) override {}
};

class Setting {
public:
    Setting() {
        InstallPlatformHooks();
        GetFoundationHooks().files.newFileSpec = [] {
            return static_cast<RFileSpec*>(new RWinFileSpec);
        };
        dataFile_ = OpenResourceFile(VELMORA_DATA_FILE);
        SetCurrentResourceFile(dataFile_);
        // Windows are the views' business, not the jobs': documents without them.
        GetImageLayerMakers().newImageDocument = [](RFileSpec* file, PlugInRecord* format,
                                                    bool batch) -> RDocument* {
            return new WindowlessDocument(file, format, batch);
        };
        application_ = std::make_unique<BenchApplication>();
    }
    ~Setting() {
        application_.reset();
        CloseResourceFile(dataFile_);
    }
    Setting(const Setting&) = delete;
    Setting& operator=(const Setting&) = delete;

    BenchApplication& Application() { return *application_; }
    bool Ready() const { return dataFile_ != nullptr; }

private:
    RResourceFile* dataFile_ = nullptr;
    std::unique_ptr<BenchApplication> application_;
};

RFileSpec* Spec(const std::string& path) {
    auto* file = new RWinFileSpec;
    file->SetPath(Win32Path(path).c_str(), false);
    return file;
}

PlugInRecord* Named(PointerList& list, const char* name) {
    for (int32_t i = 1; i <= list.Count(); ++i) {
        auto* record = static_cast<PlugInRecord*>(list.At(i));
        if (std::string(record->GetName().GetBuffer()) == name) return record;
    }
    return nullptr;
}

// Runs one queue over the files; the status of the first job that failed, else empty.
std::string RunQueue(const Sources& sources, int32_t mode, PlugInRecord* filter, int16_t formatItem) {
    TAAQueueBehavior behavior;
    behavior.RefreshWritingFormats();
    for (int i = 0; i < kFiles; ++i) {
        auto* job = static_cast<TAAQueueItem*>(behavior.MakeItem(Spec(sources.Path(i)), true));
        job->SetMode(mode);
        job->GetFilterSettings().plugIn = filter;
        ReadFormatItem(formatItem, behavior.GetWritingFormats(), job->GetSaveSettings());
        behavior.GetQueue().AddItem(job);
    }
    behavior.GetQueue().Launch();
    for (int16_t i = 1; i <= behavior.GetQueue().CountItems(); ++i) {
        const std::string status = behavior.GetQueue().ItemAt(i)->GetStatusText().GetBuffer();
        if (status.rfind("Done", 0) != 0) return status;
    }
    return {};
}

void BM_BatchQueueEasyEnhance(benchmark::State& state) {
    Setting setting;
    if (!setting.Ready()) return state.SkipWithError("the data file did not open");
    Sources sources("easy");
    for (auto _ : state) {
        const std::string failed = RunQueue(sources, TAAQueueItem::kEasyEnhance, nullptr, 1);
        if (!failed.empty()) return state.SkipWithError(failed.c_str());
        state.PauseTiming();
        if (sources.CountOutputs() != kFiles) return state.SkipWithError("outputs missing");
        sources.RemoveOutputs();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_BatchQueueEasyEnhance)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same work without the queue: each file opened as a batch document, easy enhanced
// and saved through the document's operations, the document deleted.
void BM_DocumentLoopEasyEnhanceBaseline(benchmark::State& state) {
    Setting setting;
    if (!setting.Ready()) return state.SkipWithError("the data file did not open");
    Sources sources("loop");
    BenchApplication& application = setting.Application();
    PlugInRecord* bmp = application.FindFormatByExtension(*std::unique_ptr<RFileSpec>(Spec("x.bmp")));
    for (auto _ : state) {
        for (int i = 0; i < kFiles; ++i) {
            auto* document = new WindowlessDocument(Spec(sources.Path(i)), bmp, true);
            document->SetOpenDirectly(true);
            document->ReadWholeDocument(document->GetFileHandler()->GetFileSpec(), 0);
            EnhanceSettings settings;
            EasyEnhanceSettings(document->GetImageWidth(), document->GetImageHeight(),
                                document->GetImageDepth(), document->GetImageResolution(),
                                settings);
            document->ApplyImageSettings(settings);
            RString255 title;
            document->GetTitle(title);
            std::unique_ptr<RFileSpec> output(Spec(sources.folder + "/" + title.GetBuffer()));
            output->SetOpenMode(RFileSpec::kOpenReadWrite);
            document->WriteImage(output.get());
            output->CloseStream();
            document->SetChangeCount(0);
            document->Close();
        }
        state.PauseTiming();
        if (sources.CountOutputs() != kFiles) return state.SkipWithError("outputs missing");
        sources.RemoveOutputs();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_DocumentLoopEasyEnhanceBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BatchQueueInvertToPng(benchmark::State& state) {
    Setting setting;
    if (!setting.Ready()) return state.SkipWithError("the data file did not open");
    Sources sources("invert");
    BenchApplication& application = setting.Application();
    PlugInRecord* invert = Named(application.GetFilterPlugIns(), "Invert");
    TAAQueueBehavior formats;
    formats.RefreshWritingFormats();
    PlugInRecord* png = application.FindFormatByExtension(*std::unique_ptr<RFileSpec>(Spec("x.png")));
    const int16_t pngItem = static_cast<int16_t>(formats.GetWritingFormats().IndexOf(png) + 2);
    if (invert == nullptr || png == nullptr) return state.SkipWithError("plug-ins missing");
    for (auto _ : state) {
        const std::string failed = RunQueue(sources, TAAQueueItem::kFilter, invert, pngItem);
        if (!failed.empty()) return state.SkipWithError(failed.c_str());
        state.PauseTiming();
        if (sources.CountOutputs() != kFiles) return state.SkipWithError("outputs missing");
        sources.RemoveOutputs();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_BatchQueueInvertToPng)->Unit(benchmark::kMillisecond)->UseRealTime();

// ImageMagick on copies of the same files, each run on fresh copies (copying untimed).
void BM_MogrifyNegateToPngBaseline(benchmark::State& state) {
    if (std::system("command -v mogrify > /dev/null 2>&1") != 0)
        return state.SkipWithError("mogrify is not installed");
    Sources sources("mogrify");
    const std::string copies = sources.folder + "/copies";
    const std::string command = "cd '" + copies + "' && mogrify -negate -format png *.bmp";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(copies);
        fs::create_directories(copies);
        for (int i = 0; i < kFiles; ++i)
            fs::copy_file(sources.Path(i), copies + "/s" + std::to_string(i) + ".bmp");
        state.ResumeTiming();
        if (std::system(command.c_str()) != 0) return state.SkipWithError("mogrify failed");
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_MogrifyNegateToPngBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
