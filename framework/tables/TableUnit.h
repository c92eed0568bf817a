#pragma once
#include <cstdint>

class CellSet;

// Files the class IDs of the table classes ('grid', 'txtg', 'lstg'; again on every call,
// since the ID table may have been restarted) and empties the five cell sets that the
// table code shares as temporaries. The classes' creators are filed at start-up.
void InitTableUnit();

// The shared temporaries, one per use. They belong to the program's own thread, and no
// operation that holds one runs inside another that holds the same one: a second lease
// raises -1 instead of letting both work on one set.
enum class SharedCellSet : int32_t {
    kOldSelection = 0,     // SetSelection: the selection before the change
    kHiliteRects = 1,      // SetCellHilite: window rectangles to frame
    kRedrawRects = 2,      // RedrawSelection: window rectangles to invalidate
    kVisibleCells = 3,     // SetSelectionHilite: the cells cut to the visible range
    kListHiliteRects = 4,  // the list hilite: window rectangles to paint
};

// Holds one shared set, emptied, for as long as it lives.
class SharedCellSetLease {
public:
    explicit SharedCellSetLease(SharedCellSet which);
    ~SharedCellSetLease();
    SharedCellSetLease(const SharedCellSetLease&) = delete;
    SharedCellSetLease& operator=(const SharedCellSetLease&) = delete;

    CellSet& Get() { return *set_; }

private:
    int32_t index_;
    bool owner_ = false;
    CellSet* set_;
    // Used instead when the second lease's raise found no frame to take it.
    CellSet* own_ = nullptr;
};
