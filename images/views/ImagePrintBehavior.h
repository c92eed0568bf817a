#pragma once
#include "framework/printing/TPrintBehavior.h"

// The image view's printing. The behaviour handles Print before the view hears of it, and
// the print dialog may take the application's target away: the target from before the
// command is set again afterwards, also when printing fails.
class TImagePrintBehavior : public TPrintBehavior {
public:
    bool HandleMenuCommand(int32_t number) override;
};
