#pragma once

// Installs the image-sequence movie kind and writer among the image layer's makers and
// registers the sequence options dialog by name.
void InstallImageSequences();
