#pragma once
#include <cstdint>

#include "foundation/geometry/FixedVector.h"
#include "foundation/utilities/ValueRecords.h"

class RStream;
class TParamComponentInstance;
class TScaleParam;
class TTree;

// What the node block's files share: the field tags, and the parts of the block that the
// old format and the old readers need (NodeBlockOldForms.cpp) and the children
// (NodeBlockChildren.cpp).
namespace NodeBlockTags {
inline constexpr uint32_t kNameTag = FourCharCode("nm  ");
inline constexpr uint32_t kTransformAnimatedTag = FourCharCode("AnTr");
inline constexpr uint32_t kShownTag = FourCharCode("Cloa");
inline constexpr uint32_t kTransformTag = FourCharCode("tran");
inline constexpr uint32_t kLinkTag = FourCharCode("link");
inline constexpr uint32_t kAxisScaleTag = FourCharCode("XYZs");
inline constexpr uint32_t kAxisScaleAnimationTag = FourCharCode("XYZt");
inline constexpr uint32_t kDeformerTag = FourCharCode("defo");
inline constexpr uint32_t kSecondDeformerTag = FourCharCode("def2");
inline constexpr uint32_t kBehaviourTag = FourCharCode("treb");
inline constexpr uint32_t kOldMatrixTag = FourCharCode("ma  ");
inline constexpr uint32_t kHotPointTag = FourCharCode("hp  ");
inline constexpr uint32_t kShadingLevelTag = FourCharCode("shLv");
inline constexpr uint32_t kPathShownTag = FourCharCode("MPSt");
inline constexpr uint32_t kChildrenTag = FourCharCode("so  ");
inline constexpr uint32_t kNodeAnimationTag = FourCharCode("Atre");
// The old scale block inside 'defo'.
inline constexpr uint32_t kOldScaleTag = FourCharCode("affi");
}  // namespace NodeBlockTags

// The current progress task, when there is one, takes the stream position as its step;
// a cancel raises its failure.
void StepNodeProgress(RStream& stream);

// 'ma  ' and 'hp  ' from the node's conversion record, or from its own local transform
// and per-axis scale when it has none.
void WriteOldPlacement(RStream& stream, TTree& node);
// 'defo' { 'affi' { ... } }: the per-axis scale as the affine deformer old readers take it.
void WriteOldScaleBlock(RStream& stream, const FixedVector3& scale, TScaleParam& scaleParam);
// The tag, "{", the component's parameter block under its id, "}".
void WriteParameterBlockUnder(RStream& stream, uint32_t tag, TParamComponentInstance* component);
// The 'affi' block after its tag, up to its closing brace.
void ReadOldScaleBlock(RStream& stream, TTree& node);
void ReadOldMatrix(RStream& stream, TTree& node);
void ReadOldHotPoint(RStream& stream, TTree& node);

// 'so  ' with the children that the version and the write-counters option keep.
void WriteChildBlocks(RStream& stream, TTree& node);
