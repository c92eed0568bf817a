#pragma once
#include "foundation/events/RCommand.h"

class RWindow;

// Closes a window once it comes out of the queue, the way the close box and the Close
// command ask: the window's document decides (RWindow::RequestClose). A window destroyed
// while the command waits takes it out of the queue with its other items.
class RCloseWindowCommand : public RCommandBase {
public:
    static constexpr int32_t kNumber = 31;

    explicit RCloseWindowCommand(RWindow* window);
    void Process() override;

private:
    RWindow* window_;
};
