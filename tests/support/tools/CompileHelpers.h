#pragma once
// Helpers of the resource compiler's tests: compiling sources held in memory, hex notation
// for expected bytes, and a small walker of compiled files.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/rescomp/Compiler.h"

namespace rescomp_test {

using Files = std::map<std::string, std::string>;

inline rescomp::SourceReader ReaderOf(const Files& files) {
    return [files](const std::string& path) -> std::optional<std::string> {
        const auto found = files.find(path);
        if (found == files.end()) return std::nullopt;
        return found->second;
    };
}

// Compiles "main.r" of the files; fills error with the fault's text instead when there is one.
inline std::optional<rescomp::Compiler> CompileFiles(const Files& files, std::string& error,
                                                     std::vector<std::string> includeFolders = {}) {
    rescomp::Compiler compiler(ReaderOf(files), std::move(includeFolders));
    try {
        compiler.CompileFile("main.r");
        return compiler;
    } catch (const rescomp::CompileError& fault) {
        error = fault.what();
        return std::nullopt;
    }
}

// Bytes from hex digits; blanks are ignored.
inline std::string Hex(const std::string& digits) {
    std::string bytes;
    std::string pair;
    for (const char c : digits) {
        if (c == ' ') continue;
        pair += c;
        if (pair.size() == 2) {
            bytes += static_cast<char>(std::stoi(pair, nullptr, 16));
            pair.clear();
        }
    }
    return bytes;
}

// Hex digits of bytes, so that a mismatch shows where it lies.
inline std::string ToHex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

struct ReadResource {
    std::string type;
    int16_t id = 0;
    std::optional<std::string> name;
    uint8_t attributes = 0;
    std::string data;
};

inline uint32_t BigEndian(const std::string& bytes, size_t at, int width) {
    uint32_t value = 0;
    for (int i = 0; i < width; ++i) value = (value << 8) | static_cast<uint8_t>(bytes.at(at + i));
    return value;
}

// Every resource of a compiled file, read the way the program's reader finds them.
inline std::vector<ReadResource> ReadResourceFile(const std::string& file) {
    const uint32_t dataOffset = BigEndian(file, 0, 4);
    const uint32_t mapOffset = BigEndian(file, 4, 4);
    const uint32_t typeList = mapOffset + BigEndian(file, mapOffset + 24, 2);
    const uint32_t nameList = mapOffset + BigEndian(file, mapOffset + 26, 2);
    const int types = static_cast<int16_t>(BigEndian(file, typeList, 2)) + 1;
    std::vector<ReadResource> resources;
    for (int t = 0; t < types; ++t) {
        const size_t entry = typeList + 2 + 8 * t;
        const int count = static_cast<int16_t>(BigEndian(file, entry + 4, 2)) + 1;
        const size_t references = typeList + BigEndian(file, entry + 6, 2);
        for (int r = 0; r < count; ++r) {
            const size_t reference = references + 12 * r;
            ReadResource resource;
            resource.type = file.substr(entry, 4);
            resource.id = static_cast<int16_t>(BigEndian(file, reference, 2));
            const uint32_t name = BigEndian(file, reference + 2, 2);
            if (name != 0xFFFF)
                resource.name =
                    file.substr(nameList + name + 1, BigEndian(file, nameList + name, 1));
            resource.attributes = static_cast<uint8_t>(BigEndian(file, reference + 4, 1));
            const uint32_t data = dataOffset + BigEndian(file, reference + 5, 3);
            resource.data = file.substr(data + 4, BigEndian(file, data, 4));
            resources.push_back(resource);
        }
    }
    return resources;
}

}  // namespace rescomp_test
