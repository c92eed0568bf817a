// The system menus of floating palettes: the first for palettes that may stop floating,
// the second for the others.

include "types.r";

const kFloatCommand = 0xE000;
const kCloseCommand = 0xF060;

resource 'MENU' (1, "ToggleFloatMenu") {
    { "Floatable", { { "Do Not &Float", kFloatCommand }, { "-", 0 }, { "&Close", kCloseCommand } } },
    { "Fixed", { { "&Close", kCloseCommand } } },
}
