#include "tools/rescomp/ModuleTableWriter.h"

#include <map>

namespace rescomp {

namespace {

void AppendLittle32(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
}

std::string TypeName(const std::string& type) {
    return type.substr(0, type.find_last_not_of(' ') + 1);
}

}  // namespace

std::string WriteModuleTable(const std::vector<CompiledResource>& resources) {
    for (const CompiledResource& resource : resources)
        if (resource.id < 0)
            throw CompileError(resource.where, "a module's resource IDs must be 0 or more");
    bool named = false;
    for (const CompiledResource& resource : resources) named = named || resource.name.has_value();
    const uint32_t entrySize = named ? 20 : 16;
    uint32_t offset = 8 + entrySize * static_cast<uint32_t>(resources.size());
    std::string names;
    std::map<std::string, uint32_t> nameOffsets;
    auto addName = [&](const std::string& name) {
        if (nameOffsets.emplace(name, offset + names.size()).second) names += name + '\0';
    };
    for (const CompiledResource& resource : resources) {
        addName(TypeName(resource.type));
        if (resource.name) addName(*resource.name);
    }
    std::string table = named ? "VRS2" : "VRS1";
    AppendLittle32(table, static_cast<uint32_t>(resources.size()));
    uint32_t dataOffset = offset + static_cast<uint32_t>(names.size());
    for (const CompiledResource& resource : resources) {
        AppendLittle32(table, nameOffsets[TypeName(resource.type)]);
        AppendLittle32(table, static_cast<uint32_t>(resource.id));
        AppendLittle32(table, dataOffset);
        AppendLittle32(table, static_cast<uint32_t>(resource.data.size()));
        if (named) AppendLittle32(table, resource.name ? nameOffsets[*resource.name] : 0);
        dataOffset += static_cast<uint32_t>(resource.data.size());
    }
    table += names;
    for (const CompiledResource& resource : resources) table += resource.data;
    return table;
}

}  // namespace rescomp
