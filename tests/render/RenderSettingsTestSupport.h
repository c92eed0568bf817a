#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "components/ComponentRegistry.h"
#include "components/ParamComponentInstance.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/text/TaggedText.h"
#include "render/RenderSettings.h"
#include "render/RenderSettingsHooks.h"

namespace render_test {

// A renderer whose parameter block is one number, "{ valu n }", so that it is written,
// read and cloned without an extension.
class TestRenderer : public TParamComponentInstance {
public:
    TComponentInstance* Clone() override {
        auto* copy = new TestRenderer;
        copy->SetRecord(GetRecord());
        copy->value = value;
        return copy;
    }

    int32_t value = 0;

protected:
    void ReadBlockTag(uint32_t tag, RStream& stream) override {
        if (tag == FourCharCode("valu"))
            value = TaggedText::GetLong(stream);
        else
            TaggedText::SkipValue(stream);
    }
    void WriteBlockFields(RStream& stream) override {
        TaggedText::PutTokenLong(stream, FourCharCode("valu"), value);
    }
};

inline TestRenderer* RendererOf(const TRenderSettings& settings) {
    return dynamic_cast<TestRenderer*>(settings.GetRenderer());
}

// The program's strings along the resource chain and a registry whose renderer family
// holds the default renderer as a TestRenderer (or nothing, when asked).
class RenderSettingsTest : public testing::Test {
protected:
    void SetUp() override {
        program_ = OpenResourceFile(VELMORA_DATA_FILE);
        ASSERT_NE(program_, nullptr);
        SetCurrentResourceFile(program_);
        registry_ = std::make_unique<TComponentRegistry>();
        registry_->RegisterFamily("Renderers", TRenderSettings::kRendererFamily, nullptr,
                                  NewRenderer, TRenderSettings::kDefaultRenderer, nullptr);
        registry_->RegisterBuiltInComponent(TRenderSettings::kRendererFamily, "Test renderer",
                                            TRenderSettings::kDefaultRenderer, NewRenderer, nullptr,
                                            nullptr, 0);
    }
    void TearDown() override {
        ResetRenderSettingsHooks();
        registry_.reset();
        CloseResourceFile(program_);
    }

    static TComponentInstance* NewRenderer() { return new TestRenderer; }

    std::unique_ptr<TComponentRegistry> registry_;

private:
    RResourceFile* program_ = nullptr;
};

// The record's block as the scene writer gives it, under 'RSet', in the file version.
inline std::string WrittenForScene(TRenderSettings& settings, int16_t version) {
    const int16_t saved = gTaggedTextVersion;
    gTaggedTextVersion = version;
    RMemoryStream stream;
    settings.WriteForScene(stream, TRenderSettings::kTag);
    gTaggedTextVersion = saved;
    std::string text(static_cast<size_t>(stream.GetPosition()), '\0');
    stream.SetPosition(0, RStream::kFromStart);
    stream.Read(text.data(), static_cast<int32_t>(text.size()));
    return text;
}

// Reads a block that starts with its tag into the record.
inline void ReadTagged(TRenderSettings& settings, std::string text) {
    RMemoryStream stream(text.data(), static_cast<int32_t>(text.size()), RStream::kReadable);
    settings.ReadAfterToken(stream);
}

}  // namespace render_test
