#include "foundation/objects/RObject.h"

#include "foundation/memory/Memory.h"

void* RObject::operator new(size_t size) { return AllocateZeroed(size); }
void RObject::operator delete(void* address) { FreeObjectMemory(address); }
