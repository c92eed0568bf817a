// The saved dock state over the fuzzer's bytes, read by the dock manager into three
// dockable windows over memory windows: a malformed block fails with a tagged-text code and
// leaves the windows as applied so far; afterwards every window has one of the five sides
// and the state writes out and reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "foundation/streams/RMemoryStream.h"
#include "foundation/text/TaggedText.h"
#include "framework/application/RApplication.h"
#include "framework/docking/DockManager.h"
#include "framework/docking/RDockableWindow.h"
#include "fuzz/FuzzSupport.h"
#include "platform/palette/ScreenPalette.h"
#include "platform/ports/UIFonts.h"
#include "tests/support/framework/MemoryNativeWindow.h"

namespace {

const std::initializer_list<int16_t> kReaderCodes = {
    kFailGeneral,        kFailIO,
    kFailEndOfFile,      kFailStringTooLong,
    kFailStreamNoNumber, kFailStreamPosition,
    kFailStreamPastEnd,
};

class MemoryDockable : public RDockableWindow {
public:
    explicit MemoryDockable(const char* title) {
        SetTitle(RString63(title));
        SetDeterminers(kStoredLength, kStoredLength);
        StoreFrame({0, 0, 30, 120});
    }
    void CreateNativeWindow() override {
        auto* native = new MemoryNativeWindow(120, 30);
        native->SetTitle(spec_.title);
        nativeWindow_ = native;
    }
    void GetPreferredSize(int32_t, ShortPoint* size, bool) override { *size = {120, 30}; }
};

bool Started() {
    InitScreenGraphics();
    CreateUIFonts();
    InitDockingUnit();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static const bool started = Started();
    (void)started;
    if (size == 0 || size > 1 << 16) return 0;
    std::vector<uint8_t> data(bytes, bytes + size);
    TaggedText::ResetSettings(true);
    std::vector<MemoryDockable*> windows;
    for (const char* title : {"Tools:Free", "Status", "Tools"})
        windows.push_back(new MemoryDockable(title));
    Guarded({}, [&] {
        for (MemoryDockable* window : windows) window->Show(true, false);
    });
    Guarded(kReaderCodes, [&] {
        RMemoryStream stream(data.data(), static_cast<int32_t>(size), RStream::kReadable);
        GetDockManager()->ReadFrom(stream);
    });
    for (MemoryDockable* window : windows)
        if (window->GetDockSide() < kDockFloating || window->GetDockSide() > kDockBottom)
            std::abort();
    Guarded({}, [&] {
        RMemoryStream out;
        GetDockManager()->WriteTo(out);
        out.SetPosition(0, RStream::kFromStart);
        TaggedText::GetToken(out);
        GetDockManager()->ReadFrom(out);
    });
    for (MemoryDockable* window : windows) delete window;
    return 0;
}
