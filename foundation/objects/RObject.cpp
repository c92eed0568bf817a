#include "foundation/objects/RObject.h"

#include <new>

#include "foundation/memory/Memory.h"

RObject::~RObject() {
    if (IsDependencyManaged()) ForgetDependencies();
}

void RObject::Changed(int32_t, RObject*) {}

void RObject::ReadFrom(RObjectStream&) {}

void RObject::RegisterDependent(RObject*) {}

void RObject::ForgetDependencies() {}

void* RObject::operator new(size_t size) {
    void* block = AllocateZeroed(size);
    // Only when no catch frame took the failure: a constructor must never run on null.
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

void RObject::operator delete(void* address) {
    FreeObjectMemory(address);
}
