// Node blocks of every kind in tagged text, read as the children of a universe, with the
// stand-ins of lights, cameras and primitives discovered as the program discovers them: the
// first byte picks the format version (odd: 3, else 4) and the cameras-and-lights exclusion, the
// rest is the list of child blocks. Whatever reads writes again; in the current format
// that text reads back into a universe that writes the same text, and in the old one the
// tree is converted and prepared and written again.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/hooks/FoundationHooks.h"
#include "foundation/text/RStreamable.h"
#include "foundation/text/TaggedText.h"
#include "fuzz/FuzzSceneStandIns.h"
#include "fuzz/FuzzSupport.h"
#include "scene/SceneModelContext.h"
#include "scene/tree/Group.h"
#include "scene/tree/NodeConversion.h"

namespace {

constexpr std::initializer_list<int16_t> kExpected = {
    -1, -5, -7, -36, -39, -108, 17001, 32000, static_cast<int16_t>(35521 - 65536)};

struct TreeDeleter {
    void operator()(TGroup* group) const { group->DeleteTree(nullptr); }
};
using Universe = std::unique_ptr<TGroup, TreeDeleter>;

Universe NewUniverse() {
    Universe universe(CreateGroup());
    universe->CreateConversionRecord();
    return universe;
}

std::string Stored(TGroup& universe) {
    return WrittenText([&](RMemoryStream& stream) { universe.WriteTo(stream); });
}

Universe ReadBack(std::string text) {
    RMemoryStream stream(text.data(), static_cast<int32_t>(text.size()), RStream::kReadable);
    Universe universe = NewUniverse();
    CatchFrame frame;
    universe->ReadAfterToken(stream);
    return universe;
}

void CheckCurrentForm(TGroup& universe) {
    std::string text;
    Guarded(kExpected, [&] { text = Stored(universe); });
    if (text.empty()) return;
    Universe again;
    Guarded(kExpected, [&] { again = ReadBack(text); });
    if (again == nullptr) return;
    const std::string settled = Stored(*again);
    Universe twice = ReadBack(settled);
    const std::string written = Stored(*twice);
    if (written == settled) return;
    std::fprintf(stderr, "read back:\n%s\nagainst:\n%s\n", settled.c_str(), written.c_str());
    std::abort();
}

void CheckOldForm(TGroup& universe) {
    Guarded(kExpected, [&] {
        ConvertOldNode(&universe);
        CreateConversionRecords(&universe);
        PrepareOldNode(&universe, 3);
        const std::string text = Stored(universe);
        Universe again = ReadBack(text);
    });
}

// Alert 9804 of a far node is answered at once, as a user would.
int16_t AnswerAlert(int16_t, std::string_view, std::string_view, std::string_view, bool) {
    return 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    StartFuzzSceneStandIns(
        "fuzz-nodes", {"PrimRenderer.so", "PrimRenderer.DTA", "TestPrims.so", "TestPrims.DTA",
                       "TestCameras.so", "TestCameras.DTA", "TestLights.so", "TestLights.DTA"});
    GetFoundationHooks().alerts.showAlertWithParams = AnswerAlert;
    const int16_t version = (data[0] & 1) != 0 ? 3 : 4;
    GetSceneModelContext().camerasAndLightsExcluded = (data[0] & 2) != 0 ? 1 : 0;
    gTaggedTextVersion = version;
    std::string list = "{ ";
    list.append(reinterpret_cast<const char*>(data) + 1, size - 1);
    list += " }";
    FuzzText text(reinterpret_cast<const uint8_t*>(list.data()), list.size());
    Universe universe = NewUniverse();
    Guarded(kExpected,
            [&] { universe->ReadList(RStreamable::kAnyItemTag, text.Stream(), nullptr); });
    if (GetSceneModelContext().blockReadDepth != 0) std::abort();
    if (version > 3)
        CheckCurrentForm(*universe);
    else
        CheckOldForm(*universe);
    gTaggedTextVersion = 4;
    return 0;
}
