#pragma once
#include <memory>

#include "images/app/ImageApplication.h"

class TComponentRegistry;

// The program's application: the image application with its image documents, until the
// 3D application derives from it. It starts the component layer before the image layer,
// with the families registered so far, and stops it at quit once the application object
// is gone, so that nothing of the application holds a component past its registry.
class VelmoraApplication final : public TImageApplication {
public:
    VelmoraApplication();
    ~VelmoraApplication() override;
    void InitApplication(uint32_t mainFileType, uint32_t signature) override;
    void Free() override;
    // Open (20) asks for an image file (21): no scene importer claims a file yet.
    int32_t GetDocumentKindForFile(int32_t kind, RFileSpec* file) override;

private:
    std::unique_ptr<TComponentRegistry> components_;
};

REntryApplication* NewVelmoraApplication();
