/*
 * Reads and writes a light node's tagged block in both layouts. Reading goes tag by tag through
 * ReadTag, which knows version 3 by its opening tag: while there is no component yet, an unknown
 * tag is the light kind and starts a nested block. InlineBlock shares out the tags of that block
 * and returns what is left to ReadTag, so the component has to be installed before the block is
 * read. Writing picks the layout from gTaggedTextVersion.
 */
#include <memory>

#include "components/ComponentBlocks.h"
#include "components/ComponentRegistry.h"
#include "foundation/failure/Failure.h"
#include "foundation/failure/FailureCodes.h"
#include "foundation/text/TaggedText.h"
#include "scene/lights/Light.h"
#include "scene/lights/LightComponent.h"

namespace {

constexpr uint32_t kLightTag = TLightComponent::kFamily;
constexpr uint32_t kGelTag = TGelComponent::kFamily;
constexpr uint32_t kOnlyTag = FourCharCode("only");
constexpr uint32_t kPictureGel = FourCharCode("bmap");
constexpr uint32_t kMovieGel = FourCharCode("movi");
constexpr uint32_t kMapParam = FourCharCode("MAPV");
constexpr uint32_t kGelMapTag = FourCharCode("glmp");
constexpr uint32_t kNoParam = FourCharCode("void");

// The first component of a family's list as its class, or none; anything else read is
// deleted.
template <typename Kind>
Kind* ReadFirstComponent(RStream& stream, uint32_t family) {
    std::unique_ptr<TComponentInstance> read(ReadComponentList(stream, family));
    auto* component = dynamic_cast<Kind*>(read.get());
    if (component != nullptr) read.release();
    return component;
}

}  // namespace

// The version 3 block under the light's kind: the component's parameters, the gel, and
// the node's own tags, in any order.
class TLight::InlineBlock : public RStreamable {
public:
    explicit InlineBlock(TLight& light) : light_(light) {}

    void ReadTag(uint32_t tag, RStream& stream) override {
        // The component's parameters are tried before the node's own tags, so a tag known to both
        // goes to the component.
        if (tag == kGelTag) return light_.ReadGel(stream);
        if (light_.light_->GetBlock().ReadParamTag(tag, stream)) return;
        // componentRead_ is set by now, so an unknown tag ends at the base class instead of
        // opening another inline block.
        light_.ReadTag(tag, stream);
    }

private:
    TLight& light_;
};

void TLight::ReadTag(uint32_t tag, RStream& stream) {
    switch (tag) {
        case kGelTag:
            return ReadGel(stream);
        case kLightTag: {
            TLightComponent* component = ReadFirstComponent<TLightComponent>(stream, kLightTag);
            componentRead_ = 1;
            ReplaceLightComponent(component);
            if (component != nullptr) kind_ = component->GetComponentID();
            return UpdatePrimitive();
        }
        case kOnlyTag:
            only_ = TaggedText::GetBoolean(stream) ? 1 : 0;
            return;
        default:
            // On a fresh light the tag 'dist' fails both tests and becomes the kind of an inline
            // block; after a 'lite' block the same tag goes to the base class.
            if (light_ != nullptr || componentRead_ != 0)
                return TPrimitiveHolder::ReadTag(tag, stream);
            ReadInlineBlock(tag, stream);
    }
}

void TLight::ReadGel(RStream& stream) {
    ReplaceGel(ReadFirstComponent<TGelComponent>(stream, kGelTag));
}

void TLight::ReadInlineBlock(uint32_t kind, RStream& stream) {
    TComponentRegistry* registry = GetComponentRegistry();
    std::unique_ptr<TComponentInstance> made(
        registry != nullptr ? registry->CreateInstance(kLightTag, kind) : nullptr);
    auto* component = dynamic_cast<TLightComponent*>(made.get());
    // Raised before the light is touched: its component, kind and flag are still as they were, and
    // made still owns an instance of another class.
    if (component == nullptr) return RaiseFailure(kFailGeneral, 0);
    made.release();
    componentRead_ = 1;
    ReplaceLightComponent(component);
    kind_ = kind;
    UpdatePrimitive();
    InlineBlock block(*this);
    block.ReadFrom(stream);
    // The parameters went straight into the component's block tag by tag, so it is invalidated
    // once, after the last of them.
    component->Invalidate();
}

void TLight::WriteFields(RStream& stream) {
    if (gTaggedTextVersion <= 3) return WriteVersion3(stream);
    // Has to precede the node's fields: a fresh light that met a base class tag first would take
    // it for a light kind.
    WriteComponent(stream, kLightTag, light_);
    TPrimitiveHolder::WriteFields(stream);
    TaggedText::PutTokenBoolean(stream, kOnlyTag, only_ != 0);
    if (gel_ != nullptr) WriteComponent(stream, kGelTag, gel_);
}

void TLight::WriteVersion3(RStream& stream) {
    TaggedText::PutTokenAndBegin(stream, kind_, false);
    if (light_ != nullptr) light_->GetBlock().WriteParams(stream);
    TPrimitiveHolder::WriteFields(stream);
    TaggedText::PutTokenBoolean(stream, kOnlyTag, only_ != 0);
    WriteGelVersion3(stream);
    TaggedText::PutEnd(stream);
}

// Readers of version 3 know picture gels only by their picture; they have no movie gels.
void TLight::WriteGelVersion3(RStream& stream) {
    if (gel_ == nullptr || gel_->GetComponentID() == kMovieGel) return;
    if (gel_->GetComponentID() != kPictureGel) return WriteComponent(stream, kGelTag, gel_);
    TaggedText::PutTokenAndBegin(stream, kGelTag, false);
    TaggedText::PutTokenAndBegin(stream, kPictureGel, false);
    TParamBlock& block = gel_->GetBlock();
    int32_t offset = 0;
    const uint32_t type = block.FindParam(kMapParam, &offset);
    // Without a picture both blocks are still written, the inner one empty. With one, the value
    // found under 'MAPV' is written under 'glmp'.
    if (type != kNoParam && block.Buffer() != nullptr)
        WriteParamValue(type, kGelMapTag, block.Buffer() + offset, stream);
    TaggedText::PutEnd(stream);
    TaggedText::PutEnd(stream);
}
