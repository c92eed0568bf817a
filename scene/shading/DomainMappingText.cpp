// The mapping's fields in the tagged text of its domain.

#include "foundation/geometry/FixedStreams.h"
#include "foundation/text/TaggedText.h"
#include "scene/shading/DomainMapping.h"

namespace {

constexpr uint32_t kKindTag = FourCharCode("mapk");
constexpr uint32_t kFacesTag = FourCharCode("mapd");
constexpr uint32_t kBoxFlagTag = FourCharCode("mapn");
constexpr uint32_t kOrientationTag = FourCharCode("mapt");

}  // namespace

void TShadingDomainMapping::WriteMappingFields(RStream& stream) const {
    TaggedText::PutTokenLong(stream, kKindTag, kind_);
    if (kind_ != kObjectUV) TaggedText::PutTokenLong(stream, kFacesTag, facesOrAxis_);
    if (kind_ == kBox) TaggedText::PutTokenBoolean(stream, kBoxFlagTag, boxFlag_ != 0);
    if (facesOrAxis_ == kFaceOriented)
        WriteTaggedFixedMatrix3(stream, kOrientationTag, &orientation_);
}

// A kind or faces value outside those the mappings know is kept as read: it maps like no
// mapping at all.
bool TShadingDomainMapping::ReadMappingTag(uint32_t tag, RStream& stream) {
    switch (tag) {
        case kKindTag:
            kind_ = TaggedText::GetLong(stream);
            return true;
        case kFacesTag:
            facesOrAxis_ = TaggedText::GetLong(stream);
            return true;
        case kBoxFlagTag:
            boxFlag_ = TaggedText::GetBoolean(stream) ? 1 : 0;
            return true;
        case kOrientationTag: {
            FixedMatrix3 orientation = Identity();
            ReadFixedMatrix3(stream, &orientation);
            SetOrientation(&orientation);
            return true;
        }
        default:
            return false;
    }
}
