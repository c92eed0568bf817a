// A file document's page-setup block and the content after it, read from the fuzzer's
// bytes through a memory stream and through the document's own file. A malformed block
// gives its coded failure and leaves the page defaults; a block that reads writes back and
// reads again to the same values and the same content.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"
#include "foundation/streams/RMemoryStream.h"
#include "framework/documents/RFileDocument.h"
#include "fuzz/FuzzSupport.h"
#include "platform/files/Win32FileSpec.h"

namespace {

constexpr uint32_t kTextType = 0x54585400;
constexpr size_t kContentLimit = 1 << 16;

// Keeps the content after the block, up to a limit.
class ContentDocument final : public RFileDocument {
public:
    explicit ContentDocument(const char* path) : RFileDocument(MakeSpec(path), kTextType) {}

    void ReadExtraPageSetup(RStream& stream, int32_t) override {
        content.clear();
        char buffer[256];
        while (content.size() < kContentLimit) {
            stream.Read(buffer, sizeof buffer);
            if (stream.GetLastCount() <= 0) break;
            content.append(buffer, static_cast<size_t>(stream.GetLastCount()));
        }
    }
    void WriteExtraPageSetup(RStream& stream, bool) override {
        stream.Write(content.data(), static_cast<int32_t>(content.size()));
    }

    std::string content;

private:
    static RFileSpec* MakeSpec(const char* path) {
        auto* file = new RWinFileSpec;
        if (path != nullptr) file->SetPath(path, false);
        return file;
    }
};

const std::initializer_list<int16_t> kReaderFailures = {kFailGeneral, kFailStreamNoNumber,
                                                        kFailStreamPastEnd, kFailIO};

bool SamePageSetup(const RFileDocument& a, const RFileDocument& b) {
    return a.IsLandscape() == b.IsLandscape() &&
           std::memcmp(a.GetPaperSize(), b.GetPaperSize(), 2 * sizeof(int32_t)) == 0 &&
           std::memcmp(a.GetPrintableArea(), b.GetPrintableArea(), 4 * sizeof(int32_t)) == 0;
}

void ReadFromMemory(const uint8_t* data, size_t size) {
    std::vector<char> bytes(data, data + size);
    bytes.push_back('\0');  // a size of 0 measures the text
    RMemoryStream stream(bytes.data(), static_cast<int32_t>(size), RStream::kReadable);
    ContentDocument document(nullptr);
    ContentDocument defaults(nullptr);
    bool read = false;
    Guarded(kReaderFailures, [&] {
        document.ReadPageSetup(stream, kTextType, 0);
        read = true;
    });
    if (!read) {
        if (!SamePageSetup(document, defaults) || document.WasPageSetupRead()) std::abort();
        return;
    }
    // What was read writes back and reads again the same.
    RMemoryStream written;
    document.WritePageSetup(written, kTextType, false);
    const int32_t length = written.GetPosition();
    uint8_t* buffer = written.DetachBuffer();
    ContentDocument again(nullptr);
    {
        RMemoryStream back(buffer, length, RStream::kReadable);
        again.ReadPageSetup(back, kTextType, 0);
    }
    FreeMemory(buffer);
    if (!SamePageSetup(document, again) || again.content != document.content) std::abort();
}

void ReadFromFile(const uint8_t* data, size_t size) {
    std::string path = std::string("C:") + InputAsFile(data, size);
    for (char& c : path)
        if (c == '/') c = '\\';
    ContentDocument document(path.c_str());
    Guarded(kReaderFailures, [&] { document.ReadDocument(kTextType, 0); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CatchFrame outermost;
    ReadFromMemory(data, size);
    ReadFromFile(data, size);
    return 0;
}
