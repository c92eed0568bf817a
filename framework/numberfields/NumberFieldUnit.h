#pragma once

// Files the number field classes and the Return behaviour with the class registry.
void InitNumberFieldUnit();
