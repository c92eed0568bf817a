/*
 * Keeps one module handle for DDRAW.DLL, which is null before a load and again after the unload.
 */
#include "platform/shell/DirectDraw.h"

#include "winsys/api/WinBase.h"

namespace {

HMODULE gDirectDrawLibrary = nullptr;

}  // namespace

void LoadDirectDraw() {
    gDirectDrawLibrary = LoadLibraryA("DDRAW.DLL");
}

void UnloadDirectDraw() {
    if (gDirectDrawLibrary != nullptr) FreeLibrary(gDirectDrawLibrary);
    gDirectDrawLibrary = nullptr;
}
