#pragma once

// Files the program-drawn button and the hidden pop-up view in the class registry.
void InitDrawnButtonUnit();
