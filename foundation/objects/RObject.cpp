#include "foundation/objects/RObject.h"

#include "foundation/memory/Memory.h"

RObject::~RObject() {
    if (IsDependencyManaged()) ForgetDependencies();
}

void RObject::Changed(int32_t, RObject*) {}

void RObject::ReadFrom(RObjectStream&) {}

void RObject::RegisterDependent(RObject*) {}

void RObject::ForgetDependencies() {}

void* RObject::operator new(size_t size) {
    return AllocateZeroed(size);
}
void RObject::operator delete(void* address) {
    FreeObjectMemory(address);
}
