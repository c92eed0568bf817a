/*
 * Holds the two program-wide pointers to the platform's font services and progress display; both
 * start null, and nothing here deletes them.
 */
#include "drawing2d/text/FontServices.h"

namespace {

TFontServices* gFontServices = nullptr;
TFontListProgress* gFontListProgress = nullptr;

}  // namespace

void InstallFontServices(TFontServices* services) {
    gFontServices = services;
}

TFontServices* GetFontServices() {
    return gFontServices;
}

void InstallFontListProgress(TFontListProgress* progress) {
    gFontListProgress = progress;
}

TFontListProgress* GetFontListProgress() {
    return gFontListProgress;
}
