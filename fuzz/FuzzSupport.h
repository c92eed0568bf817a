#pragma once
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/text/TaggedText.h"

// Runs the action under a catch frame of its own. A failure with one of the expected codes
// is the reader's answer to malformed input; any other code stops the fuzzer.
template <typename Action>
void Guarded(std::initializer_list<int16_t> expected, Action action) {
    CatchFrame frame;
    try {
        action();
    } catch (const FailureException& failure) {
        for (int16_t code : expected)
            if (failure.code == code) return;
        std::fprintf(stderr, "unexpected failure %d\n", failure.code);
        std::abort();
    }
}

// The path of a file in memory that holds exactly the fuzzer's input, for readers that
// open files by name. The same file is rewritten for every input.
inline const char* InputAsFile(const uint8_t* data, size_t size) {
    static const int descriptor = memfd_create("fuzz_input", 0);
    static char path[64];
    if (descriptor < 0) std::abort();
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", descriptor);
    if (ftruncate(descriptor, 0) != 0 ||
        pwrite(descriptor, data, size, 0) != static_cast<ssize_t>(size))
        std::abort();
    return path;
}

// What the writer writes into a memory stream, as text: readers that write back check
// that what they read gives the same text again.
template <typename Writer>
std::string WrittenText(Writer write) {
    RMemoryStream stream;
    write(stream);
    const int32_t length = stream.GetPosition();
    uint8_t* bytes = stream.DetachBuffer();
    std::string text(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
    FreeMemory(bytes);
    return text;
}

// The fuzzer's bytes as a tagged text to read, under the default text settings. The
// stream reads exactly the bytes; the NUL kept after them is for readers that look one
// byte ahead. NewStream gives another stream over the same bytes from their start.
class FuzzText {
public:
    FuzzText(const uint8_t* data, size_t size)
        : bytes_(WithNul(data, size)),
          stream_(bytes_.data(), Length(), RStream::kReadable) {
        TaggedText::ResetSettings(true);
    }

    RMemoryStream& Stream() { return stream_; }
    RMemoryStream NewStream() { return RMemoryStream(bytes_.data(), Length(), RStream::kReadable); }

private:
    static std::vector<uint8_t> WithNul(const uint8_t* data, size_t size) {
        std::vector<uint8_t> bytes(data, data + size);
        bytes.push_back(0);
        return bytes;
    }
    int32_t Length() const { return static_cast<int32_t>(bytes_.size() - 1); }

    std::vector<uint8_t> bytes_;
    RMemoryStream stream_;
};
