/*
 * Turns a dropped URI list into the decoded absolute paths of this machine's files. Each line
 * passes through LocalPart, which strips scheme and host, then PercentDecoded, then the final
 * checks in PathOf. A line that fails a step is dropped alone; the others keep their order, and
 * duplicates stay.
 */
#include "winsys/x11/UriList.h"

#include <optional>

namespace {

int HexValue(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    return -1;
}

// Only the text is folded, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// A malformed escape or an escaped NUL spoils the whole path.
std::optional<std::string> PercentDecoded(std::string_view text) {
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == 0) return std::nullopt;
        if (text[i] != '%') {
            decoded += text[i];
            continue;
        }
        // An escape needs two digits after the sign: "%4" stops here, while "%41" becomes 4 * 16 +
        // 1 = 65, 'A'.
        if (i + 2 >= text.size()) return std::nullopt;
        int high = HexValue(text[i + 1]);
        int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0 || (high == 0 && low == 0)) return std::nullopt;
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return decoded;
}

// The encoded path of a local file: URI: file:/p, file:///p, file://localhost/p.
std::optional<std::string_view> LocalPart(std::string_view uri, std::string_view hostName) {
    if (!StartsWithNoCase(uri, "file:")) return std::nullopt;
    uri.remove_prefix(5);
    // Without "//" there is no host to check; "file:p" gets through here too, and PathOf drops it
    // because it lacks the leading slash.
    if (uri.substr(0, 2) != "//") return uri;
    uri.remove_prefix(2);
    size_t slash = uri.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    std::string_view host = uri.substr(0, slash);
    bool local = host.empty() || (host.size() == 9 && StartsWithNoCase(host, "localhost")) ||
                 (!hostName.empty() && host == hostName);
    if (!local) return std::nullopt;
    // The slash stays, so "//localhost/p" yields "/p".
    return uri.substr(slash);
}

std::optional<std::string> PathOf(std::string_view uri, std::string_view hostName) {
    std::optional<std::string_view> encoded = LocalPart(uri, hostName);
    if (!encoded) return std::nullopt;
    std::optional<std::string> path = PercentDecoded(*encoded);
    // The length is measured after decoding: "%20" counts as one character.
    if (!path || path->empty() || (*path)[0] != '/' || path->size() > kMaxDroppedPath)
        return std::nullopt;
    return path;
}

}  // namespace

std::vector<std::string> DroppedFilePaths(std::string_view uriList, std::string_view hostName) {
    std::vector<std::string> paths;
    while (!uriList.empty()) {
        size_t end = uriList.find('\n');
        std::string_view line = uriList.substr(0, end);
        // A last line without a newline takes all that is left, which ends the loop.
        uriList.remove_prefix(end == std::string_view::npos ? uriList.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == '#') continue;
        if (std::optional<std::string> path = PathOf(line, hostName)) paths.push_back(*path);
    }
    return paths;
}
