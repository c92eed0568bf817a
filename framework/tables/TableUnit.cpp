/*
 * Registers the table classes and lends out the shared cell sets. A lease marks its set as taken
 * and empties it, then empties and frees it again when destroyed.
 */
#include "framework/tables/TableUnit.h"

#include "foundation/failure/Failure.h"
#include "foundation/geometry/RectList.h"
#include "foundation/objects/ClassRegistry.h"
#include "framework/tables/RTableView.h"
#include "framework/tables/TextTableViews.h"
#include "framework/views/ProgramThread.h"

REGISTER_CLASS(RTableView)
REGISTER_CLASS(RTextTableView)
REGISTER_CLASS(RTextListView)

namespace {

// Must equal the number of SharedCellSet values, which index both arrays.
constexpr int32_t kSharedCount = 5;
CellSet gShared[kSharedCount];
bool gLeased[kSharedCount] = {};

}  // namespace

void InitTableUnit() {
    RegisterClassId("RTableView", RTableView::kClassSignature);
    RegisterClassId("RTextTableView", RTextTableView::kClassSignature);
    RegisterClassId("RTextListView", RTextListView::kClassSignature);
    for (CellSet& set : gShared) set.Clear();
}

SharedCellSetLease::SharedCellSetLease(SharedCellSet which)
    : index_(static_cast<int32_t>(which)), set_(&gShared[index_]) {
    AssertOnProgramThread();
    if (gLeased[index_]) {
        RaiseFailure(kFailGeneral, 0);
        // With owner_ still false, the destructor deletes this private set and leaves the first
        // holder's mark in place.
        set_ = own_ = new CellSet;
        return;
    }
    gLeased[index_] = owner_ = true;
    set_->Clear();
}

SharedCellSetLease::~SharedCellSetLease() {
    delete own_;
    if (!owner_) return;
    set_->Clear();
    gLeased[index_] = false;
}
