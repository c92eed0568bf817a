// A scene's render effects in tagged text: the input is read as the fields of a 'reff'
// block (the same fields a version 3 scene file holds at its top level) against built-in
// components of the five effect families, a version 3 picture backdrop among them. What
// reads writes again in both versions, and each text reads back into effects that write
// the same text.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "components/ComponentRegistry.h"
#include "components/EntryTable.h"
#include "components/ParamComponentInstance.h"
#include "foundation/memory/Memory.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/text/TaggedText.h"
#include "fuzz/FuzzSupport.h"
#include "scene/effects/RenderEffects.h"
#include "tools/rescomp/ResourceFileWriter.h"

namespace {

constexpr std::initializer_list<int16_t> kExpected = {-1, -5, -7, -36, -39, 17001, 32000};
// Room for the largest map below.
constexpr size_t kBufferSize = 512;

struct Component {
    const char* family;
    const char* id;
    int16_t mapID;
    std::vector<std::pair<const char*, const char*>> params;
};

const std::vector<Component>& Components() {
    static const std::vector<Component> components = {
        {"atmo", "tfog", 128, {{"dens", "qfix"}}},
        {"back", "colo", 129, {{"colo", "colo"}}},
        {"back", "tsky", 130, {{"colo", "colo"}, {"hori", "long"}}},
        {"drop", "bmap", 131, {{"MAPV", "c255"}, {"tile", "bool"}}},
        {"drop", "tgrd", 132, {{"step", "long"}}},
        {"ambi", "cobr", 133, {{"colo", "colo"}, {"brig", "qfix"}}},
        {"post", "tinv", 134, {{"amnt", "long"}}},
        {"post", "tbar", 135, {{"widt", "shrt"}, {"name", "s255"}}},
    };
    return components;
}

uint32_t Code(const char* text) {
    uint32_t code = 0;
    for (int i = 0; i < 4; ++i) code = code << 8 | static_cast<uint8_t>(text[i]);
    return code;
}

// The components' data are their buffers: no entry is ever bound.
TXCodeEntries gEntries(nullptr);

TComponentInstance* NewInstance() {
    auto* instance = new TAnimParamComponent;
    instance->SetEntries(&gEntries, AllocateZeroed(kBufferSize));
    return instance;
}

std::string MapFile() {
    std::vector<rescomp::CompiledResource> resources;
    for (const Component& component : Components()) {
        std::string map;
        for (const auto& [tag, type] : component.params) {
            map.append(tag, 4);
            map.append(type, 4);
            map.append(4, '\0');
            map.append(32, '\0');
        }
        rescomp::CompiledResource resource;
        resource.type = "pMAP";
        resource.id = component.mapID;
        resource.data = map;
        resources.push_back(resource);
    }
    return rescomp::WriteResourceFile(resources);
}

void SetUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    const std::string file = MapFile();
    const int descriptor = memfd_create("fuzz_effect_maps", 0);
    if (descriptor < 0 ||
        pwrite(descriptor, file.data(), file.size(), 0) != static_cast<ssize_t>(file.size()))
        std::abort();
    const std::string path = "/proc/self/fd/" + std::to_string(descriptor);
    SetCurrentResourceFile(OpenResourceFile(path.c_str()));
    auto* registry = new TComponentRegistry;
    for (const char* family : {"atmo", "back", "ambi", "drop", "post"})
        registry->RegisterFamily(family, Code(family), nullptr, NewInstance, kNoDefaultComponent,
                                 nullptr);
    for (const Component& component : Components()) {
        registry->RegisterBuiltInComponent(Code(component.family), component.id, Code(component.id),
                                           NewInstance, nullptr, nullptr, 0);
        registry->FindComponent(Code(component.family), Code(component.id))
            ->SetResourceID(component.mapID);
    }
}

std::string Stored(TRenderEffects& effects, int16_t version) {
    gTaggedTextVersion = version;
    std::string text = WrittenText([&](RMemoryStream& stream) { effects.WriteTo(stream); });
    gTaggedTextVersion = 4;
    return text;
}

// What the effects write reads back (the text is the effects' own, so it must read) into
// effects that write it again.
void CheckWrittenForm(TRenderEffects& effects) {
    for (int16_t version : {3, 4}) {
        std::string text;
        Guarded(kExpected, [&] { text = Stored(effects, version); });
        if (text.empty()) continue;
        RMemoryStream back(text.data(), static_cast<int32_t>(text.size()), RStream::kReadable);
        TRenderEffects again;
        {
            CatchFrame frame;
            again.ReadAfterToken(back);
        }
        if (Stored(again, version) != text) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpOnce();
    FuzzText text(data, size);
    TRenderEffects effects;
    bool read = false;
    Guarded(kExpected, [&] {
        effects.ReadFrom(text.Stream());
        read = true;
    });
    if (read) CheckWrittenForm(effects);
    return 0;
}
