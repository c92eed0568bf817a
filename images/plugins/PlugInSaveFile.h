#pragma once
#include <functional>

// Saving replaces a file only once the new one is whole: the writer gets the descriptor of
// a new file in the target's folder, which is renamed over the target when the writer
// returns, and removed when it raises (the failure is raised again). The original stays
// as it was until the rename. The target is a Win32 path; -43 when its folder cannot be
// reached, -36 when the new file cannot be made or renamed.
void SaveThroughTemporaryFile(const char* target, const std::function<void(int descriptor)>& write);
