#include "winsys/modules/ResourceTable.h"

#include <strings.h>

#include <cstring>

#include "winsys/modules/ElfSections.h"

namespace {

// "VRS1" entries of 16 bytes; "VRS2" entries add the offset of the resource's name.
constexpr uint8_t kMagic[3] = {'V', 'R', 'S'};
constexpr uint64_t kHeaderSize = 8;

uint32_t ReadLittle32(std::span<const uint8_t> bytes, uint64_t offset) {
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
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0 ||
        (bytes[3] != '1' && bytes[3] != '2'))
        return std::nullopt;
    const bool named = bytes[3] == '2';
    const uint64_t entrySize = named ? 20 : 16;
    uint64_t count = ReadLittle32(bytes, 4);
    if (count > (bytes.size() - kHeaderSize) / entrySize) return std::nullopt;
    ModuleResourceTable table;
    table.bytes_.assign(bytes.begin(), bytes.end());
    table.entries_.reserve(count);
    for (uint64_t i = 0; i < count; ++i) {
        uint64_t at = kHeaderSize + i * entrySize;
        std::optional<std::string> type = ReadText(bytes, ReadLittle32(bytes, at));
        uint32_t id = ReadLittle32(bytes, at + 4);
        uint32_t offset = ReadLittle32(bytes, at + 8);
        uint32_t size = ReadLittle32(bytes, at + 12);
        const uint32_t nameOffset = named ? ReadLittle32(bytes, at + 16) : 0;
        std::optional<std::string> name =
            nameOffset != 0 ? ReadText(bytes, nameOffset) : std::string();
        if (!type || type->empty() || !name || id > 0xFFFF || offset > bytes.size() ||
            size > bytes.size() - offset)
            return std::nullopt;
        table.entries_.push_back(
            {std::move(*type), static_cast<uint16_t>(id), offset, size, std::move(*name)});
    }
    return table;
}

const ModuleResourceTable::Entry* ModuleResourceTable::Find(const char* type, uint16_t id) const {
    for (const Entry& entry : entries_)
        if (entry.id == id && strcasecmp(entry.type.c_str(), type) == 0) return &entry;
    return nullptr;
}

const ModuleResourceTable::Entry* ModuleResourceTable::FindNamed(const char* type,
                                                                 const char* name) const {
    for (const Entry& entry : entries_)
        if (!entry.name.empty() && strcasecmp(entry.name.c_str(), name) == 0 &&
            strcasecmp(entry.type.c_str(), type) == 0)
            return &entry;
    return nullptr;
}

bool ModuleResourceTable::HasType(const char* type) const {
    for (const Entry& entry : entries_)
        if (strcasecmp(entry.type.c_str(), type) == 0) return true;
    return false;
}

bool ModuleResourceTable::Holds(const Entry* entry) const {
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
