// The node's own fields in a node block: the current form (version 4) and the old one
// (version 3 and below), which places the node by the conversion record.
#include <memory>

#include "components/AnimationModule.h"
#include "components/ComponentBlocks.h"
#include "foundation/geometry/FixedStreams.h"
#include "foundation/streams/RStream.h"
#include "foundation/text/TaggedText.h"
#include "scene/BlockReadDepth.h"
#include "scene/SceneModelContext.h"
#include "scene/SceneModelHooks.h"
#include "scene/deformers/DeformerComponent.h"
#include "scene/links/BehaviourComponent.h"
#include "scene/links/BehaviourList.h"
#include "scene/links/LinkComponent.h"
#include "scene/tree/NodeAttachments.h"
#include "scene/tree/NodeBlockForms.h"
#include "scene/tree/NodeConversion.h"

using namespace NodeBlockTags;

namespace {

constexpr FixedVector3 kUnitScale{kFixedOne, kFixedOne, kFixedOne};

// The component read from a block of the family, when it is of the kind; else none (the
// instance is deleted).
template <typename Kind>
std::unique_ptr<Kind> ReadComponentOf(RStream& stream, uint32_t family, uint32_t component) {
    // Ownership moves only after the cast succeeds. A component of another kind stays with this
    // pointer and is deleted on return, and the caller gets null.
    std::unique_ptr<TComponentInstance> read(ReadComponentBlock(stream, family, component));
    auto* kind = dynamic_cast<Kind*>(read.get());
    if (kind != nullptr) read.release();
    return std::unique_ptr<Kind>(kind);
}

}  // namespace

void TTree::WriteFields(RStream& stream) {
    if (apart_->name.GetByteLength() != 0)
        TaggedText::PutTokenString(stream, kNameTag, apart_->name);
    // Version 3 files hold the placement as one matrix with a hot point; later ones hold
    // transform, link, scale, deformer and behaviours as separate fields.
    if (gTaggedTextVersion > 3) {
        WriteCurrentPlacement(stream);
    } else {
        WriteOldPlacement(stream, *this);
    }
    // -1 is left out of the file, so a block without this tag leaves the reading node's level as
    // it was.
    if (shadingLevel_ != -1) TaggedText::PutTokenLong(stream, kShadingLevelTag, shadingLevel_);
    TaggedText::PutTokenBoolean(stream, kPathShownTag, pathShown_ != 0);
    WriteChildBlocks(stream, *this);
    animation_.WriteWithKeyword(stream, kNodeAnimationTag);
}

void TTree::WriteCurrentPlacement(RStream& stream) {
    TaggedText::PutTokenBoolean(stream, kTransformAnimatedTag, transformAnimated_ != 0);
    TaggedText::PutTokenBoolean(stream, kShownTag, IsShown());
    GetStoredLocalTransform().WriteTagged(stream, kTransformTag);
    if (TLinkComponent* link = GetLink()) WriteComponentBlock(link, stream);
    FixedVector3 scale;
    GetXYZScaling(scale);
    WriteTaggedFixedVector3(stream, kAxisScaleTag, &scale);
    // The position before and after tells whether the scale parameter wrote anything, which is how
    // an animated scale is recognised below.
    const int32_t before = stream.GetPosition();
    scaleParam_.WriteWithKeyword(stream, kAxisScaleAnimationTag);
    const bool scaleAnimated = stream.GetPosition() != before;
    TDeformerComponent* deformer = GetDeformer();
    // Only a still scale of exactly 1, 1, 1 leaves the ordinary deformer tag to the real deformer.
    // With a scale of 2, 1, 1 the old scale block takes that tag and the deformer goes under the
    // second one; ReadDeformerBlock accepts both.
    if (!scaleAnimated && scale.Equal(&kUnitScale)) {
        if (deformer != nullptr) WriteComponentBlock(deformer, stream);
    } else {
        // Old readers take the scale for an affine deformer; the real one follows apart.
        WriteOldScaleBlock(stream, scale, scaleParam_);
        if (deformer != nullptr) WriteParameterBlockUnder(stream, kSecondDeformerTag, deformer);
    }
    if (TBehaviourList* behaviours = GetBehaviours())
        for (int32_t i = 1; i <= behaviours->Count(); ++i)
            WriteComponentBlock(behaviours->At(i), stream);
}

void TTree::ReadFrom(RStream& stream) {
    // Child nodes are read through this same method, so one of these is alive for each level of
    // nested blocks.
    BlockReadDepth depth;
    RStreamable::ReadFrom(stream);
}

void TTree::ReadTag(uint32_t tag, RStream& stream) {
    // May be null: ReadListItem makes a record for each child it reads, but a node read another
    // way can lack one, so each use below checks first.
    TConversionRecord* record = GetConversionRecord();
    switch (tag) {
        case kTransformAnimatedTag:
            // The parameter follows the flag when the parameters are next described.
            transformAnimated_ = TaggedText::GetBoolean(stream) ? 1 : 0;
            return;
        case kNodeAnimationTag:
            return animation_.Read(stream);
        case kShownTag:
            return SetShown(TaggedText::GetBoolean(stream));
        case kPathShownTag:
            return ReadPathShown(TaggedText::GetBoolean(stream));
        case kAxisScaleTag: {
            FixedVector3 scale{};
            ReadFixedVector3(stream, &scale);
            SetXYZScaling(scale);
            // Makes ReadOldScaleBlock skip the copy of the scale written for old readers. This
            // works because WriteCurrentPlacement puts the current scale before that copy.
            if (record != nullptr) record->newScaleRead = 1;
            return;
        }
        case kAxisScaleAnimationTag:
            scaleParam_.Read(stream);
            if (record != nullptr) record->newScaleRead = 1;
            return;
        case kDeformerTag:
        case kSecondDeformerTag:
            return ReadDeformerBlock(stream);
        case kHotPointTag:
            return ReadOldHotPoint(stream, *this);
        case kLinkTag:
            // The component read stays owned here and is deleted when this case ends, whatever
            // SetLink does with it.
            if (std::unique_ptr<TLinkComponent> link =
                    ReadComponentOf<TLinkComponent>(stream, kLinkTag, 0))
                SetLink(link.get());
            return;
        case kOldMatrixTag:
            return ReadOldMatrix(stream, *this);
        case kNameTag:
            apart_->name = TaggedText::GetString(stream);
            return StepNodeProgress(stream);
        case kShadingLevelTag:
            // Keeps only two states: 0 stays 0, and any other number, such as 2, becomes -1.
            shadingLevel_ = TaggedText::GetLong(stream) == 0 ? 0 : -1;
            return;
        case kChildrenTag:
            return ReadList(kAnyItemTag, stream, nullptr);
        case kTransformTag:
            local_->ReadFrom(stream);
            // The transform was read straight into the local one, so the cached global placement
            // must be dropped by hand.
            InvalidateGlobalTransform();
            if (record != nullptr) record->oldFormat = 0;
            return;
        case kBehaviourTag:
            return ReadBehaviour(stream);
        default:
            RStreamable::ReadTag(tag, stream);
    }
}

void TTree::ReadPathShown(bool shown) {
    // Only the animation module draws paths.
    pathShown_ = shown && IsAnimModulePresent() ? 1 : 0;
    // A record already there is kept, so reading the flag twice does not make a second one.
    if (pathShown_ != 0 && apart_->pathDisplay == nullptr)
        apart_->pathDisplay = GetSceneModelHooks().createPathDisplayRecord(this);
}

// "{", then the old scale block or a deformer component by its id, then "}".
void TTree::ReadDeformerBlock(RStream& stream) {
    TaggedText::GetBegin(stream);
    const uint32_t first = TaggedText::GetToken(stream);
    // The first token inside the braces decides: the old scale tag leads to the scale, and any
    // other is taken as a component id. Either branch consumes its own inner block, which leaves
    // the outer brace for GetEnd.
    if (first == kOldScaleTag) {
        ReadOldScaleBlock(stream, *this);
    } else if (std::unique_ptr<TDeformerComponent> deformer =
                   ReadComponentOf<TDeformerComponent>(stream, kDeformerTag, first)) {
        SetDeformer(deformer.get());
    }
    TaggedText::GetEnd(stream);
}

void TTree::ReadBehaviour(RStream& stream) {
    std::unique_ptr<TBehaviourComponent> behaviour =
        ReadComponentOf<TBehaviourComponent>(stream, kBehaviourTag, 0);
    // A block that gives no behaviour is passed over, and no empty list is made for it.
    if (behaviour == nullptr) return;
    if (GetBehaviours() == nullptr) {
        TBehaviourList none;
        // The local list ends with this block, so the append below asks the node for its list
        // again instead of using this one.
        SetBehaviours(&none);
    }
    GetBehaviours()->AppendChild(behaviour.release());
}
