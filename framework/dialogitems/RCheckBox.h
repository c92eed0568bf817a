#pragma once
#include "framework/controls/RPlatformControl.h"

// A native check box of value 0 or 1; its hit event toggles it, and so does space.
class RCheckBox : public RPlatformControl {
public:
    static constexpr uint32_t kClassSignature = 0x63686B62;  // 'chkb'

    RCheckBox();

    // Building in code; a failure deletes the box and passes on.
    static void InitCheckBox(RCheckBox* box, RView* superview, const LongPoint& location,
                             const LongPoint& size, int32_t horizontalDeterminer,
                             int32_t verticalDeterminer, const RString& title, bool checked);

    void* DoEvent(int32_t number, RObject* source, void* data) override;
    bool DoKeyEvent(REvent* event) override;
    uint32_t GetClassSignature() override { return kClassSignature; }
    void ReadFields(RObjectStream& stream) override;

    bool IsChecked() { return GetValue() != 0; }
    void SetChecked(bool checked, bool redraw) { SetValue(checked ? 1 : 0, redraw); }
    void Toggle(bool redraw) { SetChecked(!IsChecked(), redraw); }
    // Toggles only a box whose state is the one given.
    void ToggleIf(bool state, bool redraw) {
        if (IsChecked() == state) Toggle(redraw);
    }
};
