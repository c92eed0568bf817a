#pragma once
#include <cstdint>

// The version text this program writes into a scene file's header.
inline constexpr const char* kSceneVersionText = "4.1";
// A file of a later version than the program's.
inline constexpr int16_t kFailLaterSceneVersion = 1009;

// Whether a header's version text names a version this program reads: its dot-separated
// numbers compared one by one with the program's, a missing part counting 0 ("4" is
// "4.0.0"). A later version, or a part that is not a plain decimal number, is refused.
bool IsReadableSceneVersion(const char* text, int32_t length);
