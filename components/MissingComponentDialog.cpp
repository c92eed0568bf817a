#include "components/MissingComponentDialog.h"

#include "components/ComponentHooks.h"
#include "components/ComponentRegistry.h"
#include "foundation/utilities/ValueRecords.h"

int16_t AskMissingComponent(const char* familyName, uint32_t component) {
    const char identifier[5] = {static_cast<char>(component >> 24),
                                static_cast<char>(component >> 16),
                                static_cast<char>(component >> 8), static_cast<char>(component), 0};
    switch (GetComponentHooks().runMissingComponentDialog(familyName, identifier)) {
        case FourCharCode("ABRT"):
            return kMissingAbort;
        case FourCharCode("REPA"):
            return kMissingDefaultForAll;
        case FourCharCode("SKIP"):
            return kMissingSkipThis;
        case FourCharCode("SKPA"):
            return kMissingSkipAll;
        default:
            return kMissingAsk;
    }
}
