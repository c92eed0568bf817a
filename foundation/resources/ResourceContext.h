#pragma once
#include <cstdint>

class RResourceFile;

// What makes resources current: the head of the resource chain and the library whose own
// resources are current (null: the program's). Both are process-wide; a cooperative thread
// keeps its own across switches, so a yield inside an extension's call does not leave the
// extension's resources current for the thread that runs next.
struct ResourceContext {
    RResourceFile* head = nullptr;
    int16_t headNumber = 0;
    void* moduleInstance = nullptr;
};

extern void* gCurrentModuleInstance;

ResourceContext SaveResourceContext();
// A head that was closed meanwhile is not made current again.
void RestoreResourceContext(const ResourceContext& context);
