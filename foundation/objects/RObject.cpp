/*
 * Supplies empty bodies for change notification and field reading, which subclasses override when
 * needed.
 */
#include "foundation/objects/RObject.h"

RObject::~RObject() {
    if (IsDependencyManaged()) ForgetDependencies();
}

void RObject::Changed(int32_t, RObject*) {}

void RObject::ReadFrom(RObjectStream&) {}

void RObject::RegisterDependent(RObject*) {}

void RObject::ForgetDependencies() {}
