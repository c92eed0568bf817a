// Drives the tagged text reader over arbitrary bytes: every failure must carry one of the
// reader's codes, and nothing may read outside the data, crash or hang.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzSupport.h"
#include "foundation/failure/Failure.h"
#include "foundation/streams/RFileStream.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/text/RStreamable.h"

namespace {

// A small object with a nested list, as the program's objects are.
class FuzzObject : public RStreamable {
public:
    void ReadTag(uint32_t tag, RStream& stream) override {
        switch (tag) {
            case FourCharCode("name"):
                TaggedText::GetString(stream);
                break;
            case FourCharCode("size"):
                TaggedText::GetLong(stream);
                break;
            case FourCharCode("list"): {
                int32_t values[3];
                TaggedText::GetLongList(stream, 3, values);
                break;
            }
            case FourCharCode("kids"):
                ReadList(kAnyItemTag, stream, nullptr);
                break;
            case FourCharCode("bits"): {
                uint8_t bytes[100];
                TaggedText::GetHexBytes(stream, 100, bytes);
                break;
            }
            default:
                RStreamable::ReadTag(tag, stream);
        }
    }
    // Children nest as deep as the data says; past a few levels they are skipped.
    void ReadListItem(uint32_t, RStream& stream, PointerList*) override {
        if (depth_ >= kDeepest) return TaggedText::SkipValue(stream);
        FuzzObject child;
        child.depth_ = depth_ + 1;
        child.ReadFrom(stream);
    }

private:
    static constexpr int32_t kDeepest = 16;
    int32_t depth_ = 0;
};

bool IsReaderCode(int16_t code) {
    switch (code) {
        case kFailGeneral:
        case kFailIO:
        case kFailEndOfFile:
        case kFailStringTooLong:
        case kFailStreamNoNumber:
            return true;
        default:
            return false;
    }
}

// Runs one reader on the data: its own stream, its own frame.
template <typename Reader>
void Run(std::vector<uint8_t>& data, Reader reader) {
    RMemoryStream stream(data.data(), static_cast<int32_t>(data.size()), RStream::kReadable);
    CatchFrame frame;
    try {
        reader(stream);
    } catch (const FailureException& failure) {
        if (!IsReaderCode(failure.code)) std::abort();
    }
}

void ReadBinaryBlock(RStream& stream) {
    int32_t length = 0;
    TaggedText::GetBinaryHeader(stream, length);
    uint8_t bytes[64];
    TaggedText::GetBlockBytes(stream, bytes, length < 0 ? 0 : length % 64, length % 2 == 0);
    TaggedText::SkipToBlockEnd(stream);
}

void ReadPacked(RStream& stream, bool raw) {
    constexpr int32_t kCount = 300, kStep = 2;
    // Guard bytes behind the last stored byte catch a store past the count.
    uint8_t buffer[(kCount - 1) * kStep + 1 + 16];
    for (uint8_t& byte : buffer) byte = 0x5A;
    TaggedText::GetPackedBytes(buffer, stream, kCount, kStep, raw);
    for (int32_t i = (kCount - 1) * kStep + 1; i < static_cast<int32_t>(sizeof buffer); ++i)
        if (buffer[i] != 0x5A) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size > 1 << 20) return 0;
    // The memory stream takes a buffer it may write; reading never changes it.
    std::vector<uint8_t> data(bytes, bytes + size);
    TaggedText::ResetSettings(true);
    Run(data, [](RStream& s) {
        char token[TaggedText::kTokenBufferSize];
        for (int i = 0; i < 64 && TaggedText::ReadToken(s, token, i % 2 == 0) == 0; ++i) {
        }
    });
    Run(data, [](RStream& s) {
        for (int i = 0; i < 64; ++i) TaggedText::SkipValue(s);
    });
    Run(data, [](RStream& s) {
        FuzzObject object;
        object.ReadFrom(s);
    });
    Run(data, [](RStream& s) {
        RMemoryStream text;
        int32_t length = 0;
        TaggedText::GetBlockAsText(s, text, length);
        if (length != text.GetOffset()) std::abort();
    });
    Run(data, [](RStream& s) {
        uint8_t hex[200];
        TaggedText::GetHexBytes(s, 200, hex);
    });
    Run(data, ReadBinaryBlock);
    Run(data, [&](RStream& s) { ReadPacked(s, data.size() % 2 == 0); });
    Run(data, [](RStream& s) {
        int16_t values[4];
        TaggedText::GetShortList(s, 4, values);
        TaggedText::GetName(s);
    });
    // A file stream whose small buffer ends its read window every few bytes.
    RFileStream file(InputAsFile(bytes, size), RStream::kReadable, 7, nullptr);
    CatchFrame frame;
    try {
        FuzzObject object;
        object.ReadFrom(file);
        for (int i = 0; i < 64; ++i) TaggedText::SkipValue(file);
    } catch (const FailureException& failure) {
        if (!IsReaderCode(failure.code)) std::abort();
    }
    return 0;
}
