/*
 * Wraps the inherited print command: the target is read first, put back afterwards, and only then
 * is a caught failure raised again.
 */
#include "images/views/ImagePrintBehavior.h"

#include <optional>

#include "foundation/failure/Failure.h"
#include "framework/application/RApplication.h"

bool TImagePrintBehavior::HandleMenuCommand(int32_t number) {
    if (number != kPrintCommand) return TPrintBehavior::HandleMenuCommand(number);
    RApplication* application = GetApplication();
    REventHandler* target = application != nullptr ? application->GetTarget() : nullptr;
    std::optional<CaughtFailure> failure =
        CatchFailure([&] { TPrintBehavior::HandleMenuCommand(number); });
    if (application != nullptr) application->SetTarget(target);
    if (failure) RaiseFailure(failure->code, failure->message);
    // Print counts as handled, whatever the inherited call answered.
    return true;
}
