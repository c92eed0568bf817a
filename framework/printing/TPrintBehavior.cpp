/*
 * Connects the Print and Page Setup commands to a printer that the behaviour owns. A confirmed
 * Print brackets the owner's drawing between starting and ending a job, and a failure inside that
 * bracket aborts the job before it travels on.
 */
#include "framework/printing/TPrintBehavior.h"

#include "foundation/events/RCommandContext.h"
#include "foundation/failure/Failure.h"
#include "foundation/menus/MenuSet.h"
#include "foundation/objects/ClassRegistry.h"
#include "platform/printing/RPrinter.h"

REGISTER_CLASS(TPrintBehavior)
REGISTER_CLASS(TPrintBehaviorWithRaster)

TPrintBehavior::TPrintBehavior() : printer_(FailIfNull(NewPrinter())) {}

TPrintBehavior::~TPrintBehavior() {
    delete printer_;
}

void TPrintBehavior::HandlePrepareMenus() {
    RBehavior::HandlePrepareMenus();
    bool printable = printer_->HasPrinter();
    EnableCommand(kPrintCommand, printable);
    EnableCommand(kPageSetupCommand, printable);
}

bool TPrintBehavior::HandleMenuCommand(int32_t number) {
    // Null when the owner is not a view or document of this type; the hooks are then skipped.
    auto owner = dynamic_cast<RViewDocumentBase*>(GetOwner());
    if (number == kPageSetupCommand) {
        if (printer_->PrintSetupDialog() && owner) owner->ReservedHookB(this);
        // A cancelled dialog still counts as handled, so the command goes no further.
        return true;
    }
    if (number != kPrintCommand) return RBehavior::HandleMenuCommand(number);
    if (!printer_->PrintDialog()) return true;
    printer_->StartJob();
    // A job whose drawing failed is abandoned, so that no half-drawn page is printed.
    if (auto failure = CatchFailure([&] {
            if (owner) owner->ReservedHookA(this);
        })) {
        // The job is closed off before the failure is raised again with its own code and message,
        // so EndJob is reached only after drawing succeeded.
        printer_->AbortJob();
        RaiseFailure(failure->code, failure->message);
    }
    printer_->EndJob();
    return true;
}

TPrintBehaviorWithRaster::TPrintBehaviorWithRaster() {
    GetPrinter()->SetShowRasterizeOption(true);
}
