// The fuzzer's bytes saved as a .bmp or .png file (by the first byte) and opened as an image
// document through the whole background read: the reader's thread, the window shown from
// the program thread, and the document closed again. Every input ends in a reported failure
// or a valid image of the size the file gives, never a crash or a leak.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/events/RCommand.h"
#include "foundation/files/FileTypes.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/menus/MenuSet.h"
#include "foundation/menus/RCommandMenuBar.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "foundation/threads/CoThreads.h"
#include "foundation/utilities/ValueRecords.h"
#include "images/ImagePools.h"
#include "images/app/ImageApplication.h"
#include "images/documents/ImageDocument.h"
#include "images/documents/ImageDocumentUnit.h"
#include "images/plugins/PlugInRecord.h"
#include "platform/PlatformHooks.h"
#include "platform/files/PlatformFiles.h"
#include "platform/files/Win32FileSpec.h"
#include "platform/shell/RPlatformShell.h"

namespace {

constexpr int32_t kCloseCommand = 31;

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

// Keeps what is queued for the harness to run: the window-showing commands of the reader
// and the closes of failed opens.
class FuzzApplication final : public TImageApplication {
public:
    explicit FuzzApplication(const std::string& program)
        : TImageApplication(new ProgramShell(program)) {}
    void QueueCommand(RCommandBase* command) override { queued.push_back(command); }
    bool IsInForeground() override { return true; }
    std::vector<RCommandBase*> queued;
};

struct Harness {
    std::string folder;
    FuzzApplication* application = nullptr;
    PlugInRecord* bmp = nullptr;
    PlugInRecord* png = nullptr;
};

PlugInRecord* FormatFor(TImageApplication& application, const std::string& folder,
                        const char* name) {
    RWinFileSpec file;
    file.SetPath(Win32(folder + "/" + name).c_str(), false);
    return application.FindFormatByExtension(file);
}

Harness& Setup() {
    static Harness harness = [] {
        Harness made;
        char pattern[] = "/tmp/fuzz-image-documentXXXXXX";
        if (mkdtemp(pattern) == nullptr) std::abort();
        made.folder = pattern;
        std::filesystem::create_directories(made.folder + "/program/Plug-ins");
        for (const char* library : {"BmpFormat.so", "PngFormat.so"}) {
            const std::string copy = made.folder + "/program/Plug-ins/" + library;
            std::filesystem::copy_file(std::string(VELMORA_PLUGINS_DIR) + "/" + library, copy);
            // The plug-ins' coverage counters must outlive each unloading by the host.
            if (dlopen(copy.c_str(), RTLD_NOW | RTLD_NODELETE) == nullptr) std::abort();
        }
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
        RResourceFile* data = OpenResourceFile(VELMORA_DATA_FILE);
        if (data == nullptr) std::abort();
        SetCurrentResourceFile(data);
        InitMenus();
        InstallImageDocuments();
        made.application = new FuzzApplication(made.folder + "/program/velmora.exe");
        made.application->InitApplication(FourCharCode("TEXT"), FourCharCode("KVRE"));
        made.application->OpenStatusBar();
        made.bmp = FormatFor(*made.application, made.folder, "x.bmp");
        made.png = FormatFor(*made.application, made.folder, "x.png");
        if (made.bmp == nullptr || made.png == nullptr) std::abort();
        InitCoThreads();
        return made;
    }();
    return harness;
}

// Performs the queued commands (their handler frees them), keeping a close for later
// unless told to run it too; other items are dropped. Answers whether a close was seen.
bool RunQueued(FuzzApplication& application, bool closes) {
    std::vector<RCommandBase*> kept;
    bool closing = false;
    while (!application.queued.empty()) {
        RCommandBase* item = application.queued.front();
        application.queued.erase(application.queued.begin());
        if (dynamic_cast<RCommand*>(item) == nullptr) {
            delete item;
            continue;
        }
        const bool close = item->GetNumber() == kCloseCommand;
        closing = closing || close;
        if (close && !closes)
            kept.push_back(item);
        else
            CatchFailure([&] { item->Process(); });
    }
    application.queued.insert(application.queued.begin(), kept.begin(), kept.end());
    return closing;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CatchFrame outermost;
    Harness& harness = Setup();
    if (size == 0) return 0;
    const bool png = (data[0] & 1) != 0;
    const std::string path = harness.folder + (png ? "/input.png" : "/input.bmp");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    PlugInRecord* format = png ? harness.png : harness.bmp;
    auto* file = new RWinFileSpec;
    file->SetPath(Win32(path).c_str(), false);
    auto* document = new TImageDocument(file, format, false);
    FileTypeRecord type;
    format->FillFileTypeRecord(type, true);
    CatchFailure([&] { document->ReadDocument(type.GetTypeCode(), 0); });
    for (int turn = 0; turn < 100000 && document->IsBusy(); ++turn) {
        YieldCurrentCoThread(0);
        RunQueued(*harness.application, false);
    }
    if (document->IsBusy()) std::abort();
    // A valid image is as large as the document says.
    if (document->IsImageValid() &&
        (document->GetImage() == nullptr || document->GetImageWidth() <= 0 ||
         document->GetImageHeight() <= 0))
        std::abort();
    // A failed open queued the document's close; the others close here.
    if (!RunQueued(*harness.application, true)) delete document;
    return 0;
}
