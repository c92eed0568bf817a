#pragma once
#include "framework/fields/REditText.h"

// Event of a text handed to the edit engine.
inline constexpr int32_t kTextChangedEvent = 1501;

// An edit text that sends itself 1501 whenever it hands a stored text to its engine, so
// that its owner learns of every text set by the program.
class TVEditText : public REditText {
public:
    void SetText(const RString& text, bool redraw) override;
};
