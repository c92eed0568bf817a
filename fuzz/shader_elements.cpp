// Shader elements in tagged text, as a scene file stores them: the input is read as one
// element of the shader family, whose complex elements read their children's lists
// ('ssub', with 'void' slots, unknown elements and animation data) down to the nesting
// bound, and whose leaves are the built-in values, colours, maps (embedded pictures and
// parameters; references into a file's table have no table here) and movie maps.
// Whatever reads writes again, in the current format and in the older one; each text
// reads back into a tree that writes the same text, the current one into an equal tree;
// the tree is also asked for its flags and shaded once.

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
#include "scene/shading/ShMap.h"
#include "scene/shading/ShOperators.h"
#include "scene/shading/ShValueElements.h"
#include "scene/shading/ShadingHooks.h"

namespace {

constexpr uint32_t kFamily = FourCharCode("shdr");
constexpr std::initializer_list<int16_t> kExpected = {-1, -5, -7, -36, -39, 17001, 32000};

template <typename Element>
TComponentInstance* New() {
    return new Element;
}

// Made through the registry, so that it is written under its type.
TShElement* NewDefaultElement() {
    return dynamic_cast<TShElement*>(
        GetComponentRegistry()->CreateInstance(kFamily, TShPlainColor::kElementType));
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
        {FourCharCode("sval"), New<TShValue>},
        {FourCharCode("sclr"), New<TShPlainColor>},
        {FourCharCode("smap"), New<TShMap>},
        {FourCharCode("smov"), New<TShMovieMap>},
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

// What the text reads back into (the text is what the element wrote, so it must read).
std::unique_ptr<TShElement> ReadBack(std::string& text) {
    RMemoryStream back(text.data(), static_cast<int32_t>(text.size()), RStream::kReadable);
    CatchFrame frame;
    std::unique_ptr<TComponentInstance> again(ReadComponentBlock(back, 0, 0));
    if (dynamic_cast<TShElement*>(again.get()) == nullptr) std::abort();
    return std::unique_ptr<TShElement>(static_cast<TShElement*>(again.release()));
}

void CheckWrittenForm(TShElement* element) {
    for (int16_t version : {3, 4}) {
        std::string text;
        Guarded(kExpected, [&] { text = Stored(element, version); });
        if (text.empty()) continue;
        std::unique_ptr<TShElement> copy = ReadBack(text);
        if (Stored(copy.get(), version) != text) std::abort();
        // Older text embeds maps, which read back as maps of their own, so equality tells
        // them apart; current text names maps in the file's table, which here fails (-5).
        if (version == 4 && (!copy->IsEqualTo(element) || !element->IsEqualTo(copy.get())))
            std::abort();
    }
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
    FuzzText text(data, size);
    RMemoryStream& stream = text.Stream();
    TComponentInstance* instance = nullptr;
    Guarded(kExpected, [&] { instance = ReadComponentBlock(stream, kFamily, 0); });
    std::unique_ptr<TComponentInstance> owned(instance);
    auto* element = dynamic_cast<TShElement*>(instance);
    if (element == nullptr) return 0;
    CheckWrittenForm(element);
    Shade(element);
    return 0;
}
