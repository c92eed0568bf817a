#pragma once
#include "framework/application/RApplication.h"

// The program's application until the image application: every file opens as a
// TextDocument.
class VelmoraApplication final : public RApplication {
public:
    RDocument* NewDocument(int32_t kind, RFileSpec* file, uint32_t type) override;
};

REntryApplication* NewVelmoraApplication();
