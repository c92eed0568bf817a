#pragma once

// Views, the drawing focus and the shared offscreen belong to the program's own thread
// (cooperative threads share it). Debug builds check each use; release builds check
// nothing.
void AssertOnProgramThread();
