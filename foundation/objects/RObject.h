#pragma once
#include <cstddef>
#include <cstdint>

#include "foundation/memory/PooledObject.h"

class RObjectStream;

// Root class of the program's objects. Objects are allocated zero-filled from the
// program's allocator and deleted by their owner.
//
// The virtual operations keep their slot order: the deleting destructor (Destroy), Changed,
// IsDependencyManaged, ReadFrom. The dependency hooks are kept so that callers of the
// notification scheme have something to call; they have no effect.
class RObject : public PooledObject {
public:
    virtual ~RObject();
    // Told of a change: change is the change's number (for commands, their command number
    // when done and 101 when undone), changedBy the object that made it.
    virtual void Changed(int32_t change, RObject* changedBy);
    virtual bool IsDependencyManaged() const { return true; }
    // Reads the object's own fields from an object stream.
    virtual void ReadFrom(RObjectStream& stream);

    void Destroy() { delete this; }
    void RegisterDependent(RObject* dependent);
    void ForgetDependencies();
};
