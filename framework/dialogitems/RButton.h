#pragma once
#include "framework/controls/RPlatformControl.h"

// A native push button. Sent its hit event by another object (a dialog's default or
// cancel handling) it flashes first; Return, Enter and space on the focused button send
// the hit event from the button itself, without a flash.
class RButton : public RPlatformControl {
public:
    static constexpr uint32_t kClassSignature = 0x6275746E;  // 'butn'
    static constexpr int32_t kHitEvent = 3;

    RButton();

    // Building in code; a failure deletes the button and passes on.
    static void InitButton(RButton* button, RView* superview, const LongPoint& location,
                           const LongPoint& size, int32_t horizontalDeterminer,
                           int32_t verticalDeterminer, const RString& title);

    void* DoEvent(int32_t number, RObject* source, void* data) override;
    bool DoKeyEvent(REvent* event) override;
    uint32_t GetClassSignature() override { return kClassSignature; }
    void ReadFields(RObjectStream& stream) override;
};
