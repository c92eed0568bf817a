/*
 * Reads version numbers out of text with a fixed series of sscanf patterns, and packs minor and
 * revision into one number.
 */
#include "platform/shell/VersionNumbers.h"

#include <cstdio>

namespace {

// Success means that every field of the pattern was converted. Longer patterns have to come first:
// "%d.%d" also fits "1.2.3" and would leave the 3 unread.
int Attempt(int pattern, const char* text, VersionFields& f) {
    switch (pattern) {
        case 0:
            return std::sscanf(text, "%d.%d.%d%c%d", &f.major, &f.minor, &f.revision, &f.stage,
                               &f.build) == 5;
        case 1:
            return std::sscanf(text, "%d.%d.%c.%d", &f.major, &f.revision, &f.stage, &f.build) == 4;
        case 2:
            return std::sscanf(text, "%d.%d.%d%c", &f.major, &f.minor, &f.revision, &f.stage) == 4;
        case 3:
            return std::sscanf(text, "%d.%d.%d", &f.major, &f.minor, &f.revision) == 3;
        case 4:
            return std::sscanf(text, "%d.%d%c%d", &f.major, &f.minor, &f.stage, &f.build) == 4;
        case 5:
            return std::sscanf(text, "%d.%d%c", &f.major, &f.minor, &f.stage) == 3;
        case 6:
            return std::sscanf(text, "%d.%d", &f.major, &f.minor) == 2;
        default:
            return std::sscanf(text, "%d", &f.major) == 1;
    }
}

}  // namespace

void MatchVersionPatterns(const char* text, VersionFields& fields) {
    for (int pattern = 0; pattern < 8; ++pattern)
        if (Attempt(pattern, text, fields)) return;
}

// Minor 2 and revision 13 give 2 x 10 + 3 = 23. Unsigned arithmetic wraps where a signed product
// could overflow.
int16_t CombinedMinorVersion(const VersionFields& fields) {
    return static_cast<int16_t>(static_cast<uint32_t>(fields.minor) * 10u +
                                static_cast<uint32_t>(fields.revision % 10));
}
