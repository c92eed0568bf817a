#pragma once

// Installs the image documents and their commands into the image application's makers:
// the program calls it at start-up, before the application opens any image.
void InstallImageDocuments();
