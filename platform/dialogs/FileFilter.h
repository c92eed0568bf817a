#pragma once
#include <cstdint>

#include "foundation/containers/ElementArray.h"
#include "foundation/containers/PointerList.h"
#include "foundation/strings/RString.h"

// The filter of the file dialogs: (description, patterns) pairs, each part ended by a NUL,
// the whole by one more. A file type's pair is its name, " (", its patterns, ")", then the
// patterns again ("*.ext" for each extension, joined by ";"). When the types belong to
// several document kinds, one grouped pair per known document type that is the kind of a
// type comes first (its type is appended to kinds, an ElementArray of uint32_t); with
// allFiles the last pair is the all-files entry ('STR#' 400 item 1, "*.*").
//
// The block belongs to the caller (FreeMemory). An empty list gives an empty filter (just
// the all-files pair when asked for).
char* BuildFileFilter(const PointerList* types, bool allFiles, ElementArray* kinds);

// The type of a 1-based filter entry: a grouped document type, a file type's code, or
// '****' past them (the all-files entry).
uint32_t FilterEntryType(const PointerList* types, const ElementArray& kinds, int32_t entry);
// The 1-based entry of a type: its grouped entry, else its file type's (1 when not found).
int32_t FilterEntryOfType(const PointerList* types, const ElementArray& kinds, uint32_t type);
// The 1-based entry of a file type's own pair, after the grouped ones (1 when not found).
int32_t FilterEntryOfFileType(const PointerList* types, const ElementArray& kinds, uint32_t type);

// Gives the name the extension: appended after a "." when the name has none, replacing
// the text after the last "." when that has at most three characters.
void FixNameExtension(RString& name, const char* extension);
