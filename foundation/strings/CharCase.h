#pragma once
#include <cstdint>

// The case mapping of the platform's character set: ASCII letters, and on single-byte
// systems the accented letters of the Western code page. Bytes of double-byte
// characters are never passed here.
uint8_t UpperCaseByte(uint8_t byte);
uint8_t LowerCaseByte(uint8_t byte);
