// Shader elements in tagged text, as a scene file stores them: the input is read as one
// element of the shader family, whose complex elements read their children's lists
// ('ssub', with 'void' slots, unknown elements and animation data) down to the nesting
// bound. Whatever reads writes again, in the current format and in the older one, and
// the current text reads back into an equal tree that writes the same text; the tree is
// also asked for its flags and shaded once.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "components/ComponentBlocks.h"
#include "components/ComponentRegistry.h"
#include "foundation/text/TaggedText.h"
#include "fuzz/FuzzSupport.h"
#include "scene/shading/ShComposite.h"
#include "scene/shading/ShGlobalMixer.h"
#include "scene/shading/ShOperators.h"
#include "scene/shading/ShadingHooks.h"

namespace {

constexpr uint32_t kFamily = FourCharCode("shdr");
constexpr std::initializer_list<int16_t> kExpected = {-1, -7, -36, -39, 17001, 32000};

// A leaf of the given type answering a varying grey: each leaf type stands for the
// family's leaf elements, the movie map among them.
template <uint32_t Type>
class FuzzLeaf : public TShElement {
public:
    FuzzLeaf() : TShElement(Type, 9901) {}
    FixedNumber* GetValue(FixedNumber* out, ShadingRequest* request, ShadingShapePublic*) override {
        *out = request->hit->u;
        return out;
    }
    ShadingFlags* GetShadingFlags(ShadingFlags* flags) override {
        TShElement::GetShadingFlags(flags);
        flags->constant = 0;
        return flags;
    }
};

template <typename Element>
TComponentInstance* New() {
    return new Element;
}

TShElement* NewDefaultElement() {
    return new FuzzLeaf<FourCharCode("sclr")>;
}

void SetUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    auto* registry = new TComponentRegistry;
    registry->RegisterFamily("Shaders", kFamily, nullptr, nullptr, FourCharCode("sclr"), nullptr);
    const struct {
        uint32_t type;
        InstanceCreator creator;
    } elements[] = {
        {FourCharCode("scmp"), New<TShComposite>},
        {FourCharCode("sgmx"), New<TShGlobalMixer>},
        {FourCharCode("sval"), New<FuzzLeaf<FourCharCode("sval")>>},
        {FourCharCode("sclr"), New<FuzzLeaf<FourCharCode("sclr")>>},
        {FourCharCode("smov"), New<FuzzLeaf<FourCharCode("smov")>>},
        {FourCharCode("smix"), New<TShMixer>},
        {FourCharCode("sadd"), New<TShAdd>},
        {FourCharCode("smul"), New<TShMultiply>},
        {FourCharCode("smin"), New<TShSubtract>},
    };
    for (const auto& element : elements)
        registry->RegisterBuiltInComponent(kFamily, "", element.type, element.creator, "", nullptr,
                                           0);
    GetShadingHooks().newDefaultElement = NewDefaultElement;
}

std::string Stored(TShElement* element, int16_t version) {
    gTaggedTextVersion = version;
    std::string text =
        WrittenText([&](RMemoryStream& stream) { WriteComponentBlock(element, stream); });
    gTaggedTextVersion = 4;
    return text;
}

void CheckWrittenForm(TShElement* element) {
    Guarded(kExpected, [&] { Stored(element, 3); });
    std::string text;
    Guarded(kExpected, [&] { text = Stored(element, 4); });
    if (text.empty()) return;
    RMemoryStream back(text.data(), static_cast<int32_t>(text.size()), RStream::kReadable);
    CatchFrame frame;
    std::unique_ptr<TComponentInstance> again(ReadComponentBlock(back, 0, 0));
    auto* copy = dynamic_cast<TShElement*>(again.get());
    if (copy == nullptr || !copy->IsEqualTo(element) || !element->IsEqualTo(copy)) std::abort();
    if (Stored(copy, 4) != text) std::abort();
}

void Shade(TShElement* element) {
    ShadingHit hit;
    hit.u = kFixedHalf;
    hit.uDirection.Set(kFixedOne, 0, 0);
    hit.vDirection.Set(0, kFixedOne, 0);
    ShadingChannels channels;
    ShadingUVInfo uvInfo;
    uvInfo.uExtent = uvInfo.vExtent = kFixedOne;
    ShadingRequest request;
    request.hit = &hit;
    request.channels = &channels;
    request.uvInfo = &uvInfo;
    ShadingShapePublic shape;
    shape.coverage = kFixedHalf;
    Guarded(kExpected, [&] {
        ShadingFlags flags;
        flags.constant = 1;
        element->GetShadingFlags(&flags);
        element->DoShade(&request, &shape);
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpOnce();
    TaggedText::ResetSettings(true);
    // The stream reads a text that a NUL follows.
    std::vector<uint8_t> bytes(data, data + size);
    bytes.push_back(0);
    RMemoryStream stream(bytes.data(), static_cast<int32_t>(size), RStream::kReadable);
    TComponentInstance* instance = nullptr;
    Guarded(kExpected, [&] { instance = ReadComponentBlock(stream, kFamily, 0); });
    std::unique_ptr<TComponentInstance> owned(instance);
    auto* element = dynamic_cast<TShElement*>(instance);
    if (element == nullptr) return 0;
    CheckWrittenForm(element);
    Shade(element);
    return 0;
}
