/*
 * Moves layers, group attributes and drawing headers to and from tagged fields. Each ReadTag
 * consumes the value of the one tag it is given, so fields may come in any order, and tags it does
 * not know go to RStreamable. A field that is absent leaves its member untouched. WriteFields
 * relies on this when it omits default values: they come back correctly only if the record being
 * read into still holds its defaults.
 */
#include "drawing2d/values/DrawingRecords.h"

#include "foundation/geometry/FixedStreams.h"

namespace {

constexpr uint32_t kNameTag = FourCharCode("name");
constexpr uint32_t kVisibleTag = FourCharCode("visi");
constexpr uint32_t kLockedTag = FourCharCode("lock");
constexpr uint32_t kColourTag = FourCharCode("colo");
constexpr uint32_t kTransformTag = FourCharCode("tran");
constexpr uint32_t kModeTag = FourCharCode("mode");
constexpr uint32_t kTypeTag = FourCharCode("type");
constexpr uint32_t kStyleTag = FourCharCode("styl");
constexpr uint32_t kMinHTag = FourCharCode("minH");
constexpr uint32_t kMinVTag = FourCharCode("minV");
constexpr uint32_t kMaxHTag = FourCharCode("maxH");
constexpr uint32_t kMaxVTag = FourCharCode("maxV");

}  // namespace

// A new layer is hidden and unlocked. WriteFields stores both flags even when 0, so a layer
// written there does not depend on these defaults.
TLayer::TLayer() : visible(0), locked(0), colour(1) {}

void TLayer::ReadTag(uint32_t tag, RStream& stream) {
    switch (tag) {
        case kNameTag:
            TaggedText::GetStringInto(stream, name);
            break;
        case kVisibleTag:
            visible = TaggedText::GetBoolean(stream);
            break;
        case kLockedTag:
            locked = TaggedText::GetBoolean(stream);
            break;
        case kColourTag:
            colour.ReadTagged(stream);
            break;
        default:
            RStreamable::ReadTag(tag, stream);
    }
}

void TLayer::WriteFields(RStream& stream) {
    TaggedText::PutTokenBoolean(stream, kVisibleTag, visible);
    TaggedText::PutTokenBoolean(stream, kLockedTag, locked);
    colour.WriteTagged(stream, kColourTag);
    TaggedText::PutTokenString(stream, kNameTag, name);
}

void TShapeAttributes::ReadTag(uint32_t tag, RStream& stream) {
    switch (tag) {
        case kTransformTag:
            transform.ReadFrom(stream);
            break;
        case kModeTag:
            mode = TaggedText::GetLong(stream);
            break;
        case kTypeTag:
            type = TaggedText::GetLong(stream);
            break;
        case kStyleTag:
            style.ReadFrom(stream);
            break;
        default:
            RStreamable::ReadTag(tag, stream);
    }
}

void TShapeAttributes::WriteFields(RStream& stream) {
    if (mode != 0) TaggedText::PutTokenLong(stream, kModeTag, mode);
    if (type != 0) TaggedText::PutTokenLong(stream, kTypeTag, type);
    // In the other modes the style is lost on storing: a record with mode 3 writes 'mode' but no
    // 'styl', and a new record reading it keeps the default style.
    if (mode == 1 || mode == 2) style.WriteTagged(stream, kStyleTag);
    if (transform.isTr) transform.WriteTagged(stream, kTransformTag);
}

// other must not be null. The style is copied by plain assignment, including the parts that its
// own WriteFields does not store.
void TShapeAttributes::CopyFrom(const TShapeAttributes* other) {
    transform.CopyFrom(&other->transform);
    mode = other->mode;
    type = other->type;
    style = other->style;
}

void TDrawingHeader::ReadTag(uint32_t tag, RStream& stream) {
    switch (tag) {
        case kTransformTag:
            transform.ReadFrom(stream);
            break;
        case kMinHTag:
            ReadFixedValue(&minH, stream);
            break;
        case kMinVTag:
            ReadFixedValue(&minV, stream);
            break;
        case kMaxHTag:
            ReadFixedValue(&maxH, stream);
            break;
        case kMaxVTag:
            ReadFixedValue(&maxV, stream);
            break;
        default:
            RStreamable::ReadTag(tag, stream);
    }
}

void TDrawingHeader::WriteFields(RStream& stream) {
    if (transform.isTr) transform.WriteTagged(stream, kTransformTag);
    // One bound other than 0 is enough to store all four. The transform has to be written before
    // this return, and a field added below it would be missing for drawings whose bounds are all
    // 0.
    if (minH == 0 && minV == 0 && maxH == 0 && maxV == 0) return;
    WriteTaggedFixed(stream, kMinHTag, minH);
    WriteTaggedFixed(stream, kMinVTag, minV);
    WriteTaggedFixed(stream, kMaxHTag, maxH);
    WriteTaggedFixed(stream, kMaxVTag, maxV);
}
