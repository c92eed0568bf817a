#pragma once
#include <string>

#include "tools/png2pict/PictWriter.h"

// Reads a PNG file as red, green and blue: palettes and grey expanded, 16-bit samples cut
// to their high byte and alpha dropped. (The program's picture reader applies no colour
// table, so a picture keeps its colours only as direct pixels.) Answers false with a
// message in *error when the file cannot be read or is larger than a picture may be.
bool ReadPng(const std::string& path, PictImage* image, std::string* error);
