#pragma once

// Files the colour buttons, editors, choosers and the colour window with the class
// registry.
void InitColorUnit();
