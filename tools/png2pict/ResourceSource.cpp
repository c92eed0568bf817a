/*
 * Builds the text of a resource definition: a comment line, the type with its number and optional
 * quoted name, then the data as hex strings of up to 32 bytes a line.
 */
#include "tools/png2pict/ResourceSource.h"

#include <cstdio>

namespace {

constexpr size_t kBytesPerLine = 32;

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            char escape[8];
            // A line feed becomes \x0A, while bytes from 0x80 up are copied as they are.
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace

std::string PictResourceSource(const std::vector<uint8_t>& picture, int32_t id,
                               const std::string& name, const std::string& comment) {
    std::string out = "// " + comment + "\nresource 'PICT' (" + std::to_string(id);
    if (!name.empty()) out += ", " + Quoted(name);
    out += ")\n";
    for (size_t start = 0; start < picture.size(); start += kBytesPerLine) {
        out += "    $\"";
        for (size_t i = start; i < picture.size() && i < start + kBytesPerLine; ++i) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02X", picture[i]);
            // A space goes before each even position but the first, so the bytes 12 34 56 78 print
            // as 1234 5678.
            if (i > start && (i - start) % 2 == 0) out += ' ';
            out += hex;
        }
        out += "\"\n";
    }
    return out;
}
