#pragma once
#include <cstdint>

#include "foundation/events/RMouseAction.h"

class TToolbarView;
struct ToolRecord;

// The press on a toolbar: the tool under the pointer shows pressed; holding a tool for
// more than 30 ticks opens its variants; the release sends a command button's command or
// selects the mode tool shown pressed. Leaving the toolbar offers the drag to the
// application (a tool dragged out, say).
class RToolbarTracker : public RMouseAction {
public:
    static constexpr uint32_t kHoldTicks = 30;

    RToolbarTracker(TToolbarView* toolbar, const LongPoint& point);

    RMouseAction* TrackMouse(int32_t phase, LongPoint* anchor, LongPoint* previous,
                             LongPoint* current, bool moved) override;
    void DoIt() override;

private:
    ToolRecord* shownTool_ = nullptr;
    ToolRecord* selectedTool_ = nullptr;
    ToolRecord* pressedTool_ = nullptr;
    uint32_t pressTime_ = 0;
    TToolbarView* toolbar_;
    bool menuShown_ = false;
    bool commandButton_ = false;
};
