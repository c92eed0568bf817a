// The output path of a batch job: a fuzzed prefix, title and suffix (NUL-separated, in
// that order, then an optional extension of the chosen format) make the changed image's
// title, which names the output in the source's folder. The path is refused (-36) or
// names a file directly inside that folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/strings/FixedStrings.h"
#include "fuzz/FuzzSupport.h"
#include "images/batch/OutputPath.h"
#include "platform/dialogs/FileFilter.h"

namespace {

constexpr char kFolder[] = "C:\\pictures\\";

std::vector<std::string> Parts(const uint8_t* data, size_t size) {
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < size && parts.size() <= 4; ++i) {
        if (data[i] == 0)
            parts.emplace_back();
        else
            parts.back().push_back(static_cast<char>(data[i]));
    }
    parts.resize(4);
    for (std::string& part : parts)
        if (part.size() > 255) part.resize(255);
    return parts;
}

bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("\\/:") == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> parts = Parts(data, size);
    RString255 title;
    DecorateTitle(RString255(parts[0].c_str()), RString255(parts[1].c_str()),
                  RString255(parts[2].c_str()), title);
    if (title.GetByteLength() > 31) std::abort();
    if (!parts[3].empty() && parts[3].size() <= 3 && IsPlainName(parts[3]))
        FixNameExtension(title, parts[3].c_str());
    RString255 path;
    bool made = false;
    Guarded({-36}, [&] {
        MakeOutputPath(RString255(kFolder), title, path);
        made = true;
    });
    if (!made) return 0;
    const std::string made_path = path.GetBuffer();
    if (made_path.compare(0, std::strlen(kFolder), kFolder) != 0) std::abort();
    if (!IsPlainName(made_path.substr(std::strlen(kFolder)))) std::abort();
    return 0;
}
