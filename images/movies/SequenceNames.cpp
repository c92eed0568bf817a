/*
 * Reads, replaces or appends the number in a sequence file's name. Each operation cuts the path
 * into folder, stem and extension and works on the stem alone, so digits in the folder or
 * extension are never touched. The two that build a name then join the parts again.
 */
#include "images/movies/SequenceNames.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "foundation/failure/Failure.h"

namespace {

// A path cut into its folder (with its last separator), the name without extension, and
// the extension (with its dot; empty without one).
struct PathParts {
    std::string folder;
    std::string stem;
    std::string extension;
};

// "C:\shots\take007.bmp" gives "C:\shots\", "take007" and ".bmp". The dot is looked for after the
// last separator, so one in a folder name does not start an extension.
PathParts SplitPath(const RString& path) {
    const std::string_view text(path.GetBuffer(), static_cast<size_t>(path.GetByteLength()));
    const size_t separator = text.find_last_of("\\:");
    const size_t nameStart = separator == std::string_view::npos ? 0 : separator + 1;
    const std::string_view name = text.substr(nameStart);
    const size_t dot = name.rfind('.');
    PathParts parts;
    parts.folder = text.substr(0, nameStart);
    parts.stem = name.substr(0, dot);
    if (dot != std::string_view::npos) parts.extension = name.substr(dot);
    return parts;
}

size_t TrailingDigits(const std::string& stem) {
    const size_t last = stem.find_last_not_of("0123456789");
    // For "take007" the last non-digit is at 3, giving 7 - 3 - 1 = 3 digits; a stem of digits only
    // counts whole.
    return last == std::string::npos ? stem.size() : stem.size() - last - 1;
}

std::string Padded(int32_t number, size_t width) {
    std::string digits = std::to_string(number);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

void Join(const PathParts& parts, RString& result) {
    const std::string joined = parts.folder + parts.stem + parts.extension;
    result.AssignBytes(joined.data(), static_cast<int32_t>(joined.size()));
}

}  // namespace

int32_t ReadSequenceNumber(const RString& path, bool& unnumbered) {
    const PathParts parts = SplitPath(path);
    const size_t digits = TrailingDigits(parts.stem);
    unnumbered = digits == 0;
    int32_t number = 0;
    for (size_t i = parts.stem.size() - digits; i < parts.stem.size(); ++i) {
        number = number * 10 + (parts.stem[i] - '0');
        // Testing after each digit keeps the number from overflowing: it never passes 32767 * 10 +
        // 9 before the failure.
        if (number > kLastSequenceNumber) RaiseFailure(kFailGeneral, 0);
    }
    return number;
}

void ReplaceSequenceNumber(int32_t number, const RString& path, RString& result) {
    PathParts parts = SplitPath(path);
    const size_t digits = TrailingDigits(parts.stem);
    // With no digits this replaces nothing at the end, which appends. Number 100 turns "take007"
    // and "take99" both into "take100".
    parts.stem.replace(parts.stem.size() - digits, digits, Padded(number, digits));
    Join(parts, result);
}

void AppendWriterNumber(int32_t number, int32_t lastNumber, int32_t longestName,
                        const RString& path, RString& result) {
    PathParts parts = SplitPath(path);
    const std::string digits = Padded(number, std::to_string(lastNumber).size());
    const size_t room = static_cast<size_t>(std::max(longestName, 0));
    // With a longest name of 8, "holiday" and "007" become "holid007". The digits are never cut,
    // even when they alone exceed the room, and the extension is not counted.
    if (parts.stem.size() + digits.size() > room)
        parts.stem.resize(room > digits.size() ? room - digits.size() : 0);
    parts.stem += digits;
    Join(parts, result);
}
