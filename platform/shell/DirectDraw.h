#pragma once

struct DirectDrawRecord;

// The display-drawing library is looked for by its bare name only; a bare name is never
// searched for in any folder (current, document or library path), and the library does
// not exist on this platform, so the record stays null and the program draws without it.
void LoadDirectDraw();
void UnloadDirectDraw();
