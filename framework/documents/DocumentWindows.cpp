/*
 * Holds the installed RDocumentWindows pointer; replacing it neither copies nor frees the object.
 */
#include "framework/documents/DocumentWindows.h"

namespace {

RDocumentWindows* gDocumentWindows = nullptr;

}  // namespace

RDocumentWindows* GetDocumentWindows() {
    return gDocumentWindows;
}

void SetDocumentWindows(RDocumentWindows* windows) {
    gDocumentWindows = windows;
}
