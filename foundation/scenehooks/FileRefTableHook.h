#pragma once

// The one service of the scene model's file-reference table that the foundation needs:
// removing an item from every kind of the table. The scene model installs it; until then
// no item can be registered, so there is nothing to remove.
using FileRefUnregisterFunction = void (*)(void* item);

void SetFileRefUnregisterFunction(FileRefUnregisterFunction function);
// Clears the table's entries whose item is the given one; nothing when it is not there.
void UnregisterFromFileRefTable(void* item);
