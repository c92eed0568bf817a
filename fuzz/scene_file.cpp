// Whole scene files read through the host entry, as a document or an extension reads
// them, with the stand-ins of primitives, cameras and lights discovered as the program
// discovers them. The first byte answers the alerts (go on or stop) and the missing
// component dialog; the rest is the file. A file that reads is written in both format
// versions and each written file reads again. Every read, however it ends, leaves the read
// state as it found it.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "components/ComponentHooks.h"
#include "components/ComponentRegistry.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/text/TaggedText.h"
#include "fuzz/FuzzSceneStandIns.h"
#include "fuzz/FuzzSupport.h"
#include "scene/SceneModelContext.h"
#include "scene/files/SceneFileEntries.h"
#include "scene/files/SceneFileTags.h"
#include "scene/files/SceneFileVersion.h"
#include "scene/masters/ReadWarningAlert.h"
#include "scene/masters/Scene.h"

namespace {

constexpr std::initializer_list<int16_t> kExpected = {
    -1,   -5,    -7,    -36,  -39, -108, 17001, 32000, kFailReadRefused, kFailUnreadableTopLevel,
    1009, 1028};
constexpr uint32_t kDialogAnswers[] = {FourCharCode("SKIP"), FourCharCode("SKPA"),
                                       FourCharCode("REPA"), FourCharCode("ABRT")};

int16_t gAlertAnswer = 1;
uint32_t gDialogAnswer = 0;

const RString255& Path() {
    static const RString255 path("C:\\fuzz\\scene.3dc");
    return path;
}

void CheckStateLeft() {
    const SceneModelContext& context = GetSceneModelContext();
    if (context.blockReadDepth != 0 || context.sceneReadNesting != 0 || context.readingDone != 1 ||
        context.camerasAndLightsExcluded != 0 ||
        GetComponentRegistry()->GetMissingPolicy() != kMissingCreateNothing)
        std::abort();
}

bool Read(TScene& scene, const char* bytes, size_t size) {
    std::string text(bytes, size);
    RMemoryStream stream(text.data(), static_cast<int32_t>(text.size()), RStream::kReadable);
    TaggedText::ResetSettings(false);
    bool read = false;
    Guarded(kExpected, [&] {
        JXXSceneDoRead(&scene, stream, Path());
        read = true;
    });
    CheckStateLeft();
    return read;
}

std::string Write(TScene& scene, int16_t version) {
    std::string text;
    Guarded(kExpected, [&] {
        text = WrittenText([&](RMemoryStream& stream) {
            JXXSceneDoWrite(&scene, scene.GetUniverse(), stream, nullptr, 1, Path(), version, 0,
                            0);
        });
    });
    return text;
}

void SetUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    StartFuzzSceneStandIns(
        "fuzz-scene-file", {"PrimRenderer.so", "PrimRenderer.DTA", "TestPrims.so", "TestPrims.DTA",
                            "TestCameras.so", "TestCameras.DTA", "TestLights.so", "TestLights.DTA"});
    GetFoundationHooks().alerts.showAlertWithParams = [](int16_t, std::string_view,
                                                         std::string_view, std::string_view,
                                                         bool) { return gAlertAnswer; };
    GetComponentHooks().runMissingComponentDialog = [](const char*, const char*) {
        return gDialogAnswer;
    };
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    SetUpOnce();
    gAlertAnswer = (data[0] & 1) != 0 ? 2 : 1;
    gDialogAnswer = kDialogAnswers[(data[0] >> 1) & 3];
    {
        TScene scene;
        if (!Read(scene, reinterpret_cast<const char*>(data) + 1, size - 1)) return 0;
        for (int16_t version : {int16_t{3}, int16_t{4}}) {
            const std::string text = Write(scene, version);
            TScene again;
            if (!text.empty()) Read(again, text.data(), text.size());
        }
    }
    gTaggedTextVersion = 4;
    return 0;
}
