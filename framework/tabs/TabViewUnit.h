#pragma once

// Files the tab views and the right-edge views in the class registry.
void InitTabViewUnit();
