#pragma once
#include <cstdint>
#include <vector>

#include "framework/dialogitems/RPopupView.h"

inline constexpr uint32_t kFrameRatesType = 0x5873326E;  // 'Xs2n'

// A pop-up of frame rates: its items and their rates come from the 'Xs2n' resource that
// its template's item list names (a 16-bit count, then per item a text of a length byte
// and its characters and a 32-bit rate, all big-endian).
class TFrameRatePopup : public RPopupView {
public:
    // The rates are read before the pop-up's own finishing, which then finds its items
    // and looks for no menu of that number. -5 without the resource.
    void FinishCreate(RDocument* document) override;

    // Reads the items anew and keeps the selected item number. A resource that ends
    // inside an item raises -1.
    void RebuildItems();
    // 0 without items.
    int16_t GetFramesPerSecond();
    // The item of that rate; else the last one below it; else the first.
    void SelectFramesPerSecond(int16_t framesPerSecond, bool redraw);

private:
    std::vector<int16_t> rates_;
};
