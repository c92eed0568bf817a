#pragma once
#include <cstdint>
#include <vector>

#include "winsys/api/ShellApi.h"

class RFileSpec;

// Files dropped together that open as one request: one document kind, one file type.
struct DroppedFileGroup {
    int32_t kind = 0;
    uint32_t type = 0;
    std::vector<RFileSpec*> files;
};

// Groups the files first by the document kind that opens each (the kinds in the order of
// their first file), then within a kind by file type (likewise in order); the groups take
// the files over.
std::vector<DroppedFileGroup> GroupDroppedFiles(const std::vector<RFileSpec*>& files);

// Reads the drop's paths (each of at most 256 characters; longer ones are refused, never
// cut), releases the drop, and posts each group to the application as one open request.
void PostDroppedFiles(HDROP drop);
