// A render settings block ('RSet') as scene, queue and preset files hold it, read from a
// file (so that its output path is resolved and checked against the file's folder) or from
// memory, as the first byte says. Whatever reads writes again in the file version the
// first byte chooses, and its text reads back into a fresh record that writes the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "components/ComponentRegistry.h"
#include "components/ParamComponentInstance.h"
#include "foundation/streams/RFileStream.h"
#include "foundation/text/TaggedText.h"
#include "fuzz/FuzzSupport.h"
#include "render/RenderSettings.h"

namespace {

// 17003: a file stream read again after its end.
constexpr std::initializer_list<int16_t> kExpected = {-1, -7, -36, -39, -108, 17001, 17003, 32000};
constexpr uint32_t kValueTag = FourCharCode("valu");

// A renderer whose parameter block is one number.
class FuzzRenderer : public TParamComponentInstance {
public:
    TComponentInstance* Clone() override {
        auto* copy = new FuzzRenderer;
        copy->SetRecord(GetRecord());
        copy->value_ = value_;
        return copy;
    }

protected:
    void ReadBlockTag(uint32_t tag, RStream& stream) override {
        if (tag != kValueTag) return TaggedText::SkipValue(stream);
        value_ = TaggedText::GetLong(stream);
    }
    void WriteBlockFields(RStream& stream) override {
        TaggedText::PutTokenLong(stream, kValueTag, value_);
    }

private:
    int32_t value_ = 0;
};

TComponentInstance* NewRenderer() {
    return new FuzzRenderer;
}

void SetUpOnce() {
    static std::unique_ptr<TComponentRegistry> registry;
    if (registry != nullptr) return;
    registry = std::make_unique<TComponentRegistry>();
    registry->RegisterFamily("Renderers", TRenderSettings::kRendererFamily, nullptr, NewRenderer,
                             TRenderSettings::kDefaultRenderer, nullptr);
    registry->RegisterBuiltInComponent(TRenderSettings::kRendererFamily, "Renderer",
                                       TRenderSettings::kDefaultRenderer, NewRenderer, nullptr,
                                       nullptr, 0);
}

std::string Stored(TRenderSettings& settings, int16_t version) {
    gTaggedTextVersion = version;
    return WrittenText(
        [&](RMemoryStream& stream) { settings.WriteForScene(stream, TRenderSettings::kTag); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    SetUpOnce();
    const bool fromFile = (data[0] & 1) != 0;
    const int16_t version = (data[0] & 2) != 0 ? 3 : 4;
    FuzzText input(data + 1, size - 1);
    TRenderSettings settings;
    bool read = false;
    Guarded(kExpected, [&] {
        if (fromFile) {
            RFileStream file(InputAsFile(data + 1, size - 1), RStream::kReadable, 512, nullptr);
            settings.ReadAfterToken(file);
        } else {
            settings.ReadAfterToken(input.Stream());
        }
        read = true;
    });
    if (!read) return 0;
    const std::string text = Stored(settings, version);
    FuzzText again(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    TRenderSettings back;
    CatchFrame frame;
    back.ReadAfterToken(again.Stream());
    if (Stored(back, version) != text) std::abort();
    return 0;
}
