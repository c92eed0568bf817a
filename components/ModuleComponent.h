#pragma once
#include <cstdint>

#include "components/ComponentRecord.h"

// The fields of a module descriptor, from its 'Modu' resource.
struct ModuleFields {
    int16_t windowView = 0;
    int16_t menu = 0;
    int16_t toolPalette = 0;
    int16_t preferenceSwitch = 0;
    int16_t preferenceView = 0;
    int16_t preferenceDefaults = 0;
    uint32_t windowKind = 0;
    int16_t backgroundPattern = 0;
    int32_t contextMenu = 0;
};

// A window-content module, compiled into the program or supplied by an extension.
class TModuleComponent : public TExternalComponentRecord {
public:
    TModuleComponent(uint32_t family, uint32_t component, const char* name, InstanceCreator creator,
                     TExternComponentEntries* entries, const ModuleFields& fields)
        : TExternalComponentRecord(family, component, name, creator, entries), fields_(fields) {}

    const ModuleFields& GetModuleFields() const { return fields_; }

private:
    ModuleFields fields_;
};

// A 'Modu' resource as read: the record's texts and the module fields.
struct ModuleDescription {
    uint32_t family = 0;
    uint32_t component = 0;
    char name[64] = {};
    char secondName[64] = {};
    char version[32] = {};
    char comment[256] = {};
    ModuleFields fields;
};

// Reads 'Modu' from the resource chain: -5 when it is missing, -39 when it is shorter than
// its 450 bytes. A window View of 0 becomes 10002 and the window kind '****' the
// component's identifier; a text's length byte beyond its field is cut to the field.
ModuleDescription ReadModuleDescription(int16_t id);
// The same from a resource's bytes.
ModuleDescription ParseModuleDescription(const uint8_t* data, int32_t size);
