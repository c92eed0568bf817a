#include "foundation/streams/RelativePath.h"

#include <cstring>

#include "foundation/failure/Failure.h"
#include "foundation/strings/CText.h"

namespace {

bool IsPathSeparator(char c) {
    return c == '/' || c == ':' || c == '\\';
}

void CopyBounded(char* destination, const char* source) {
    size_t length = strnlen(source, kPathLimit);
    std::memcpy(destination, source, length);
    destination[length] = '\0';
}

// Appends source to destination (of length used) with every separator made into
// separator; false when the result would pass kPathLimit.
bool AppendConverted(char* destination, size_t used, const char* source, char separator) {
    for (; *source != '\0'; ++source) {
        if (used == kPathLimit) return false;
        destination[used++] = IsPathSeparator(*source) ? separator : *source;
    }
    destination[used] = '\0';
    return true;
}

}  // namespace

void MakeRelativePath(const char* path, char* result, const char* basePath, char separator) {
    size_t common = 0;
    while (path[common] != '\0' && basePath[common] != '\0' &&
           SameLetterIgnoringCase(path[common], basePath[common]))
        ++common;
    const char* lastShared = nullptr;
    for (size_t i = 0; i < common; ++i)
        if (path[i] == separator) lastShared = path + i;
    // Two separators at the start name a network share, which a base without them lacks.
    if (lastShared == nullptr || (lastShared == path && path[1] == separator))
        return CopyBounded(result, path);

    size_t climbs = 0;
    for (const char* p = basePath + (lastShared - path) + 1; *p != '\0'; ++p)
        if (*p == separator) ++climbs;
    if (climbs > kPathLimit) return CopyBounded(result, path);
    std::memset(result, ':', climbs);
    // Empty components behind the shared folder would read back as climbs: they go, and
    // the path still names the same file.
    const char* rest = lastShared;
    while (rest[1] == separator) ++rest;
    // A relative form too long to store falls back to the path itself.
    if (!AppendConverted(result, climbs, rest, ':')) CopyBounded(result, path);
}

void ResolveRelativePath(const char* text, char* path, const char* basePath, char separator) {
    if (text[0] != ':') return CopyBounded(path, text);
    int extra = 0;
    const char* rest = text + 1;
    for (; *rest == ':'; ++rest) ++extra;

    int folders = 0;
    for (const char* p = basePath; *p != '\0'; ++p)
        if (*p == separator) ++folders;
    // Keep the base up to and including its (folders - extra)-th separator.
    int keep = folders - extra;
    size_t used = 0;
    for (const char* p = basePath; keep > 0 && *p != '\0'; ++p, ++used)
        if (*p == separator) --keep;
    path[0] = '\0';
    if (folders - extra < 1 || used > kPathLimit) return RaiseFailure(kFailIO, 0);
    std::memcpy(path, basePath, used);
    if (!AppendConverted(path, used, rest, separator)) {
        path[0] = '\0';
        RaiseFailure(kFailIO, 0);
    }
}
