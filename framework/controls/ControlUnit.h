#pragma once

// Files the control classes with the class registry (their creators live in this unit, so
// linking it is enough) and maps their class IDs: 'cntl' to "RControl", 'sbar' to
// "RScrollBar". The application runs it while it initialises the framework units.
void InitControlUnit();
