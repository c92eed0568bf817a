// The fields every shading shape writes in its block.

#include <memory>
#include <optional>

#include "components/ComponentBlocks.h"
#include "drawing2d/values/Transform2D.h"
#include "foundation/failure/Failure.h"
#include "foundation/geometry/FixedStreams.h"
#include "foundation/text/TaggedText.h"
#include "scene/shading/ShComplex.h"
#include "scene/shading/ShElement.h"
#include "scene/shading/ShadingHooks.h"
#include "scene/shading/ShadingShape.h"

namespace {

constexpr uint32_t kShaderFamily = TShComplex::kShaderFamily;
constexpr uint32_t kUVSpaceTag = FourCharCode("uvsp");
constexpr uint32_t kExpandTag = FourCharCode("aexp");
constexpr uint32_t kPlacementTag = FourCharCode("bbox");
constexpr uint32_t kMapTag = FourCharCode("mbox");
// The shader's block is tagged with the family's own code.
constexpr uint32_t kShaderTag = kShaderFamily;
constexpr uint32_t kOpacityTag = FourCharCode("opac");
constexpr uint32_t kTransformTag = FourCharCode("trns");
constexpr uint32_t kAnimationTag = FourCharCode("Ashe");
// The UV-space index is stored times 4.
constexpr int32_t kUVSpaceScale = 4;

// The file order is v, u, v, u, the same as in WriteRect; both must change together.
void ReadRect(RStream& stream, ShadingUVRect* rect) {
    ReadFixedQuad(stream, &rect->top, &rect->left, &rect->bottom, &rect->right);
}

void WriteRect(RStream& stream, uint32_t tag, const ShadingUVRect& rect) {
    WriteTaggedFixedQuad(stream, tag, rect.top, rect.left, rect.bottom, rect.right);
}

// The shader as the file holds it; the family's default element when it names none.
TShElement* ReadShader(RStream& stream) {
    TComponentInstance* instance = ReadComponentBlock(stream, kShaderFamily, 0);
    auto* element = dynamic_cast<TShElement*>(instance);
    // Covers an empty block as well as a component of another kind, which is deleted here because
    // nobody else takes it. The hook may answer null, so the caller must accept a shape without a
    // shader.
    if (element == nullptr) {
        delete instance;
        return GetShadingHooks().newDefaultElement();
    }
    element->Invalidate();
    return element;
}

void WriteShader(RStream& stream, TShElement* shader) {
    if (!IsMissingFromFormat(shader)) return WriteComponentBlock(shader, stream);
    std::unique_ptr<TShElement> standIn(NewFormatStandIn(shader));
    if (standIn != nullptr) WriteComponentBlock(standIn.get(), stream);
}

}  // namespace

// Fields are set directly, not through the setters, so loading a shape does not mark its
// parameters as modified. Unknown tags go to RStreamable.
void TShadingShape::ReadTag(uint32_t tag, RStream& stream) {
    switch (tag) {
        case kUVSpaceTag:
            // A stored 12 is index 3.
            uvSpace_ = TaggedText::GetLong(stream) / kUVSpaceScale;
            break;
        case kExpandTag:
            expand_ = TaggedText::GetBoolean(stream) ? 1 : 0;
            break;
        case kPlacementTag:
            ReadRect(stream, &public_.placement);
            // The pixel scales, and an oval's radii and centre, derive from the rectangles and
            // must be computed again.
            cacheDirty_ = 1;
            break;
        case kMapTag:
            ReadRect(stream, &public_.mapRect);
            cacheDirty_ = 1;
            break;
        case kShaderTag: {
            // Read before the old shader is deleted, so a failure while reading leaves the shape
            // with a valid one.
            TShElement* shader = ReadShader(stream);
            delete shader_;
            shader_ = shader;
            ChangeParamGroup(shader_ != nullptr ? &shader_->GetTimeBased() : nullptr,
                             kShaderParam);
            break;
        }
        case kOpacityTag:
            ReadFixedValue(&opacity_, stream);
            public_.coverage = opacity_;
            break;
        case kTransformTag: {
            FixedNumber values[6] = {};
            ReadFixedArray(stream, 6, values);
            if (transform_ == nullptr) transform_ = new TTransform2D;
            TTransform2D& t = *transform_;
            t.R11 = values[0];
            t.R12 = values[1];
            t.R21 = values[2];
            t.R22 = values[3];
            t.translation = {values[4], values[5]};
            // The flags are not stored but derived from the values. A matrix of 1, 0, 0, 1 with
            // translation (0.5, 0) sets only isTr; any other matrix sets both.
            t.isRo = t.R11 != kFixedOne || t.R12 != 0 || t.R21 != 0 || t.R22 != kFixedOne;
            t.isTr = t.isRo || t.translation.x != 0 || t.translation.y != 0;
            break;
        }
        case kAnimationTag:
            TTimeBased::Read(stream);
            break;
        default:
            RStreamable::ReadTag(tag, stream);
    }
}

void TShadingShape::WriteFields(RStream& stream) {
    // Multiplied as unsigned, so an extreme index wraps instead of overflowing a signed value.
    TaggedText::PutTokenLong(
        stream, kUVSpaceTag,
        static_cast<int32_t>(static_cast<uint32_t>(uvSpace_) * static_cast<uint32_t>(kUVSpaceScale)));
    TaggedText::PutTokenBoolean(stream, kExpandTag, expand_ != 0);
    WriteRect(stream, kPlacementTag, public_.placement);
    WriteRect(stream, kMapTag, public_.mapRect);
    if (shader_ != nullptr) WriteShader(stream, shader_);
    WriteTaggedFixed(stream, kOpacityTag, opacity_);
    if (transform_ != nullptr) {
        const TTransform2D& t = *transform_;
        // The order must match the one in which ReadTag takes the six values apart.
        const FixedNumber values[6] = {t.R11, t.R12, t.R21, t.R22, t.translation.x,
                                       t.translation.y};
        WriteTaggedFixedArray(stream, kTransformTag, 6, values);
    }
    // Written last, so that on reading the shader is already attached as a parameter group when
    // the animation data arrives.
    WriteWithKeyword(stream, kAnimationTag);
}
