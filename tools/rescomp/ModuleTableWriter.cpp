/*
 * Builds the table in two passes over the resources: the first collects the texts and fixes their
 * offsets, the second writes the entries that refer to them. The entries have a fixed size, so the
 * start of the texts is known before anything is written, and the start of the data once all texts
 * are gathered. Entries, texts and data must be appended in just this order for the offsets to
 * hold.
 */
#include "tools/rescomp/ModuleTableWriter.h"

#include <map>

namespace rescomp {

namespace {

// The lowest byte goes first: 0x12345678 is written as 78 56 34 12.
void AppendLittle32(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
}

// The top bit tells a name offset from a plain ID in the same field.
constexpr uint32_t kNamedResource = 0x80000000;

// A type of blanks only gives an empty text: find_last_not_of returns npos, and npos + 1 wraps to
// 0.
std::string TypeName(const std::string& type) {
    return type.substr(0, type.find_last_not_of(' ') + 1);
}

}  // namespace

std::string WriteModuleTable(const std::vector<CompiledResource>& resources) {
    for (const CompiledResource& resource : resources)
        if (resource.id < 0)
            throw CompileError(resource.where, "a module's resource IDs must be 0 or more");
    // With one resource the texts start at 8 + 16 = 24; if "ABC" is the only text, it takes 4
    // bytes with its NUL and the data starts at 28.
    uint32_t offset = 8 + 16 * static_cast<uint32_t>(resources.size());
    // Type names and resource names share one list of texts, each written once.
    std::string names;
    std::map<std::string, uint32_t> nameOffsets;
    auto addText = [&](const std::string& text) {
        // emplace leaves an existing entry alone, so a repeated text keeps its first offset and
        // adds no bytes.
        if (nameOffsets.emplace(text, offset + names.size()).second) names += text + '\0';
    };
    for (const CompiledResource& resource : resources) {
        addText(TypeName(resource.type));
        if (resource.name) addText(*resource.name);
    }
    std::string table = "VRS1";
    AppendLittle32(table, static_cast<uint32_t>(resources.size()));
    uint32_t dataOffset = offset + static_cast<uint32_t>(names.size());
    for (const CompiledResource& resource : resources) {
        // The lookup must use the same trimmed name as the first pass; a missing key would quietly
        // be inserted with offset 0.
        AppendLittle32(table, nameOffsets[TypeName(resource.type)]);
        // A named resource is found by its name, whose offset the ID field carries.
        AppendLittle32(table, resource.name ? kNamedResource | nameOffsets[*resource.name]
                                            : static_cast<uint32_t>(resource.id));
        AppendLittle32(table, dataOffset);
        AppendLittle32(table, static_cast<uint32_t>(resource.data.size()));
        dataOffset += static_cast<uint32_t>(resource.data.size());
    }
    table += names;
    for (const CompiledResource& resource : resources) table += resource.data;
    return table;
}

}  // namespace rescomp
