#pragma once
// A small shader family for the readers of shading data: the composite and two leaves
// that vary with u and let the layer below show through half the time. StartFuzzShading
// registers it once a process, after the screen graphics and with the program's resources
// current (an image read back without its colour table takes its depth's from them).

#include <cstdint>
#include <cstdlib>

#include "components/ComponentRegistry.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "platform/palette/ScreenPalette.h"
#include "scene/shading/ShComposite.h"
#include "scene/shading/ShadingHooks.h"

template <uint32_t Type>
class FuzzLeaf : public TShElement {
public:
    FuzzLeaf() : TShElement(Type, 9901) {}
    FixedNumber* GetValue(FixedNumber* out, ShadingRequest* request,
                          ShadingShapePublic* shape) override {
        *out = request->hit->u;
        if ((request->hit->u & 0x8000) != 0) shape->coverage = 0;
        return out;
    }
    ShadingFlags* GetShadingFlags(ShadingFlags* flags) override {
        TShElement::GetShadingFlags(flags);
        flags->constant = 0;
        return flags;
    }
};

template <typename Element>
TComponentInstance* NewFuzzElement() {
    return new Element;
}

// Made through the registry, as the family makes it, so that it writes under its type.
inline TShElement* NewFuzzDefaultElement() {
    TComponentInstance* instance =
        GetComponentRegistry()->CreateInstance(FourCharCode("shdr"), FourCharCode("sclr"));
    return static_cast<TShElement*>(instance);
}

inline void StartFuzzShading() {
    static bool started = false;
    if (started) return;
    started = true;
    RResourceFile* data = OpenResourceFile(VELMORA_DATA_FILE);
    if (data == nullptr) std::abort();
    SetCurrentResourceFile(data);
    InitScreenGraphics();
    constexpr uint32_t kFamily = FourCharCode("shdr");
    auto* registry = new TComponentRegistry;
    registry->RegisterFamily("Shaders", kFamily, nullptr, nullptr, FourCharCode("sclr"), nullptr);
    registry->RegisterBuiltInComponent(kFamily, "", FourCharCode("scmp"),
                                       NewFuzzElement<TShComposite>, "", nullptr, 0);
    registry->RegisterBuiltInComponent(kFamily, "", FourCharCode("sclr"),
                                       NewFuzzElement<FuzzLeaf<FourCharCode("sclr")>>, "", nullptr,
                                       0);
    registry->RegisterBuiltInComponent(kFamily, "", FourCharCode("smov"),
                                       NewFuzzElement<FuzzLeaf<FourCharCode("smov")>>, "", nullptr,
                                       0);
    GetShadingHooks().newDefaultElement = NewFuzzDefaultElement;
}
