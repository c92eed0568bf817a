#include "app/VelmoraApplication.h"

#include "app/TextDocument.h"

RDocument* VelmoraApplication::NewDocument(int32_t, RFileSpec* file, uint32_t) {
    return new TextDocument(file);
}

REntryApplication* NewVelmoraApplication() {
    return new VelmoraApplication;
}
