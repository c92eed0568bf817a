/*
 * Keeps one function pointer and passes removals on to it, ignoring them while it is null.
 */
#include "foundation/scenehooks/FileRefTableHook.h"

namespace {

FileRefUnregisterFunction gUnregister = nullptr;

}  // namespace

void SetFileRefUnregisterFunction(FileRefUnregisterFunction function) {
    gUnregister = function;
}

void UnregisterFromFileRefTable(void* item) {
    if (gUnregister != nullptr) gUnregister(item);
}
