#pragma once
#include "framework/controls/RPlatformControl.h"

// A native radio button of value 0 or 1. Only the radio that is on is a keyboard stop.
// Its hit event reaches the group box that holds it, which turns the group's other radios
// off; a radio turned on in code sends the hit event itself so the group agrees.
class RRadio : public RPlatformControl {
public:
    static constexpr uint32_t kClassSignature = 0x72616462;  // 'radb'

    RRadio();

    // Building in code; a failure deletes the radio and passes on.
    static void InitRadio(RRadio* radio, RView* superview, const LongPoint& location,
                          const LongPoint& size, int32_t horizontalDeterminer,
                          int32_t verticalDeterminer, const RString& title, bool on);

    void* DoEvent(int32_t number, RObject* source, void* data) override;
    uint32_t GetClassSignature() override { return kClassSignature; }
    void FinishCreate(RDocument* document) override;
    bool DispatchMouseDown(const LongPoint& localPoint, REvent* event, void* data) override;
    void ReadFields(RObjectStream& stream) override;

    bool IsOn() { return GetValue() != 0; }
    void SetValueAndGroup(bool on, bool redraw);
    void Toggle(bool redraw) { SetValueAndGroup(!IsOn(), redraw); }
    // Toggles only a radio whose state is the one given.
    void ToggleIf(bool state, bool redraw) {
        if (IsOn() == state) Toggle(redraw);
    }
};
