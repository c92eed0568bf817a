#pragma once

// Files the scroll view classes with the class registry (their creators live in this unit,
// so linking it is enough) and maps 'scrl' to "RScrollView". The application runs it while
// it initialises the framework units.
void InitScrollViewUnit();
