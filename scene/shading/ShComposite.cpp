/*
 * Shades a point through up to eight children, where child i fills channel bit 1 << (i - 1) of the
 * request's block. GetShadingFlags gathers what the children need and, on the way, sets
 * needsBlend_, which DoShade later reads to choose between writing straight into the block and
 * blending, so the flags have to be asked for before shading. ChildPlaced and RemoveChild keep
 * dataType_ in step with the filled slots. That mask also decides which child answers when the
 * composite is asked for a single value, colour or vector.
 */
#include "scene/shading/ShComposite.h"

#include "scene/shading/ChannelBlend.h"
#include "scene/shading/ChannelSlots.h"

namespace {

constexpr uint32_t kHostTag = FourCharCode("HOST");
constexpr int32_t kBumpSlot = 4;

constexpr ShChildGroup kChannelGroups[TShComposite::kChannelCount] = {
    {FourCharCode("colo"), 42}, {FourCharCode("spec"), 43}, {FourCharCode("diff"), 44},
    {FourCharCode("norm"), 45}, {FourCharCode("refl"), 46}, {FourCharCode("tran"), 47},
    {FourCharCode("refr"), 48}, {FourCharCode("glow"), 49},
};

// Slot 4 gives 1 << 3 = 8. A slot outside 1 to 8 gives 0, so clearing or setting the bit of such a
// slot leaves a mask as it was.
uint32_t ChannelOfSlot(int32_t i) {
    return i >= 1 && i <= TShComposite::kChannelCount ? 1u << (i - 1) : 0;
}

// What a child's own record adds to the one being filled: elements clear the constant
// byte and set the bytes of what they need.
void MergeFlags(ShadingFlags* flags, const ShadingFlags& own) {
    // The constant byte is combined with AND and the needs with OR: one varying child makes the
    // whole varying, and one child's need is enough to raise it. The caller's starting value
    // counts too, so a record that starts with constant 0 stays varying.
    flags->constant &= own.constant;
    flags->bump |= own.bump;
    flags->needsUDirection |= own.needsUDirection;
    flags->needsVDirection |= own.needsVDirection;
    flags->needsUV |= own.needsUV;
    flags->normalize |= own.normalize;
}

// The shading normal: the bump child's vector plus the hit's normal, never blended.
void AddBump(TShElement* bump, ShadingRequest* request, ShadingShapePublic* shape) {
    FixedVector3 vector;
    bump->GetVector(&vector, request, shape);
    FixedVector3Add(&request->channels->normal, &vector, &request->hit->normal);
}

// One child's result blended into its channel of the block by the coverage it leaves.
void ShadeChannel(TShElement* child, uint32_t channel, ShadingRequest* request,
                  ShadingShapePublic* shape) {
    ShadingChannels& block = *request->channels;
    if (channel == ShadingChannelNormal) {
        AddBump(child, request, shape);
    } else if (ColorValue* color = ChannelColorSlot(block, channel)) {
        ColorValue fresh;
        child->GetColor(&fresh, request, shape);
        // The coverage is read after the child's call, so a change that the child makes to it
        // already governs this blend.
        BlendChannelColor(color, fresh, shape->coverage);
    } else if (FixedNumber* value = ChannelValueSlot(block, channel)) {
        FixedNumber fresh;
        child->GetValue(&fresh, request, shape);
        *value = BlendChannelValue(*value, fresh, shape->coverage);
    }
}

}  // namespace

// The whole mask is compared, not a bit within it: 8 gives slot 4, while 0 or a mask of two
// channels such as 3 gives 0.
int32_t SlotOfChannel(uint32_t channel) {
    for (int32_t i = 1; i <= TShComposite::kChannelCount; ++i)
        if (channel == ChannelOfSlot(i)) return i;
    return 0;
}

TShComposite::TShComposite()
    : TShComplex(kElementType, kEditorView, kChannelGroups, kChannelCount) {
    dataType_ = 0;
    elementClass_ = kCompositeElement;
}

ShadingFlags* TShComposite::GetShadingFlags(ShadingFlags* flags) {
    // Worked out afresh on each call, so that a blending child that has since been removed no
    // longer forces the slower path.
    needsBlend_ = 0;
    uint32_t constantChannels = 0;
    for (int32_t i = 1; i <= kChannelCount; ++i) {
        TShElement* child = GetChild(i);
        if (child == nullptr) {
            constantChannels |= ChannelOfSlot(i);
            continue;
        }
        // Each child is asked once, with a record of its own, so that nested composites
        // cost one question per element.
        ShadingFlags own;
        // Elements only clear this byte, so it has to start at 1 for a constant child to be
        // recognised.
        own.constant = 1;
        child->GetShadingFlags(&own);
        MergeFlags(flags, own);
        // Asked after GetShadingFlags, because a nested composite settles its own needsBlend_ in
        // that call.
        if (child->NeedsBlend()) needsBlend_ = 1;
        if (own.constant != 0)
            constantChannels |= ChannelOfSlot(i);
        else if (i == kBumpSlot)
            flags->bump = flags->needsUDirection = flags->needsVDirection = flags->normalize = 1;
    }
    // The mask replaces whatever the record held, and a nested composite's own mask is not merged
    // in. With a varying child in slot 1, a constant one in slot 2 and the rest empty, it is 2 +
    // 252 = 254.
    flags->constantChannels = constantChannels;
    return flags;
}

TShElement* TShComposite::Absorb(TShElement* element) {
    if (element == nullptr) return nullptr;
    if (element->ShadesChannels()) return AbsorbShader(element);
    // An element whose data type is not exactly one channel has slot 0 and changes nothing. The
    // null answer below means that this composite stays in place.
    if (int32_t slot = SlotOfChannel(element->GetDataType())) SetChildCopy(slot, element, 0);
    return nullptr;
}

void TShComposite::DoShade(ShadingRequest* request, ShadingShapePublic* shape) {
    const FixedNumber coverage = shape->coverage;
    // The direct path needs both conditions, since a child that asks for blending needs it even at
    // full coverage.
    if (coverage == kFixedOne && needsBlend_ == 0) return ShadeDirect(request, shape);
    for (int32_t i = 1; i <= kChannelCount; ++i) {
        TShElement* child = GetChild(i);
        if (child == nullptr) continue;
        ShadeChannel(child, ChannelOfSlot(i), request, shape);
        // Without this the next child would start from the coverage its predecessor left, and the
        // caller would get a changed shape back.
        shape->coverage = coverage;
    }
}

// Once per shaded point: each channel's slot is named in line, not looked up.
void TShComposite::ShadeDirect(ShadingRequest* request, ShadingShapePublic* shape) {
    ShadingChannels& block = *request->channels;
    // The child writes into the block itself, with no temporary and no blend. An empty slot leaves
    // the channel's earlier contents alone.
    auto color = [&](int32_t i, ColorValue* slot) {
        if (TShElement* child = GetChild(i)) child->GetColor(slot, request, shape);
    };
    auto value = [&](int32_t i, FixedNumber* slot) {
        if (TShElement* child = GetChild(i)) child->GetValue(slot, request, shape);
    };
    color(1, &block.color);
    color(2, &block.specular);
    value(3, &block.diffuse);
    if (TShElement* bump = GetChild(kBumpSlot)) AddBump(bump, request, shape);
    color(5, &block.reflection);
    color(6, &block.transparency);
    value(7, &block.refraction);
    color(8, &block.glow);
}

TShElement* TShComposite::ForwardedChild() const {
    const int32_t slot = SlotOfChannel(dataType_);
    // A mask of 4 forwards to child 3, while a mask of 5 has slot 0 and falls back to child 1.
    // When the chosen slot is empty, the three getters leave the caller's output untouched.
    return GetChild(slot > 1 ? slot : 1);
}

FixedNumber* TShComposite::GetValue(FixedNumber* out, ShadingRequest* request,
                                    ShadingShapePublic* shape) {
    if (TShElement* child = ForwardedChild()) child->GetValue(out, request, shape);
    return out;
}

ColorValue* TShComposite::GetColor(ColorValue* out, ShadingRequest* request,
                                   ShadingShapePublic* shape) {
    if (TShElement* child = ForwardedChild()) child->GetColor(out, request, shape);
    return out;
}

FixedVector3* TShComposite::GetVector(FixedVector3* out, ShadingRequest* request,
                                      ShadingShapePublic* shape) {
    if (TShElement* child = ForwardedChild()) child->GetVector(out, request, shape);
    return out;
}

TShElement* TShComposite::CloneChannel(uint32_t type) {
    TShElement* child = GetChild(SlotOfChannel(type));
    return child != nullptr ? child->CloneWithMode(0) : nullptr;
}

int32_t TShComposite::GetChildKind(uint32_t) {
    return DataKindOfChannel(hostChannel_, false);
}

TShElement* TShComposite::Extract() {
    TShElement* only = nullptr;
    for (int32_t i = 1; i <= kChannelCount; ++i) {
        TShElement* child = GetChild(i);
        if (child == nullptr) continue;
        // A second child settles the matter: the composite cannot be reduced to one element, so
        // the whole of it is copied.
        if (only != nullptr) return CloneWithMode(0);
        only = child;
    }
    if (only == nullptr) return CloneWithMode(0);
    TShElement* extracted = only->CloneWithMode(0);
    // The clone has joined the child's own picture, so it is switched to the composite's here.
    extracted->TakePreviewFrom(this);
    // The child's sub-element mark came over with the clone. It is cleared because
    // WriteBlockFields leaves out the data type of a sub-element, and an element standing alone
    // has no slot to get it from.
    extracted->SetSubElement(false);
    return extracted;
}

TShElement* TShComposite::RemoveChild(int32_t i) {
    // With children 1 and 3 the mask is 5, and removing child 3 leaves 1, after which the getters
    // forward to child 1.
    dataType_ &= ~ChannelOfSlot(i);
    return TShComplex::RemoveChild(i);
}

int32_t TShComposite::GetChildKindAt(int32_t i) {
    return DataKindOfChannel(ChannelOfSlot(i), false);
}

int32_t TShComposite::SlotOfChildTag(uint32_t tag) {
    return tag == kHostTag ? SlotOfChannel(hostChannel_) : 0;
}

void TShComposite::ChildPlaced(int32_t i, TShElement* child) {
    TShComplex::ChildPlaced(i, child);
    const uint32_t channel = ChannelOfSlot(i);
    if (child == nullptr) {
        dataType_ &= ~channel;
        return;
    }
    // The slot decides the channel, whatever data type the element had before it was placed.
    child->SetDataType(channel);
    dataType_ |= channel;
}
