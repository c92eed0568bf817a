/*
 * Puts the factory for image documents into the application's layer makers, after the image views
 * are initialised and before the image commands are installed.
 */
#include "images/documents/ImageDocumentUnit.h"

#include "images/app/ImageLayerMakers.h"
#include "images/commands/ImageCommands.h"
#include "images/documents/ImageDocument.h"
#include "images/views/ImageViewsUnit.h"

namespace {

RDocument* NewImageDocument(RFileSpec* file, PlugInRecord* format, bool batch) {
    return new TImageDocument(file, format, batch);
}

}  // namespace

void InstallImageDocuments() {
    InitImageViewsUnit();
    GetImageLayerMakers().newImageDocument = NewImageDocument;
    InstallImageCommands();
}
