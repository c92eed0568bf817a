#pragma once

#include "foundation/utilities/RIterator.h"

// The host entries through which an extension walks an iterator the host handed it (a
// deformer's list of records): each runs behind the extension boundary. A null iterator
// does nothing and has no next item.
extern "C" void ZTXIteratorReset(RIterator* iterator);
extern "C" void* ZTXIteratorNext(RIterator* iterator);

// Adds both to the host entry list: part of the start-up's host-entry step.
void AddIteratorHostEntries();
