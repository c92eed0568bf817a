#pragma once
#include "foundation/events/RCommand.h"

class RView;

// The command that a right press posts: once the button is up it opens the view's
// context menu where the mouse is.
class RMouseDownCommand : public RCommand {
public:
    explicit RMouseDownCommand(RView* view);
    void DoIt() override;

private:
    RView* view_;
};
