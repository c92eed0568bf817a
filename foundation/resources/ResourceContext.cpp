/*
 * Captures and puts back the pair that decides which resources are current: the chain's head and
 * the module instance. The head's number is saved beside its pointer, so a restore can tell
 * whether that file is still open.
 */
#include "foundation/resources/ResourceContext.h"

#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"

void* gCurrentModuleInstance = nullptr;

ResourceContext SaveResourceContext() {
    RResourceFile* head = GetCurrentResourceFile();
    return {head, head != nullptr ? head->GetFileNumber() : int16_t{0}, gCurrentModuleInstance};
}

void RestoreResourceContext(const ResourceContext& context) {
    gCurrentModuleInstance = context.moduleInstance;
    // Still the head (the common case after a call): nothing to look up.
    if (GetCurrentResourceFile() == context.head) return;
    // The saved pointer is only compared, since its file may have been deleted; a null head is
    // restored as it is.
    if (context.head == nullptr || FindResourceFileByNumber(context.headNumber) == context.head)
        SetCurrentResourceFile(context.head);
}
