#pragma once
#include <cstdint>

// The fields that the version patterns write. Every pattern writes into the same
// record, so a pattern that stops part-way leaves what it read for the next one.
struct VersionFields {
    int major = 1;
    int minor = 0;
    int revision = 0;
    char stage = 0;
    int build = 0;
};

// Matches the text against the version patterns in order until one matches all of its
// fields: "%d.%d.%d%c%d", "%d.%d.%c.%d" (major, revision, stage, build), "%d.%d.%d%c",
// "%d.%d.%d", "%d.%d%c%d", "%d.%d%c", "%d.%d", "%d". Nothing is reset between attempts.
void MatchVersionPatterns(const char* text, VersionFields& fields);

// The minor number the shell answers: minor x 10 + the last digit of the revision.
int16_t CombinedMinorVersion(const VersionFields& fields);
