#pragma once
#include <cstdint>

#include "framework/dialogitems/RIconControl.h"

// The icon that folds a dialog to its easy part and back. In expert mode (the start) the
// dialog has its full size; a click remembers that size and cuts the dialog at the
// switch's bottom edge, or at its right edge when the switch follows the dialog's width
// (determiner 4); the next click restores the remembered size exactly. It shows icon N in
// expert mode, N + 1 in easy mode and N + 2 while pressed.
class TEasyExpertSwitch : public RIcon {
public:
    void ReadFields(RObjectStream& stream) override;
    void* DoEvent(int32_t number, RObject* source, void* data) override;
    void RedrawHilite() override;

    bool IsExpert() const { return expert_; }

private:
    int32_t ShownKey() const { return keys_[expert_ ? 0 : 1]; }
    void Toggle(RView* root);

    bool expert_ = true;
    LongPoint rememberedSize_ = {0, 0};
    // Keys of icons N, N + 1 and N + 2.
    int32_t keys_[3] = {};
};
