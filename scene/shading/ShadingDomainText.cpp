// The domain's tagged block: the mapping's fields, then its shapes and primer in 'elms'.

#include <memory>

#include "foundation/text/TaggedText.h"
#include "scene/shading/PolygonShape.h"
#include "scene/shading/RegionShape.h"
#include "scene/shading/ShadingDomain.h"

namespace {

constexpr uint32_t kDomainTag = FourCharCode("sh  ");
constexpr uint32_t kShapesTag = FourCharCode("elms");
constexpr uint32_t kPrimerTag = FourCharCode("sprm");

// Makes an empty shape for the tag, to be filled by ReadFrom; an unknown tag gives null, which
// ReadListItem takes as a value to skip.
std::unique_ptr<TShadingShape> NewShape(uint32_t tag) {
    switch (tag) {
        case FourCharCode("srct"):
            return std::make_unique<TRectShape>();
        case FourCharCode("sovl"):
            return std::make_unique<TOvalShape>();
        case FourCharCode("sply"):
            return std::make_unique<TPolygonShape>();
        case FourCharCode("srgn"):
            return std::make_unique<TRegionShape>();
        default:
            return nullptr;
    }
}

}  // namespace

uint32_t TShadingDomain::GetTag() const {
    return kDomainTag;
}

// The mapping is offered the tag first because its fields lie directly in the domain's block.
// Items of the shape list go to ReadListItem, which stores them itself, so no list is passed.
void TShadingDomain::ReadTag(uint32_t tag, RStream& stream) {
    if (mapping_.ReadMappingTag(tag, stream)) return;
    if (tag == kShapesTag) return ReadList(kAnyItemTag, stream, nullptr);
    RStreamable::ReadTag(tag, stream);
}

void TShadingDomain::ReadListItem(uint32_t tag, RStream& stream, PointerList*) {
    if (tag == kPrimerTag) {
        auto primer = std::make_unique<TPrimerShape>();
        primer->ReadFrom(stream);
        // A second primer in the block replaces the first, which SetPrimerShape deletes.
        return SetPrimerShape(primer.release());
    }
    std::unique_ptr<TShadingShape> shape = NewShape(tag);
    // The value must still be consumed, or the next item would be read from the middle of this
    // one.
    if (shape == nullptr) return TaggedText::SkipValue(stream);
    shape->ReadFrom(stream);
    // Appending keeps the order of the text, which is top layer first, as WriteFields puts it.
    // Until here the smart pointer frees the shape if reading fails.
    shapes_.AppendChild(shape.release());
}

void TShadingDomain::WriteFields(RStream& stream) {
    mapping_.WriteMappingFields(stream);
    TaggedText::PutTokenAndBegin(stream, kShapesTag, false);
    for (int32_t i = 1; i <= shapes_.Count(); ++i) shapes_.At(i)->WriteTo(stream);
    if (primer_ != nullptr) primer_->WriteTo(stream);
    TaggedText::PutEnd(stream);
}
