// A master's block in tagged text, as a scene file stores it: the name, the animation data
// (skipped here: no animation module) and the shading domain, with a field the kind takes
// for damaged that raises the read warning. The warning's alert answers go on or stop by
// the input's first byte. Whatever reads writes again, and its text reads back into a
// fresh master that writes the same text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/hooks/FoundationHooks.h"
#include "foundation/text/TaggedText.h"
#include "fuzz/FuzzShaderFamily.h"
#include "fuzz/FuzzSupport.h"
#include "scene/SceneModelContext.h"
#include "scene/masters/InstanciableBase.h"
#include "scene/masters/ReadWarningAlert.h"

namespace {

constexpr std::initializer_list<int16_t> kExpected = {
    -1, -5, -7, -36, -39, -108, 17001, 32000, kFailReadRefused};
constexpr uint32_t kKind = FourCharCode("fz  ");
constexpr uint32_t kDamagedTag = FourCharCode("bad ");

class FuzzMaster final : public TInstanciableBase {
public:
    uint32_t GetTag() const override { return kKind; }
    int32_t GetNbrUVSpace() override { return 0; }
    void ReadTag(uint32_t tag, RStream& stream) override {
        if (tag != kDamagedTag) return TInstanciableBase::ReadTag(tag, stream);
        TaggedText::SkipValue(stream);
        SetReadWarning();
    }
};

int16_t gAlertAnswer = 1;

void SetUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    StartFuzzShading();
    GetFoundationHooks().alerts.showAlertWithParams = [](int16_t, std::string_view,
                                                         std::string_view, std::string_view,
                                                         bool) { return gAlertAnswer; };
}

std::string Stored(FuzzMaster& master) {
    return WrittenText([&](RMemoryStream& stream) { master.WriteTo(stream); });
}

std::string ReadAndStore(std::string text) {
    RMemoryStream stream(text.data(), static_cast<int32_t>(text.size()), RStream::kReadable);
    FuzzMaster master;
    CatchFrame frame;
    master.ReadAfterToken(stream);
    return Stored(master);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    SetUpOnce();
    ResetSceneModelContext();
    gAlertAnswer = (data[0] & 1) != 0 ? 2 : 1;
    std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    TaggedText::ResetSettings(true);
    RMemoryStream stream(bytes.data(), static_cast<int32_t>(bytes.size()), RStream::kReadable);
    FuzzMaster master;
    bool read = false;
    Guarded(kExpected, [&] {
        master.ReadAfterToken(stream);
        read = true;
    });
    if (!read) return 0;
    // The text written holds no damaged field, so it reads back without a warning.
    const std::string text = Stored(master);
    const std::string again = ReadAndStore(text);
    if (again != text) std::abort();
    return 0;
}
