#pragma once
#include "winsys/api/WinControls.h"

// Internal to winsys: the values of a scroll bar, a control's or a window's own.
struct ScrollValues {
    int minimum = 0;
    int maximum = 100;
    UINT page = 0;
    int position = 0;
    int trackPosition = 0;

    // The largest position the page allows.
    int Highest() const;
    // Nothing to scroll: the range is empty or one page shows it all.
    bool Empty() const;
    // Takes what the mask names; the page stays within the range and the position within
    // the range less the page.
    void Apply(const SCROLLINFO& info);
    void Read(SCROLLINFO& info) const;
};
