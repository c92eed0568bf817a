#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/rescomp/Syntax.h"

// The input of the template readers: entries of a 16-bit ID, a length and that many bytes
// (cut at the end of the input), each a 'View' resource; an ID met again is skipped. A
// length below 0x8000 takes two bytes; with the top bit of its first byte set it takes
// four, the other 31 bits giving the length, at most 1 MB, so that templates nest deep.
// The first entry is the root template. At most eight templates are taken.
constexpr size_t kMaxViewTemplateBytes = size_t{1} << 20;

struct ViewTemplateInput {
    int16_t root = 0;
    std::vector<rescomp::CompiledResource> templates;
};

inline ViewTemplateInput SplitViewTemplates(const uint8_t* data, size_t size) {
    ViewTemplateInput input;
    size_t at = 0;
    while (at + 4 <= size && input.templates.size() < 8) {
        const auto id = static_cast<int16_t>(data[at] << 8 | data[at + 1]);
        size_t length = size_t{data[at + 2]} << 8 | data[at + 3];
        at += 4;
        if ((length & 0x8000) != 0) {
            if (at + 2 > size) break;
            length = (length & 0x7FFF) << 16 | size_t{data[at]} << 8 | data[at + 1];
            at += 2;
        }
        length = std::min({length, kMaxViewTemplateBytes, size - at});
        if (input.templates.empty()) input.root = id;
        bool taken = false;
        for (const auto& resource : input.templates) taken = taken || resource.id == id;
        if (!taken) {
            rescomp::CompiledResource resource;
            resource.type = "View";
            resource.id = id;
            resource.data.assign(reinterpret_cast<const char*>(data + at), length);
            input.templates.push_back(std::move(resource));
        }
        at += length;
    }
    return input;
}
