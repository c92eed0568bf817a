#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The resource table of one module, parsed from the bytes of its ".rsrc" section (layout
// in docs/module-resources.md). Parsing checks every offset, so each entry's data lies
// inside the table.
class ModuleResourceTable {
public:
    struct Entry {
        std::string type;
        // Named resources have a name and no number.
        std::string name;
        uint16_t id;
        uint32_t offset;
        uint32_t size;
    };

    // Nothing when the bytes are not a well-formed table.
    static std::optional<ModuleResourceTable> Parse(std::span<const uint8_t> bytes);

    // Types compare without regard to case.
    const Entry* Find(const char* type, uint16_t id) const;
    // Names compare without regard to case too.
    const Entry* FindNamed(const char* type, const char* name) const;
    bool HasType(const char* type) const;
    const std::vector<Entry>& Entries() const { return entries_; }
    bool Holds(const Entry* entry) const;
    const uint8_t* DataOf(const Entry& entry) const { return bytes_.data() + entry.offset; }

private:
    std::vector<uint8_t> bytes_;
    std::vector<Entry> entries_;
};

// The resource table of an ELF file's bytes: an empty table when it has no ".rsrc"
// section, nothing when the file or its table is malformed.
std::optional<ModuleResourceTable> ReadModuleResourceTable(std::span<const uint8_t> file);
