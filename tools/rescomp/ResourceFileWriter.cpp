/*
 * Builds the whole resource file in memory as one string. Resources are first grouped by type; one
 * pass over the groups then fills the data, reference, name and type buffers side by side, a
 * buffer's current size giving the offset of its next entry. The header comes after that pass
 * because it needs the final sizes. An offset too large for its field raises a CompileError at a
 * resource.
 */
#include "tools/rescomp/ResourceFileWriter.h"

#include <cstdint>

namespace rescomp {

namespace {

constexpr uint32_t kDataOffset = 256;
constexpr uint32_t kTypeListOffset = 28;
constexpr uint32_t kLargestDataOffset = 0xFFFFFF;
constexpr uint32_t kLargestMapOffset = 0xFFFF;
constexpr uint16_t kNoName = 0xFFFF;

// Appends the low width bytes of value and drops higher bits silently, so callers check ranges
// first: Put(out, 0x1234, 2) appends 0x12, 0x34.
void Put(std::string& out, uint32_t value, int width) {
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

struct TypeGroup {
    std::string type;
    std::vector<const CompiledResource*> resources;
};

// The groups point into resources, which must outlive them unchanged.
std::vector<TypeGroup> GroupByType(const std::vector<CompiledResource>& resources) {
    std::vector<TypeGroup> groups;
    for (const CompiledResource& resource : resources) {
        if (resource.type.size() != 4)
            throw CompileError(resource.where, "a resource file's types have four characters");
        TypeGroup* group = nullptr;
        for (TypeGroup& candidate : groups) {
            if (candidate.type == resource.type) group = &candidate;
        }
        // Growing groups may move its elements; group stays valid because it is looked up afresh
        // for each resource.
        if (!group) group = &groups.emplace_back(TypeGroup{resource.type, {}});
        group->resources.push_back(&resource);
    }
    return groups;
}

void CheckMapOffset(size_t offset, const CompiledResource& resource) {
    if (offset > kLargestMapOffset)
        Fail(resource.where, "the resource map grows beyond 64 KB at this resource");
}

}  // namespace

std::string WriteResourceFile(const std::vector<CompiledResource>& resources) {
    const std::vector<TypeGroup> groups = GroupByType(resources);

    std::string data;
    std::string references;
    std::string names;
    std::string types;
    // Counts from the type list's start: a 2-byte count plus 8 bytes per type, so with two types
    // the first reference list is at 18.
    const size_t referencesStart = 2 + 8 * groups.size();
    // With no resources this wraps to 0xFFFF.
    Put(types, static_cast<uint32_t>(groups.size() - 1), 2);
    for (const TypeGroup& group : groups) {
        types += group.type;
        Put(types, static_cast<uint32_t>(group.resources.size() - 1), 2);
        CheckMapOffset(referencesStart + references.size(), *group.resources.front());
        Put(types, static_cast<uint32_t>(referencesStart + references.size()), 2);
        for (const CompiledResource* resource : group.resources) {
            // Only a resource's start must fit 24 bits; the last one may run past 16 MB.
            if (data.size() > kLargestDataOffset)
                Fail(resource->where, "the data area grows beyond 16 MB at this resource");
            uint32_t nameOffset = kNoName;
            if (resource->name) {
                // 0xFFFF marks a nameless resource, so the last usable name offset is 0xFFFE.
                if (names.size() >= kNoName)
                    Fail(resource->where, "the name list grows beyond 64 KB at this resource");
                nameOffset = static_cast<uint32_t>(names.size());
                Put(names, static_cast<uint32_t>(resource->name->size()), 1);
                names += *resource->name;
            }
            Put(references, static_cast<uint16_t>(resource->id), 2);
            Put(references, nameOffset, 2);
            Put(references, resource->attributes, 1);
            Put(references, static_cast<uint32_t>(data.size()), 3);
            Put(references, 0, 4);
            // Leaves room for the 4-byte length prefix.
            if (resource->data.size() > UINT32_MAX - 4)
                Fail(resource->where, "resource is too large");
            Put(data, static_cast<uint32_t>(resource->data.size()), 4);
            data += resource->data;
        }
    }
    // One unnamed resource gives 28 + 10 + 12 = 50.
    const size_t nameListOffset = kTypeListOffset + types.size() + references.size();
    if (nameListOffset > kLargestMapOffset)
        Fail(resources.back().where, "the resource map grows beyond 64 KB");

    const uint64_t mapOffset = kDataOffset + data.size();
    const uint64_t mapLength = nameListOffset + names.size();
    if (mapOffset + mapLength > UINT32_MAX)
        Fail(resources.back().where, "the file grows beyond 4 GB");
    std::string header;
    Put(header, kDataOffset, 4);
    Put(header, static_cast<uint32_t>(mapOffset), 4);
    Put(header, static_cast<uint32_t>(data.size()), 4);
    Put(header, static_cast<uint32_t>(mapLength), 4);

    std::string file = header;
    // Only the copy at the file's start is padded; header itself stays 16 bytes for the map.
    file.resize(kDataOffset, '\0');
    file += data;
    file += header;
    Put(file, 0, 4);
    Put(file, 0, 2);
    Put(file, 0, 2);
    Put(file, kTypeListOffset, 2);
    Put(file, static_cast<uint32_t>(nameListOffset), 2);
    file += types;
    file += references;
    file += names;
    return file;
}

}  // namespace rescomp
