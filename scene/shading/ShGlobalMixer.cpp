/*
 * Blends two whole shaders by a mix value. DoShade gives each operand its own copy of the
 * request's channel block, lets both shade, and hands the copies to the virtual MixChannels, which
 * writes the result into the request's block. TShGlobalMixer supplies the blend for each channel.
 * Its Absorb wraps a single-channel element in a new composite, so that a whole shader comes out.
 */
#include "scene/shading/ShGlobalMixer.h"

#include <memory>

#include "components/ComponentRegistry.h"
#include "foundation/failure/Failure.h"
#include "scene/shading/ChannelBlend.h"
#include "scene/shading/ChannelSlots.h"
#include "scene/shading/ShComposite.h"

namespace {

constexpr uint32_t kMixTag = FourCharCode("MIX ");
constexpr uint32_t kShaderStateTag = FourCharCode("shst");
constexpr uint32_t kMixedColorChannels[] = {ShadingChannelColor, ShadingChannelSpecular,
                                            ShadingChannelReflection, ShadingChannelTransparency,
                                            ShadingChannelGlow};
constexpr uint32_t kMixedValueChannels[] = {ShadingChannelDiffuse, ShadingChannelRefraction};

// The operand shades its own copy of the channels, with every channel open to it.
void ShadeCopy(TShElement* operand, ShadingRequest* request, ShadingChannels* copy,
               ShadingShapePublic* shape) {
    // A missing operand leaves its copy as it came in, so the mix then runs against the incoming
    // channels.
    if (operand == nullptr) return;
    ShadingRequest own = *request;
    own.channels = copy;
    own.doneMask = ShadingChannelsAll;
    operand->DoShade(&own, shape);
}

}  // namespace

TShGlobalMixerBase::TShGlobalMixerBase() : TShMixerBase(kElementType, kEditorView) {
    dataType_ = ShadingChannelsAll;
    elementClass_ = kGlobalMixerElement;
}

void TShGlobalMixerBase::DoShade(ShadingRequest* request, ShadingShapePublic* shape) {
    TShElement* a = GetChild(1);
    TShElement* b = GetChild(2);
    // Without a mix child no copies are made: the operand gets the caller's request, done mask
    // included. With no operand either, the channels stay untouched.
    if (GetChild(kMixSlot) == nullptr) {
        if (TShElement* first = a != nullptr ? a : b) first->DoShade(request, shape);
        return;
    }
    const FixedNumber m = GetMix(request, shape);
    // Both copies are taken before either operand shades, so B starts from the incoming channels
    // and not from A's result.
    ShadingChannels fromA = *request->channels;
    ShadingChannels fromB = *request->channels;
    ShadeCopy(a, request, &fromA, shape);
    ShadeCopy(b, request, &fromB, shape);
    MixChannels(request->channels, &fromA, &fromB, request->hit, m);
}

int32_t TShGlobalMixerBase::GetChildKind(uint32_t tag) {
    return tag == kMixTag || tag == kShaderStateTag ? kDataKindValue : kDataKindShader;
}

void TShGlobalMixerBase::MixChannels(ShadingChannels*, ShadingChannels*, ShadingChannels*,
                                     const ShadingHit*, FixedNumber) {}

TShGlobalMixer::TShGlobalMixer() = default;

void TShGlobalMixer::MixChannels(ShadingChannels* out, ShadingChannels* a, ShadingChannels* b,
                                 const ShadingHit*, FixedNumber m) {
    for (uint32_t channel : kMixedColorChannels) {
        // The slot is seeded with A because BlendChannelColor works in place. With m = 0.25, A =
        // 0.8 and B = 0.4 the result is 0.75 * 0.8 + 0.25 * 0.4 = 0.7.
        ColorValue* result = ChannelColorSlot(*out, channel);
        *result = *ChannelColorSlot(*a, channel);
        BlendChannelColor(result, *ChannelColorSlot(*b, channel), m);
    }
    for (uint32_t channel : kMixedValueChannels)
        *ChannelValueSlot(*out, channel) =
            BlendChannelValue(*ChannelValueSlot(*a, channel), *ChannelValueSlot(*b, channel), m);
    out->normal = a->normal;
    BlendChannelVector(&out->normal, b->normal, m);
}

ShadingFlags* TShGlobalMixer::GetShadingFlags(ShadingFlags* flags) {
    TShComplex::GetShadingFlags(flags);
    flags->constantChannels = 0;
    return flags;
}

TShElement* TShGlobalMixer::Absorb(TShElement* element) {
    if (element == nullptr) return nullptr;
    if (element->ShadesChannels()) return AbsorbShader(element);
    TComponentRegistry* registry = GetComponentRegistry();
    // Owns the new instance until the release at the end, so a failure raised on the way deletes
    // it.
    std::unique_ptr<TComponentInstance> instance(
        registry != nullptr ? registry->CreateInstance(kShaderFamily, TShComposite::kElementType)
                            : nullptr);
    auto* composite = dynamic_cast<TShComposite*>(instance.get());
    if (composite == nullptr) {
        RaiseFailure(kFailNullObject, 0);
        return nullptr;
    }
    const uint32_t channel = element->GetDataType();
    composite->SetHostChannel(static_cast<uint16_t>(channel));
    // Slot 0 means the channel has no place in a composite; the composite is then returned without
    // the child.
    if (int32_t slot = SlotOfChannel(channel)) composite->SetChildCopy(slot, element, 0);
    composite->TakePreviewFrom(element);
    (void)instance.release();
    return composite;
}
