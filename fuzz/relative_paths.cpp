// Stored relative paths: making one from a path and a base, resolving one against a base,
// and reading stored names from a file stream, which resolves them against the stream's
// own file. The input is the separator choice (its first byte), then the path, a NUL and
// the base; the whole input is also the stream's file.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "foundation/failure/Failure.h"
#include "foundation/streams/RFileStream.h"
#include "foundation/streams/RelativePath.h"
#include "foundation/strings/CText.h"
#include "fuzz/FuzzSupport.h"

namespace {

// A result buffer of exactly the documented size, so that a write past it is caught.
using PathBuffer = std::unique_ptr<char[]>;
PathBuffer NewPathBuffer() {
    return std::make_unique<char[]>(kPathLimit + 1);
}

bool SamePathIgnoringCase(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
        if (!SameLetterIgnoringCase(*a, *b)) return false;
    return *a == *b;
}

// A path whose only separators are its own kind (and a drive's colon) keeps its meaning
// through the relative form, which writes every separator as ':'.
bool KeepsItsSeparators(const std::string& path, char separator) {
    for (size_t i = 0; i < path.size(); ++i) {
        const char c = path[i];
        if ((c == ':' && (i != 1 || path[0] == separator)) ||
            ((c == '/' || c == '\\') && c != separator))
            return false;
    }
    return true;
}

// The relative form may leave out empty components: the path names the same file without.
std::string WithoutEmptyComponents(const char* path, char separator) {
    std::string kept;
    for (; *path != '\0'; ++path)
        if (*path != separator || kept.empty() || kept.back() != separator) kept += *path;
    return kept;
}

void CheckPaths(const std::string& path, const std::string& base, char separator) {
    PathBuffer relative = NewPathBuffer();
    MakeRelativePath(path.c_str(), relative.get(), base.c_str(), separator);
    if (strnlen(relative.get(), kPathLimit + 1) > kPathLimit) __builtin_trap();

    PathBuffer resolved = NewPathBuffer();
    bool ok = false;
    Guarded({kFailIO}, [&] {
        ResolveRelativePath(relative.get(), resolved.get(), base.c_str(), separator);
        ok = true;
    });
    if (!ok && resolved[0] != '\0') __builtin_trap();
    if (relative[0] == ':' && KeepsItsSeparators(path, separator) &&
        KeepsItsSeparators(base, separator) &&
        (!ok || !SamePathIgnoringCase(WithoutEmptyComponents(resolved.get(), separator).c_str(),
                                      WithoutEmptyComponents(path.c_str(), separator).c_str())))
        __builtin_trap();

    // The path as a stored text, resolved against the base.
    Guarded({kFailIO},
            [&] { ResolveRelativePath(path.c_str(), resolved.get(), base.c_str(), separator); });
}

void ReadNames(const uint8_t* data, size_t size) {
    RFileStream* stream = nullptr;
    Guarded({}, [&] {
        stream = new RFileStream(InputAsFile(data, size),
                                 RStream::kReadable | RStream::kDoNotCreate, 64, nullptr);
    });
    if (stream == nullptr) return;
    char name[RStream::kTextLimit + 1];
    for (int i = 0; i < 8 && !stream->AtEnd(); ++i)
        Guarded({kFailIO, kFailStreamPastEnd}, [&] { stream->ReadName(name); });
    delete stream;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const char separator = (data[0] & 1) != 0 ? '/' : kDrivePathSeparator;
    // Paths hold at most kPathLimit bytes.
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t split = rest.find('\0');
    const std::string path = rest.substr(0, split).substr(0, kPathLimit);
    const std::string base =
        split == std::string::npos ? "" : rest.substr(split + 1).substr(0, kPathLimit);
    CheckPaths(path, base, separator);
    ReadNames(data, size);
    return 0;
}
