#pragma once

// Files the button, check box, radio button and pop-up classes with the class registry
// (their creators live in this unit, so linking it is enough).
void InitButtonUnit();
