#pragma once

// Registers the toolbar classes by name.
void InitToolbarUnit();
