#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A resource source fragment that defines one 'PICT' resource from the picture's bytes as
// hex data (the resource compiler writes hex data of an undeclared type as it stands).
// The name, when not empty, is written as a resource-language text.
std::string PictResourceSource(const std::vector<uint8_t>& picture, int32_t id,
                               const std::string& name, const std::string& comment);
