#pragma once
#include <cstdint>

class RMenuItemText;
class MenuItemPainter;

// The item datum of an owner-drawn menu item: its kind says which of the two pointers it
// holds, so the drawing never guesses the type behind the item's data.
struct OwnerDrawnItemData {
    enum class Kind : uint8_t { View = 0, Text = 1 };

    static OwnerDrawnItemData ForText(const RMenuItemText* text) {
        OwnerDrawnItemData data;
        data.kind = Kind::Text;
        data.text = text;
        return data;
    }
    static OwnerDrawnItemData ForView(MenuItemPainter* view) {
        OwnerDrawnItemData data;
        data.kind = Kind::View;
        data.view = view;
        return data;
    }

    Kind kind = Kind::Text;
    union {
        const RMenuItemText* text = nullptr;
        MenuItemPainter* view;
    };
};
