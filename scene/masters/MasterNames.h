#pragma once
#include <cstdint>

class PointerList;
class RStream;
class RString;
class TInstanciableBase;

// The names of a scene's masters: a list kept sorted ignoring case, in which no two names
// are equal (case-sensitively).

// Strips up to nine trailing digits and one blank before them, then appends a blank and
// their value plus one: Cube becomes Cube 1, Cube9 becomes Cube 10. The base is cut back
// by whole characters until the result fits the string's capacity.
void MakeNameUnique(RString& name);

// Walks the list from its first entry: a name equal to an entry's is made unique and the
// walk starts again; the master goes before the first entry whose name sorts after it
// ignoring case, else at the end. The name is left in name for the caller to give.
void InsertInNameOrder(PointerList& masters, TInstanciableBase* master, RString& name);

// A name read from a block: a longer one from another writer keeps the whole characters
// that fit.
void ReadFittingName(RStream& stream, RString& name);
