/*
 * Turns a missing component into a policy code by asking the user. AskMissingComponent goes
 * through the component hook, so the question can be answered without this dialog, and maps the
 * returned item to a policy; RunMissingComponentDialog builds and runs the modal window itself.
 */
#include "components/MissingComponentDialog.h"

#include "components/ComponentHooks.h"
#include "components/ComponentRegistry.h"
#include "foundation/strings/RHeapString.h"
#include "foundation/utilities/ValueRecords.h"
#include "framework/dialogitems/ParameterTexts.h"
#include "framework/views/ViewServer.h"
#include "framework/windows/RWindow.h"

int16_t AskMissingComponent(const char* familyName, uint32_t component) {
    // Splits the code into text from the top byte down, so 0x41424344 becomes "ABCD"; the fifth
    // byte is the NUL.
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
        // 'REPL' has no case of its own and lands here with every unlisted item.
        default:
            return kMissingAsk;
    }
}

uint32_t RunMissingComponentDialog(const char* familyName, const char* identifier) {
    const RHeapString empty;
    SetAlertParameterTexts(RHeapString(familyName), RHeapString(identifier), empty, empty);
    RWindow* dialog = GetViewServer().CreateViewsByID(kMissingComponentView, nullptr);
    // A failure in the loop closes the dialog before it passes on.
    const uint32_t item = dialog->RunModal();
    dialog->CloseWindow();
    return item;
}
