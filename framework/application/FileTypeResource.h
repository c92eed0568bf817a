#pragma once
#include <cstdint>

class PointerList;
class RReadStream;

// 'FTYP' resources: the file types that the open and save dialogs offer. Big-endian: a
// 16-bit count of types; for each, its four-character type code, its name (NUL-terminated,
// at most 31 characters), a 16-bit count of 4-byte values that are skipped, and a 16-bit
// count of extension codes. An extension code is padded with blanks: its fourth
// character is always dropped, a blank third and then a blank second character too
// ('TXT ' gives TXT, 'BM  ' gives BM, 'JPEG' gives JPE).

inline constexpr uint32_t kFileTypeResourceType = 0x46545950;  // 'FTYP'
inline constexpr int16_t kDocumentFileTypesID = 1000;

// Appends one FileTypeRecord per type to the list, in resource order. Data that ends
// early raises -39, a name longer than 31 characters -7; the records read before stay in
// the list.
void ReadFileTypeList(RReadStream& stream, PointerList* list);
// Reads 'FTYP' of the ID; -5 when it is missing.
void ReadFileTypeResource(int16_t resourceID, PointerList* list);
// The extension code that a padded code of the resource stands for.
uint32_t ExtensionOfPaddedCode(uint32_t code);
