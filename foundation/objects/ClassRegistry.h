#pragma once
#include <cstdint>

#include "foundation/objects/RObject.h"
#include "foundation/strings/FixedStrings.h"

// Creation of objects by class name and by four-character class ID.
//
// Every class that templates may name has one static creator, filed at static
// initialisation under its upper-cased name in a 256-bucket registry; lookups upper-case
// the name they are given, so they ignore letter case. A second table maps class IDs to
// class names. Failures: -7 a name longer than 31 bytes, -5 a creator that made nothing,
// 35524 a class ID without a name, 35525 a name without a creator (the name is kept for
// alerts, GetLastMissingClassName), -32768 a class ID registered with an empty name.
//
// A creator's object file must be linked for it to register: a class that only templates
// name needs its unit referenced, or its library linked whole.

class RClassCreator {
public:
    virtual ~RClassCreator() = default;
    // A new, constructed object of the class.
    virtual RObject* Create() const = 0;

    const RString31& GetClassName() const { return className_; }

protected:
    // Upper-cases the name and files the creator in the registry.
    explicit RClassCreator(const char* className);

private:
    RString31 className_;
};

template <typename Class>
class RClassCreatorOf final : public RClassCreator {
public:
    explicit RClassCreatorOf(const char* className) : RClassCreator(className) {}
    RObject* Create() const override { return new Class; }
};

// Registers Class under its own name, or under another name (several names may create
// one class). Use once per name, at namespace scope in the class's source file.
#define REGISTER_CLASS_AS(Class, Name)                                            \
    static_assert(sizeof(#Name) <= 32, "class names have at most 31 characters"); \
    namespace {                                                                   \
    const RClassCreatorOf<Class> gCreatorOf_##Class##_As_##Name(#Name);           \
    }
#define REGISTER_CLASS(Class) REGISTER_CLASS_AS(Class, Class)

// The bucket of an (upper-cased) class name.
uint8_t HashClassName(const char* text);

// Files the creator in the bucket of its name; a name filed twice finds the first creator.
void RegisterClassCreator(RClassCreator* creator);

// Whether the name (in any letter case) has a creator; false for names over 31 bytes.
bool IsClassNameRegistered(const char* name);
// A new object of the named class, or null for a name without a creator.
RObject* CreateObjectByClassName(const char* name);
// As CreateObjectByClassName; a name without a creator is kept and raises 35525.
RObject* CreateObjectByClassNameOrFail(const char* name);

// Maps the class ID to the name, replacing an earlier name.
void RegisterClassId(const char* name, uint32_t classId);
// Copies the registered name into name and answers true; leaves name alone otherwise.
bool LookupClassNameById(uint32_t classId, RString& name);
// Raises 35524 for an ID without a name, else creates by that name (or raises 35525).
RObject* CreateObjectByClassId(uint32_t classId);
// By name when the name is not empty, else by class ID.
RObject* CreateObjectByIdOrName(uint32_t classId, const char* name);
// Empties the class ID table.
void StartClassIdTable();

// The last name that CreateObjectByClassNameOrFail found no creator for; alerts show it
// for ^3.
const RString63& GetLastMissingClassName();
