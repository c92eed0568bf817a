// The framework's preferences text, read from the fuzzer's bytes through a memory stream
// and through a file stream. A malformed text fails with -1 (or, reading on past the end of
// a file, with the file stream's 17003); a text that reads writes back and reads again to
// the same frame, files and switch, and that writes the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/events/RCommand.h"
#include "foundation/failure/Failure.h"
#include "foundation/files/RFileSpec.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/memory/Memory.h"
#include "foundation/streams/RFileStream.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/strings/FixedStrings.h"
#include "framework/application/RApplication.h"
#include "fuzz/FuzzSupport.h"
#include "platform/files/Win32FileSpec.h"

namespace {

// An application with a frame window of its own and nothing else.
class FrameOnlyApplication final : public RApplication {
public:
    REventHandler* GetTarget() override { return this; }
    void SetTarget(REventHandler*) override {}
    void ClearFocus() override {}
    void RequestCursorUpdate() override {}
    void AddWindow(RWindow*) override {}
    void RemoveWindow(RWindow*) override {}
    void InvalidateWindowMenu() override {}
    void InvalidateMenus() override {}
    // The command is owned from here on, so it is destroyed at once without being run.
    void QueueCommand(RCommandBase* command) override { delete command; }
    void RemoveQueuedItemsFor(REventHandler*) override {}
    bool IsInForeground() override { return true; }
    RWindow* GetStatusBar() override { return nullptr; }
    void AddDocument(RDocument*) override {}
    void RemoveDocument(RDocument*) override {}
    RDocument* FindDocumentForFile(RFileSpec*) override { return nullptr; }
    RFileSpec* MakeFileSpec(int32_t) override { return new RWinFileSpec; }
    bool ChooseFileToSave(int32_t, RFileSpec*, PointerList*, uint32_t*, RFileDocument*) override {
        return false;
    }
    void GetApplicationName(RString& name) override { name.AssignNulTerminated("Velmora"); }
    bool IsQuitting() override { return false; }
    uint32_t GetMainFileType() override { return 0x54455854; }
    int32_t GetDocumentKindForFile(int32_t kind, RFileSpec*) override { return kind; }

    // The frame rectangle and show state live in plain members in place of a window, which lets
    // ReadAndCheck compare what two reads left.
    void GetFrameRect(ShortRect* rect) override { *rect = frame; }
    void SetFrameRect(const ShortRect& rect, bool) override { frame = rect; }
    int16_t GetFrameShowState() override { return state; }
    void SetFrameShowState(int16_t newState) override { state = newState; }

    // Both applications start from the same zero rectangle and state, so a setting the text leaves
    // out still compares equal.
    ShortRect frame{};
    int16_t state = 1;
};

std::string Written(FrameOnlyApplication& application) {
    return WrittenText([&](RMemoryStream& stream) { application.WritePreferences(stream); });
}

// Order counts: the same files in another order are different lists. Comparing the counts first
// keeps every index valid for both.
bool SameFiles(RRecentFiles& a, RRecentFiles& b) {
    if (a.Count() != b.Count()) return false;
    for (int32_t i = 1; i <= a.Count(); ++i)
        if (a.GetType(i) != b.GetType(i) || !a.GetFile(i)->IsSameFile(*b.GetFile(i))) return false;
    return true;
}

// Reads the stream into one application, writes that out, reads the result into a second and
// compares the two. A text that fails to read gets only the check on the list's length.
void ReadAndCheck(RStream& stream) {
    FrameOnlyApplication application;
    bool read = false;
    Guarded({kFailGeneral, kFailStreamPastEnd}, [&] {
        application.ReadPreferences(stream);
        read = true;
    });
    // Checked before the early return, because a read that fails midway may already have added
    // files.
    if (application.GetRecentFiles().Count() > RRecentFiles::kMaximum) std::abort();
    if (!read) return;
    std::string text = Written(application);
    RMemoryStream back(text.data(), static_cast<int32_t>(text.size()), RStream::kReadable);
    FrameOnlyApplication again;
    // Left outside Guarded on purpose: this text was written by the application itself, so no
    // failure code is acceptable here.
    again.ReadPreferences(back);
    // The show state is not compared directly; a difference in it shows only if it changes the
    // written text. That last comparison also catches any other written setting that did not
    // survive the second read.
    if (std::memcmp(&again.frame, &application.frame, sizeof(ShortRect)) != 0 ||
        !SameFiles(again.GetRecentFiles(), application.GetRecentFiles()) ||
        again.AreTooltipsShown() != application.AreTooltipsShown() || Written(again) != text)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A static initializer runs once per process, so the hook is set on the first input, ahead of
    // any read, and stays for later ones.
    static const bool hooked = [] {
        GetFoundationHooks().files.newFileSpec = [] {
            return static_cast<RFileSpec*>(new RWinFileSpec);
        };
        return true;
    }();
    (void)hooked;
    // Stands outside both reads so that it also covers the calls made without Guarded, such as the
    // second ReadPreferences and the opening of the file stream.
    CatchFrame outermost;
    {
        std::vector<char> bytes(data, data + size);
        bytes.push_back('\0');  // a size of 0 measures the text
        // The length leaves out the added NUL. For an empty input it is 0, and measuring then
        // stops at that NUL instead of running off the buffer.
        RMemoryStream stream(bytes.data(), static_cast<int32_t>(size), RStream::kReadable);
        ReadAndCheck(stream);
    }
    // The same bytes again, now through a file, where reading on past the end can raise 17003.
    RFileStream file(InputAsFile(data, size), RStream::kReadable | RStream::kDoNotCreate, 0x4000,
                     nullptr);
    ReadAndCheck(file);
    return 0;
}
