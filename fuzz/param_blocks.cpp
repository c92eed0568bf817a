// Stored components against a component with a parameter of every type: the input is
// read as a component block and then as a component list. Whatever reads writes again,
// and that text reads back into an equal block that writes the same text.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "components/ComponentBlocks.h"
#include "components/ComponentRegistry.h"
#include "components/EntryTable.h"
#include "components/ParamComponentInstance.h"
#include "components/ParamMapObjects.h"
#include "extensions/params/TestParamValues.h"
#include "foundation/containers/PointerList.h"
#include "foundation/memory/Memory.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/text/TaggedText.h"
#include "fuzz/FuzzSupport.h"
#include "tools/rescomp/ResourceFileWriter.h"

namespace {

constexpr uint32_t kFamily = FourCharCode("tfam");
constexpr uint32_t kComponent = FourCharCode("tcmp");
constexpr int16_t kMapID = 128;
constexpr std::initializer_list<int16_t> kExpected = {-1,  -5,   -7,    -36,  -39,
                                                      -43, 1032, 17001, 32000};

// Every type once, in the order of TestParamValues; the opaque pointer last.
constexpr const char* kEntries[][2] = {
    {"lng ", "long"}, {"shr ", "shrt"}, {"fix ", "qfix"}, {"f16 ", "qf16"}, {"vec2", "qfv2"},
    {"vec3", "qfv3"}, {"dir ", "dire"}, {"colr", "colo"}, {"rota", "ROTA"}, {"titl", "c255"},
    {"labl", "s255"}, {"flag", "bool"}, {"comm", "cstr"}, {"line", "str#"}, {"pict", "mptr"},
    {"film", "mvtr"}, {"priv", "ptr "},
};

// A map object that keeps nothing: its block is read past and written empty.
struct FuzzMap : RStreamable {};

// Each callback gets back the pointer that a creating callback returned as void*, so it must cast
// to exactly FuzzMap*; a cast to a base class would skip the pointer adjustment. A FuzzMap has no
// fields, so the copying callbacks make a fresh object or do nothing.
const ParamMapFactory kMaps = {
    [](uint32_t) -> void* { return new FuzzMap; },
    [](void* map, RStream& stream) { static_cast<FuzzMap*>(map)->ReadFrom(stream); },
    [](void* map, RStream& stream, uint32_t tag) {
        static_cast<FuzzMap*>(map)->WriteTagged(stream, tag);
    },
    [](void*, int32_t) -> void* { return new FuzzMap; },
    [](void*, void*, int32_t) {},
    [](void* map) { delete static_cast<FuzzMap*>(map); },
    [](void*) -> TTimeBased* { return nullptr; },
};

// The component's data is its buffer: no entry is ever bound.
TXCodeEntries gEntries(nullptr);

// Every instance gets a zeroed block of its own, while gEntries is shared by all of them.
TComponentInstance* NewInstance() {
    auto* block = static_cast<TestParamBlock*>(AllocateZeroed(sizeof(TestParamBlock)));
    TestParamBlockInit(block, 0);
    auto* instance = new TAnimParamComponent;
    instance->SetEntries(&gEntries, block);
    return instance;
}

// Builds the one-resource file that describes the parameters. An entry is 4 bytes of tag, 4 of
// type, 4 zero bytes and 32 zero bytes, 44 in all, so the 17 entries give 748 bytes. Tags and
// types must be exactly four characters long, trailing space included, because append copies four
// bytes whatever the string holds.
std::string MapFile() {
    std::string map;
    for (const auto& entry : kEntries) {
        map.append(entry[0], 4);
        map.append(entry[1], 4);
        map.append(4, '\0');
        map.append(32, '\0');
    }
    rescomp::CompiledResource resource;
    resource.type = "pMAP";
    resource.id = kMapID;
    resource.data = map;
    return rescomp::WriteResourceFile({resource});
}

// The fuzzer calls the entry point many times in one process, so the static flag keeps the
// registration and the opened file from being repeated.
void SetUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    const std::string file = MapFile();
    const int descriptor = memfd_create("fuzz_param_map", 0);
    // A short write counts as a failure too: a cut-off map would quietly test fewer types.
    if (descriptor < 0 ||
        pwrite(descriptor, file.data(), file.size(), 0) != static_cast<ssize_t>(file.size()))
        std::abort();
    // The memory file has no name in the file system. Its /proc path resolves only while the
    // descriptor is open, so the descriptor must not be closed before OpenResourceFile.
    const std::string path = "/proc/self/fd/" + std::to_string(descriptor);
    SetCurrentResourceFile(OpenResourceFile(path.c_str()));
    auto* registry = new TComponentRegistry;
    registry->RegisterFamily("Fuzz", kFamily, nullptr, NewInstance, kNoDefaultComponent, nullptr);
    registry->RegisterBuiltInComponent(kFamily, "All types", kComponent, NewInstance, nullptr,
                                       nullptr, 0);
    // Ties the component to the map by number; this must be the id that MapFile gave the resource.
    registry->FindComponent(kFamily, kComponent)->SetResourceID(kMapID);
    SetParamMapFactory(&kMaps);
}

std::string Stored(TComponentInstance* instance) {
    return WrittenText([&](RMemoryStream& stream) { WriteComponentBlock(instance, stream); });
}

// The text the instance writes reads back into an equal instance writing the same text.
void CheckWrittenForm(TComponentInstance* instance) {
    std::string text;
    bool written = false;
    // An input may read well and still hold values that cannot be written. An expected failure
    // then leaves written false and there is nothing to compare.
    Guarded(kExpected, [&] {
        text = Stored(instance);
        written = true;
    });
    if (!written) return;
    RMemoryStream back(text.data(), static_cast<int32_t>(text.size()), RStream::kReadable);
    CatchFrame frame;
    // This read and the second write stand outside Guarded on purpose of the check: text that was
    // just written has to read back, so even a code listed in kExpected escapes from here and ends
    // the run.
    std::unique_ptr<TComponentInstance> again(ReadComponentBlock(back, 0, 0));
    auto* a = dynamic_cast<TParamComponentInstance*>(instance);
    auto* b = dynamic_cast<TParamComponentInstance*>(again.get());
    // Both casts give null for an instance without parameters. The pair must agree on that, and
    // such a pair is then compared by its text alone.
    if ((a == nullptr) != (b == nullptr)) std::abort();
    if (a != nullptr && !ParamBlocksEqual(a, b)) std::abort();
    if (Stored(again.get()) != text) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpOnce();
    FuzzText text(data, size);
    {
        RMemoryStream& stream = text.Stream();
        TComponentInstance* instance = nullptr;
        bool read = false;
        // The flag tells a failed read from one that returned null, since instance is null in both
        // cases.
        Guarded(kExpected, [&] {
            instance = ReadComponentBlock(stream, 0, 0);
            read = true;
        });
        std::unique_ptr<TComponentInstance> owned(instance);
        if (read) CheckWrittenForm(instance);
    }
    RMemoryStream stream = text.NewStream();
    PointerList list;
    // A failure part way through is tolerated, and the loop below still checks and frees whatever
    // had reached the list.
    Guarded(kExpected, [&] { ReadComponentInstances(stream, kFamily, list); });
    // The list counts from 1 and may hold null entries, which are skipped by the check.
    for (int32_t i = 1; i <= list.Count(); ++i) {
        auto* instance = static_cast<TComponentInstance*>(list.At(i));
        if (instance != nullptr) CheckWrittenForm(instance);
        delete instance;
    }
    return 0;
}
