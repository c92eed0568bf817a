#pragma once
#include "foundation/events/RBehavior.h"

class RPrinter;

// Printing attached to a view or document: the behaviour owns a printer, keeps Page
// Setup and Print enabled while a printer exists, and runs their dialogs. After a
// confirmed Print it starts the job, lets its owner draw the page into the job's port
// (the owner's ReservedHookA, with this behaviour), and ends the job, or abandons it when
// the drawing fails; after a confirmed Page Setup the owner hears of it through
// ReservedHookB.
class TPrintBehavior : public RBehavior {
public:
    static constexpr int32_t kPageSetupCommand = 176;
    static constexpr int32_t kPrintCommand = 178;

    // Raises -5 when no printer can be made.
    TPrintBehavior();
    ~TPrintBehavior() override;

    bool HandleMenuCommand(int32_t number) override;
    void HandlePrepareMenus() override;

    RPrinter* GetPrinter() const { return printer_; }

private:
    RPrinter* printer_ = nullptr;
};

// The same, with "Rasterize Before Printing" offered in the print dialog.
class TPrintBehaviorWithRaster : public TPrintBehavior {
public:
    TPrintBehaviorWithRaster();
};
