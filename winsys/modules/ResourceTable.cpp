/*
 * Parses a module's resource section into a list of entries and answers lookups on it.
 * ReadModuleResourceTable finds the section in the file and Parse checks it whole: one bad entry
 * rejects the entire table, so the lookups need no checks of their own. The table keeps its own
 * copy of the section, and the offsets in its entries count from the start of that copy.
 */
#include "winsys/modules/ResourceTable.h"

#include <strings.h>

#include <cstring>

#include "winsys/modules/ElfSections.h"

namespace {

constexpr uint8_t kMagic[4] = {'V', 'R', 'S', '1'};
constexpr uint64_t kHeaderSize = 8;
constexpr uint64_t kEntrySize = 16;
constexpr uint32_t kNamedResource = 0x80000000;

uint32_t ReadLittle32(std::span<const uint8_t> bytes, uint64_t offset) {
    // Each byte is widened to unsigned before its shift, since a top byte of 0x80 or more would
    // otherwise be shifted into the sign of an int. Four bytes must lie at the offset.
    return static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<uint32_t>(bytes[offset + 2]) << 16 |
           static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

// The NUL-terminated text at the offset, when its NUL lies inside the bytes.
std::optional<std::string> ReadText(std::span<const uint8_t> bytes, uint32_t offset) {
    if (offset >= bytes.size()) return std::nullopt;
    const void* end = std::memchr(bytes.data() + offset, 0, bytes.size() - offset);
    if (end == nullptr) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(bytes.data() + offset),
                       static_cast<const uint8_t*>(end) - (bytes.data() + offset));
}

}  // namespace

std::optional<ModuleResourceTable> ModuleResourceTable::Parse(std::span<const uint8_t> bytes) {
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    uint64_t count = ReadLittle32(bytes, 4);
    // Dividing the space, not multiplying the count, rules out overflow and also bounds the
    // reservation below. A section of 40 bytes has room for (40 - 8) / 16 = 2 entries.
    if (count > (bytes.size() - kHeaderSize) / kEntrySize) return std::nullopt;
    ModuleResourceTable table;
    // The input may be freed once parsing is over, while DataOf goes on giving out addresses in
    // this copy.
    table.bytes_.assign(bytes.begin(), bytes.end());
    table.entries_.reserve(count);
    for (uint64_t i = 0; i < count; ++i) {
        uint64_t at = kHeaderSize + i * kEntrySize;
        std::optional<std::string> type = ReadText(bytes, ReadLittle32(bytes, at));
        uint32_t id = ReadLittle32(bytes, at + 4);
        uint32_t offset = ReadLittle32(bytes, at + 8);
        uint32_t size = ReadLittle32(bytes, at + 12);
        std::optional<std::string> name = std::string();
        // With the top bit set, the rest of the field is the offset of a name; without it, the
        // field is the number itself and must fit in 16 bits.
        if ((id & kNamedResource) != 0) name = ReadText(bytes, id & ~kNamedResource);
        bool named = (id & kNamedResource) != 0;
        // An empty name is refused for a named entry because, in the finished table, an empty name
        // is what marks an entry as numbered.
        if (!type || type->empty() || !name || (named && name->empty()) ||
            (!named && id > 0xFFFF) || offset > bytes.size() || size > bytes.size() - offset)
            return std::nullopt;
        table.entries_.push_back({std::move(*type), std::move(*name),
                                  named ? uint16_t{0} : static_cast<uint16_t>(id), offset, size});
    }
    return table;
}

const ModuleResourceTable::Entry* ModuleResourceTable::Find(const char* type, uint16_t id) const {
    // Named entries carry the number 0, so without the test for an empty name a search for 0 could
    // return one of them. Of duplicates, the first wins.
    for (const Entry& entry : entries_)
        if (entry.name.empty() && entry.id == id && strcasecmp(entry.type.c_str(), type) == 0)
            return &entry;
    return nullptr;
}

const ModuleResourceTable::Entry* ModuleResourceTable::FindNamed(const char* type,
                                                                 const char* name) const {
    // The name must not be empty: it would match the numbered entries, whose names are empty.
    for (const Entry& entry : entries_)
        if (strcasecmp(entry.name.c_str(), name) == 0 && strcasecmp(entry.type.c_str(), type) == 0)
            return &entry;
    return nullptr;
}

bool ModuleResourceTable::HasType(const char* type) const {
    for (const Entry& entry : entries_)
        if (strcasecmp(entry.type.c_str(), type) == 0) return true;
    return false;
}

bool ModuleResourceTable::Holds(const Entry* entry) const {
    // Only addresses are compared and the entry is not read, so a stale or foreign pointer can be
    // tested too. Entries stay at their addresses because the list does not change after parsing.
    return !entries_.empty() && entry >= entries_.data() &&
           entry < entries_.data() + entries_.size();
}

std::optional<ModuleResourceTable> ReadModuleResourceTable(std::span<const uint8_t> file) {
    std::span<const uint8_t> section;
    switch (FindElfSection(file, ".rsrc", section)) {
        case ElfSectionResult::Found:
            return ModuleResourceTable::Parse(section);
        case ElfSectionResult::Absent:
            return ModuleResourceTable{};
        case ElfSectionResult::Malformed:
            break;
    }
    return std::nullopt;
}
