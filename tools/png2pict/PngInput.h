#pragma once
#include <string>

#include "tools/png2pict/PictWriter.h"

// Reads a PNG file. A palette image of 8 bits or fewer stays indexed (unless direct is
// asked for); every other image becomes red, green and blue, grey expanded, 16-bit
// samples cut to their high byte and alpha dropped. Answers false with a message in
// *error when the file cannot be read or is larger than a picture may be.
bool ReadPng(const std::string& path, bool direct, PictImage* image, std::string* error);
