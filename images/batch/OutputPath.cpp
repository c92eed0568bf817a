/*
 * Builds a job's output path and a changed image's title in local 255-byte strings, so the
 * caller's string is written only once the result is complete.
 */
#include "images/batch/OutputPath.h"

#include "foundation/failure/Failure.h"
#include "foundation/strings/FixedStrings.h"

namespace {

constexpr int32_t kLongestPath = 255;
constexpr int32_t kTitleLimit = 31;

bool IsFileName(const RString& name) {
    const int32_t length = name.GetByteLength();
    if (length == 0) return false;
    const char* bytes = name.GetBuffer();
    // Refuses just "." and "..": ".a" passes, as its second byte is not a dot.
    if (length <= 2 && bytes[0] == '.' && (length == 1 || bytes[1] == '.')) return false;
    for (int32_t i = 0; i < length; ++i)
        if (bytes[i] == '\\' || bytes[i] == '/' || bytes[i] == ':' || bytes[i] == '\0')
            return false;
    return true;
}

}  // namespace

void MakeOutputPath(const RString& folder, const RString& name, RString& path) {
    // The sum is tested before made, which holds 255 bytes, is filled: 250 + 5 passes, 250 + 6
    // raises.
    if (!IsFileName(name) || folder.GetByteLength() + name.GetByteLength() > kLongestPath)
        RaiseFailure(kFailIO, 0);
    RString255 made(folder);
    made.Append(name);
    path.Assign(made);
}

void DecorateTitle(const RString& prefix, const RString& title, const RString& suffix,
                   RString& decorated) {
    RString255 text(prefix);
    text.Append(title);
    text.Append(suffix);
    // Positions count from 1, so a 40-byte text keeps bytes 1 to 31.
    if (text.GetByteLength() > kTitleLimit) text.Delete(kTitleLimit + 1, text.GetByteLength());
    decorated.Assign(text);
}
