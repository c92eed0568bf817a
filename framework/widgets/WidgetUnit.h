#pragma once

// Files the small widget classes with the class registry.
void InitWidgetUnit();
