#pragma once

// The scene model's start-up for maps and shared data: the 'mptr'/'mvtr' map factory of
// the component layer, the file-reference table behind the shared items' unregistration,
// the reader of images stored as a path record (the format plug-in that reads the file),
// and the kinds of shared data objects: 'MOVI' (only when the image layer's AVI maker
// answers a movie), 'IMAP' and 'MMAP'.
void StartSceneMaps();
// Puts the hooks back and ends the table.
void StopSceneMaps();
