#include <array>

#include "winsys/api/WinUser.h"
#include "winsys/gdi/GdiObjects.h"

namespace {

std::array<HBRUSH, COLOR_INFOBK + 1> brushes{};

}  // namespace

// Made on first use as stock objects, so that no caller can delete them; each request
// takes up the colour's present value.
HBRUSH GetSysColorBrush(int index) {
    if (index < 0 || index >= static_cast<int>(brushes.size())) return nullptr;
    HBRUSH& brush = brushes[static_cast<size_t>(index)];
    BrushObject* object = FindBrush(brush);
    if (object == nullptr) {
        brush = CreateSolidBrush(GetSysColor(index));
        object = FindBrush(brush);
        if (object == nullptr) return nullptr;
        object->stock = true;
    }
    object->color = GetSysColor(index);
    return brush;
}
