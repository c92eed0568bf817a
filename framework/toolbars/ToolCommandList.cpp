/*
 * Clears, searches and replays a recorded list of commands; duplicates are kept, so a repeated
 * command is enabled once for each time it was added.
 */
#include "framework/toolbars/ToolCommandList.h"

#include <algorithm>

#include "framework/toolbars/ToolbarList.h"

void ToolCommandList::Clear() {
    commands_.clear();
    firstModeTool_ = 0;
}

void ToolCommandList::EnableAll() const {
    for (int16_t command : commands_) EnableToolInToolbars(command, true);
}

bool ToolCommandList::Contains(int16_t command) const {
    return std::find(commands_.begin(), commands_.end(), command) != commands_.end();
}
