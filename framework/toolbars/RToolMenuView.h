#pragma once
#include <cstdint>

#include "framework/menus/RMenuView.h"

class RString;
struct ToolRecord;

// The strip of a tool's variants that a toolbar pops up: one icon per variant, dimmed when
// the variant is disabled, with the hilited variant's title and key as a tooltip beside
// the strip.
class RToolMenuView : public RMenuView {
public:
    // The strip the class registry makes is empty.
    RToolMenuView() = default;
    RToolMenuView(int16_t itemWidth, int16_t itemHeight, int16_t itemCount, bool horizontal,
                  ToolRecord* tool);

    void DrawItem(int16_t item, const ShortRect& rect, bool selected) override;

    // " (K)" for key k; nothing for key 0.
    static void AppendKeyToTitle(RString& text, uint16_t key);

private:
    ToolRecord* tool_ = nullptr;
    int32_t lastTipIcon_ = -1;
};
