/*
 * Looks a section up by name in raw ELF bytes. FindElfSection checks the file header, cuts out the
 * table of section headers and the section that holds their names, and then compares names one
 * header at a time. The span it returns points into the caller's bytes, so it lasts only as long
 * as they do.
 */
#include "winsys/modules/ElfSections.h"

#include <cstring>

namespace {

constexpr uint64_t kHeaderSize = 64;
constexpr uint64_t kSectionHeaderSize = 64;
constexpr uint32_t kNoBits = 8;

uint64_t ReadLittle(std::span<const uint8_t> bytes, uint64_t offset, int size) {
    uint64_t value = 0;
    // Going from the last byte to the first makes the result independent of the host's byte order:
    // 0x34 0x12 gives 0x1234. The caller must have checked the range.
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes[offset + i];
    return value;
}

// The range [offset, offset + size) of the file, when it lies inside.
bool Slice(std::span<const uint8_t> file, uint64_t offset, uint64_t size,
           std::span<const uint8_t>& slice) {
    // The size is compared with what remains after the offset, because offset + size could wrap
    // round and seem to fit.
    if (offset > file.size() || size > file.size() - offset) return false;
    slice = file.subspan(offset, size);
    return true;
}

struct SectionHeader {
    uint32_t nameOffset;
    uint32_t kind;
    uint64_t offset;
    uint64_t size;
};

SectionHeader ReadSectionHeader(std::span<const uint8_t> header) {
    return {static_cast<uint32_t>(ReadLittle(header, 0, 4)),
            static_cast<uint32_t>(ReadLittle(header, 4, 4)), ReadLittle(header, 24, 8),
            ReadLittle(header, 32, 8)};
}

bool NameIs(std::span<const uint8_t> names, uint32_t offset, const char* name) {
    size_t length = std::strlen(name);
    // There must be room for the name and its NUL: a name of 5 characters needs 6 bytes, so
    // exactly 5 remaining is too few.
    if (offset > names.size() || names.size() - offset <= length) return false;
    return std::memcmp(names.data() + offset, name, length) == 0 && names[offset + length] == 0;
}

}  // namespace

ElfSectionResult FindElfSection(std::span<const uint8_t> file, const char* name,
                                std::span<const uint8_t>& section) {
    static constexpr uint8_t kIdent[] = {0x7F, 'E', 'L', 'F', 2, 1};
    // The last header field read below ends at 0x3E + 2 = 64, just inside the size demanded here.
    if (file.size() < kHeaderSize || std::memcmp(file.data(), kIdent, sizeof kIdent) != 0)
        return ElfSectionResult::Malformed;
    uint64_t tableOffset = ReadLittle(file, 0x28, 8);
    uint64_t entrySize = ReadLittle(file, 0x3A, 2);
    uint64_t count = ReadLittle(file, 0x3C, 2);
    uint64_t namesIndex = ReadLittle(file, 0x3E, 2);
    if (count == 0) return ElfSectionResult::Absent;
    std::span<const uint8_t> table;
    // Entry size and count are 16-bit values, so their product cannot overflow. Entries longer
    // than 64 bytes are accepted, and the walk steps by the size the file states.
    if (entrySize < kSectionHeaderSize || namesIndex >= count ||
        !Slice(file, tableOffset, entrySize * count, table))
        return ElfSectionResult::Malformed;
    SectionHeader namesHeader = ReadSectionHeader(table.subspan(namesIndex * entrySize));
    std::span<const uint8_t> names;
    if (!Slice(file, namesHeader.offset, namesHeader.size, names))
        return ElfSectionResult::Malformed;
    for (uint64_t i = 0; i < count; ++i) {
        SectionHeader header = ReadSectionHeader(table.subspan(i * entrySize));
        if (!NameIs(names, header.nameOffset, name)) continue;
        // A section of this kind has no bytes in the file, so its offset and size describe nothing
        // that could be returned.
        if (header.kind == kNoBits || !Slice(file, header.offset, header.size, section))
            return ElfSectionResult::Malformed;
        return ElfSectionResult::Found;
    }
    return ElfSectionResult::Absent;
}
