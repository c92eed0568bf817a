#pragma once
#include "images/app/ImageApplication.h"

// The program's application: the image application with its image documents, until the
// 3D application derives from it.
class VelmoraApplication final : public TImageApplication {
public:
    VelmoraApplication();
    void InitApplication(uint32_t mainFileType, uint32_t signature) override;
    // Open (20) asks for an image file (21): no scene importer claims a file yet.
    int32_t GetDocumentKindForFile(int32_t kind, RFileSpec* file) override;
};

REntryApplication* NewVelmoraApplication();
