/*
 * Stores named camera positions and reads and writes them as tagged blocks. The list holds bare
 * pointers that it owns: positions are handed over from unique pointers and deleted through one
 * helper. Adding sorts by name, while copying and reading append, so a list that came from a file
 * need not be sorted.
 */
#include "scene/masters/NamedPositions.h"

#include "scene/masters/MasterNames.h"

namespace {

constexpr uint32_t kNameTag = FourCharCode("nm  ");
constexpr uint32_t kMatrixTag = FourCharCode("ma  ");
constexpr uint32_t kHotPointTag = FourCharCode("hp  ");

// The list stores untyped pointers, so the cast is needed for the position's destructor to run and
// free its transform.
void DeletePosition(void* position) { delete static_cast<TNamedPosition*>(position); }

}  // namespace

// The transform exists from the start because ReadTag reads straight into it.
TNamedPosition::TNamedPosition() : transform_(std::make_unique<TTransform>()) {}

TNamedPosition::TNamedPosition(const RString& name, const TTransform& transform)
    : transform_(std::make_unique<TTransform>(transform)) {
    name_.Assign(name);
}

void TNamedPosition::ReadTag(uint32_t tag, RStream& stream) {
    switch (tag) {
        case kNameTag:
            return ReadFittingName(stream, name_);
        case kMatrixTag:
            return transform_->ReadMatrix16(stream);
        case kHotPointTag:
            return transform_->ReadHotPoint(stream);
        // Tags other than these three go to the base class.
        default:
            RStreamable::ReadTag(tag, stream);
    }
}

void TNamedPosition::WriteFields(RStream& stream) {
    TaggedText::PutTokenString(stream, kNameTag, name_);
    transform_->WriteMatrix16(stream, kMatrixTag);
    transform_->WriteHotPoint(stream, kHotPointTag);
}

TNamedPositions::~TNamedPositions() { Clear(); }

void TNamedPositions::Add(std::unique_ptr<TNamedPosition> position) {
    RString31 name;
    RString31 other;
    position->GetName(name);
    int32_t at = 1;
    for (; at <= positions_.Count(); ++at) {
        GetInd(at)->GetName(other);
        // The comparison is strict, so a position with an equal name goes after those already
        // there. With b and D in the list, c stops at D and is inserted at 2.
        if (LessIgnoringCase(name, other)) break;
    }
    // From here the list owns the position.
    positions_.InsertAt(at, position.release());
}

void TNamedPositions::Delete(int32_t index) { positions_.DisposeAt(DeletePosition, index); }

void TNamedPositions::CopyFrom(const TNamedPositions& source) {
    // Without this test, copying a list onto itself would clear the source before it was read.
    if (&source == this) return;
    Clear();
    RString31 name;
    for (int32_t i = 1; i <= source.GetCount(); ++i) {
        const TNamedPosition* position = source.GetInd(i);
        position->GetName(name);
        // The constructor copies the transform, so the two lists share nothing and keep the same
        // order.
        positions_.Append(new TNamedPosition(name, position->GetTransform()));
    }
}

// No list is passed, because ReadListItem appends to the member list itself.
void TNamedPositions::ReadFrom(RStream& stream) { ReadList(kAnyItemTag, stream, nullptr); }

void TNamedPositions::WriteTo(RStream& stream) {
    if (positions_.Count() > 0) WriteList(kTag, stream, &positions_);
}

void TNamedPositions::ReadListItem(uint32_t, RStream& stream, PointerList*) {
    auto position = std::make_unique<TNamedPosition>();
    // The unique pointer holds the position until it is read whole; only then does it join the
    // list.
    position->ReadFrom(stream);
    positions_.Append(position.release());
}

void TNamedPositions::WriteListItem(uint32_t, RStream& stream, PointerList*, int32_t index) {
    GetInd(index)->WriteTo(stream);
}

void TNamedPositions::Clear() { positions_.DisposeAll(DeletePosition); }
