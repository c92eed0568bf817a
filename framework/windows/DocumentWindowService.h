#pragma once

// Installs the window layer's answers to what documents ask of their windows.
void InstallDocumentWindows();
