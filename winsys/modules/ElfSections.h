#pragma once
#include <cstdint>
#include <span>

// Finds a named section in the bytes of a 64-bit little-endian ELF file without mapping
// or running it. Every offset and size is checked against the file's bytes.

enum class ElfSectionResult { Found, Absent, Malformed };

ElfSectionResult FindElfSection(std::span<const uint8_t> file, const char* name,
                                std::span<const uint8_t>& section);
