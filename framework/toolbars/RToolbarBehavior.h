#pragma once
#include <cstdint>

#include "foundation/events/RBehavior.h"

// The application's behaviour that selects tools from the keyboard: a tool key selects
// its tool until the key goes up (with Shift for good), the space bar may toggle to the
// space tool, and the command key with the space bar picks the command-space tool.
class RToolbarBehavior : public RBehavior {
public:
    bool HandleCommandKey(REvent* event) override;
    bool HandleKeyEvent(REvent* event) override;
    void* HandleKeyUp(REvent* event) override;

    int16_t GetRememberedTool() const { return rememberedTool_; }
    int16_t GetTemporaryTool() const { return temporaryTool_; }

private:
    void SwitchToolForKey(REvent* event, int16_t command);
    void ReturnToRememberedTool();
    void Remember();

    int16_t rememberedTool_ = 0;
    int16_t temporaryTool_ = 0;
};
