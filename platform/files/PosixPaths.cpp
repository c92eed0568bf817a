/*
 * Brings path text into the single form that file specifications hold, and checks single names.
 * Apart from asking for the current folder it works on the text alone, so ".." removes the
 * component before it even where that is a symbolic link.
 */
#include "platform/files/PosixPaths.h"

#include <unistd.h>

#include <climits>
#include <vector>

#include "foundation/files/RFileSpec.h"

namespace {

bool IsControlByte(char c) {
    // Unsigned, because UTF-8 bytes from 0x80 up could be negative as char and would then pass for
    // control bytes.
    auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

bool HasControlByte(const std::string& text) {
    for (char c : text)
        if (IsControlByte(c)) return true;
    return false;
}

// The text, with the current folder in front of a relative one.
bool AbsoluteText(const char* text, std::string& absolute) {
    absolute = text;
    if (text[0] == '/') return true;
    char folder[PATH_MAX];
    if (::getcwd(folder, sizeof folder) == nullptr) return false;
    absolute = std::string(folder) + "/" + text;
    return true;
}

}  // namespace

bool IsValidPathComponent(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           !HasControlByte(name);
}

bool NormalizePosixPath(const char* text, bool isFolder, std::string& path) {
    path.clear();
    if (text[0] == '\0') return true;
    std::string absolute;
    if (!AbsoluteText(text, absolute) || HasControlByte(absolute)) return false;

    std::vector<std::string> components;
    size_t start = 0;
    while (start <= absolute.size()) {
        size_t end = absolute.find('/', start);
        if (end == std::string::npos) end = absolute.size();
        std::string component = absolute.substr(start, end - start);
        start = end + 1;
        // Skipping empty pieces drops leading, doubled and final slashes. "/a//b/../c" leaves "a"
        // and "c", which become "/a/c".
        if (component.empty() || component == ".") continue;
        if (component != "..") {
            components.push_back(component);
        } else if (components.empty()) {
            return false;
        } else {
            components.pop_back();
        }
    }
    for (const std::string& component : components) path += "/" + component;
    if (components.empty()) isFolder = false;
    if (path.empty() || isFolder) path += "/";  // the root is "/" either way
    // An over-long result stays in path when the answer is false, so callers must test the answer
    // first.
    return path.size() <= static_cast<size_t>(kFileSpecPathLimit);
}
