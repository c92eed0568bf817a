#include "scene/files/SceneFileVersion.h"

#include <cstring>

namespace {

// The parts of a version text, at most kMaxParts; false when a part is empty, holds
// anything but digits, or there are more parts.
constexpr int kMaxParts = 8;
constexpr int32_t kLargestPart = 1000000;

bool SplitVersion(const char* text, int32_t length, int32_t (&parts)[kMaxParts]) {
    int count = 0;
    int32_t i = 0;
    for (;;) {
        if (count == kMaxParts) return false;
        int32_t value = 0;
        const int32_t start = i;
        while (i < length && text[i] >= '0' && text[i] <= '9') {
            // Larger numbers than any program writes are later versions all the same.
            if (value < kLargestPart) value = value * 10 + (text[i] - '0');
            ++i;
        }
        if (i == start) return false;
        parts[count++] = value;
        if (i == length) return true;
        if (text[i] != '.') return false;
        ++i;
    }
}

}  // namespace

bool IsReadableSceneVersion(const char* text, int32_t length) {
    int32_t file[kMaxParts] = {};
    int32_t own[kMaxParts] = {};
    if (!SplitVersion(text, length, file)) return false;
    SplitVersion(kSceneVersionText, static_cast<int32_t>(std::strlen(kSceneVersionText)), own);
    for (int i = 0; i < kMaxParts; ++i) {
        if (file[i] != own[i]) return file[i] < own[i];
    }
    return true;
}
