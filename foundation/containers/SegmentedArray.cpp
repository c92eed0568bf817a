/*
 * Spreads elements over a list of separately allocated ElementArrays, so growing one segment
 * leaves the elements of the others where they are. Appends go to the last segment, while indexed
 * access walks the segment counts, since removals leave segments of uneven length. The total has
 * to match the sum of those counts, so additions raise it by what a segment really took. A total
 * of -1 marks an array still waiting for its first segment.
 */
#include "foundation/containers/SegmentedArray.h"

#include <new>

#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"

namespace {

void DeleteSegment(void* segment) {
    static_cast<ElementArray*>(segment)->~ElementArray();
    FreeObjectMemory(segment);
}

}  // namespace

void SegmentedArray::Init(uint16_t elementSize, int32_t segmentBytes) {
    Destroy();
    elementSize_ = elementSize;
    // At least one element per segment, and no more than the 16-bit length holds.
    int32_t perSegment = segmentBytes / (elementSize == 0 ? 1 : elementSize);
    // Size 12 in 4096 bytes gives 341; size 12 in 8 bytes gives 0 and is raised to 1.
    if (perSegment < 1) perSegment = 1;
    if (perSegment > UINT16_MAX) perSegment = UINT16_MAX;
    elementsPerSegment_ = static_cast<uint16_t>(perSegment);
    // Destroy left the count at 0, on which Reset would return without adding the first segment.
    count_ = -1;
    Reset();
}

void SegmentedArray::Reset() {
    if (count_ == 0) return;
    Clear();
    AddSegment(0);
}

ElementArray* SegmentedArray::AddSegment(int32_t room) {
    segments_.Reserve(segments_.Count() + 1);
    // Reserve answers nothing, so a list that is still full shows that it failed. Past this test
    // Push has a free slot and cannot lose the new segment.
    if (segments_.Capacity() == segments_.Count()) return nullptr;
    void* memory = AllocateZeroed(sizeof(ElementArray));
    if (memory == nullptr) {
        RaiseFailure(kFailOutOfMemory, 0);
        return nullptr;
    }
    auto* segment = new (memory) ElementArray(elementSize_);
    segments_.Push(segment);
    segment->Resize(room, false);
    return segment;
}

void SegmentedArray::Append(const void* element) {
    if (count_ < 0) Reset();
    auto* last = segments_.LastObject<ElementArray>();
    if (last == nullptr || last->Count() >= elementsPerSegment_) last = AddSegment(0);
    if (last == nullptr) return;
    int32_t before = last->Count();
    last->InsertAt(before + 1, element);
    if (last->Count() > before) ++count_;
}

SegmentedArray::Position SegmentedArray::Locate(int32_t i) const {
    if (i < 1 || i > count_) return {};
    for (int32_t s = 1; s <= segments_.Count(); ++s) {
        // With segments of 3, 2 and 4 elements, index 6 drops to 3, then to 1, giving segment 3,
        // index 1.
        int32_t inSegment = Segment(s)->Count();
        if (i <= inSegment) return {s, i};
        i -= inSegment;
    }
    return {};
}

void* SegmentedArray::At(int32_t i) const {
    Position place = Locate(i);
    return place.segment == 0 ? nullptr : Segment(place.segment)->SafeAt(place.index);
}

void SegmentedArray::RemoveAt(int32_t i) {
    Position place = Locate(i);
    if (place.segment == 0) return;
    ElementArray* segment = Segment(place.segment);
    segment->RemoveAt(place.index);
    --count_;
    // Once the whole array is empty its segments stay, so the last one always remains.
    if (segment->Count() == 0 && count_ > 0) {
        segments_.RemoveAt(place.segment);
        DeleteSegment(segment);
    }
}

void SegmentedArray::SetCount(int32_t n, bool setCount) {
    Clear();
    if (n <= 0) {
        AddSegment(0);
        return;
    }
    // With 1000 per segment, n = 2500 makes rooms of 1000, 1000 and 500. Init must have run: it
    // sets the segment length to at least 1, so that left shrinks on each pass.
    for (int32_t left = n; left > 0; left -= elementsPerSegment_) {
        int32_t room = left < elementsPerSegment_ ? left : elementsPerSegment_;
        ElementArray* segment = AddSegment(room);
        if (segment == nullptr) return;
        if (setCount) {
            segment->Resize(room, true);
            count_ += segment->Count();
        }
    }
}

void SegmentedArray::CopyTo(SegmentedArray* other) const {
    if (other == this) return;
    other->Clear();
    // Set before a segment is added, because AddSegment builds with this size and Assign copies
    // nothing between unequal sizes.
    other->elementSize_ = elementSize_;
    other->elementsPerSegment_ = elementsPerSegment_;
    for (int32_t s = 1; s <= segments_.Count(); ++s) {
        ElementArray* copy = other->AddSegment(0);
        if (copy == nullptr) return;
        copy->Assign(*Segment(s));
        other->count_ += copy->Count();
    }
    if (count_ < 0) other->count_ = count_;
}

void SegmentedArray::Clear() {
    for (int32_t s = 1; s <= segments_.Count(); ++s) DeleteSegment(segments_.At(s));
    // Empties the list but keeps its block for later segments; Destroy frees that too. No segment
    // remains, and Append adds one when it finds none.
    segments_.RemoveRange(1, segments_.Count());
    count_ = 0;
}

void SegmentedArray::Destroy() {
    Clear();
    segments_.FreeStorage();
}

void SegmentedArrayIterator::Init(const SegmentedArray* array) {
    array_ = array;
    segmentIndex_ = 1;
    elementIndex_ = 1;
}

void* SegmentedArrayIterator::First() {
    segmentIndex_ = 1;
    elementIndex_ = 1;
    return Settle();
}

void* SegmentedArrayIterator::Next() {
    // Steps on from the current place, so a walk has to begin with First; after Init alone the
    // first element would be passed over.
    ++elementIndex_;
    return Settle();
}

void* SegmentedArrayIterator::Settle() {
    if (array_ == nullptr) return nullptr;
    // A place past the end of a segment becomes element 1 of the next, which also passes over
    // empty segments.
    for (; segmentIndex_ <= array_->SegmentCount(); ++segmentIndex_, elementIndex_ = 1) {
        void* element = array_->Segment(segmentIndex_)->SafeAt(elementIndex_);
        if (element != nullptr) return element;
    }
    return nullptr;
}
