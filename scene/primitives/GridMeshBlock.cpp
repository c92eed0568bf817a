#include "foundation/geometry/FixedStreams.h"
#include "foundation/text/TaggedText.h"
#include "scene/primitives/GridMeshBase.h"

// The block: the primitive master's fields, 'nelu', 'nelv', 'natu', 'natv', 'cldu', 'cldv',
// 'nroo', 'mesh' { one 'mv  ' per point, in element order }, 'uvoo' and, without natural
// knots, 'kntu' and 'kntv'. A mesh without points writes no 'mesh' and no knots.
//
// Read data never reaches outside the grid: 'mesh' makes the grid of the cell counts read
// before it (the steps are the class's, whatever the block says), points beyond it are
// skipped and points it lacks stay zero, both with the read warning; knots before 'mesh'
// are skipped. What a flag computes from the points is computed for a grid read after the
// flag too, so the block's order never leaves the points and their flags apart.

void TGridMeshBase::ReadFrom(RStream& stream) {
    reading_ = BlockReading{nu_, nv_, false, 0};
    TPrimBase::ReadFrom(stream);
}

void TGridMeshBase::ReadTag(uint32_t tag, RStream& stream) {
    switch (tag) {
        case kCellsUTag:
            reading_.nu = TaggedText::GetLong(stream);
            return;
        case kCellsVTag:
            reading_.nv = TaggedText::GetLong(stream);
            return;
        case kStepUTag:
        case kStepVTag:
            TaggedText::GetLong(stream);
            return;
        case kClosedUTag:
            closedU_ = TaggedText::GetBoolean(stream) ? 1 : 0;
            return;
        case kClosedVTag:
            closedV_ = TaggedText::GetBoolean(stream) ? 1 : 0;
            return;
        case kComputedNormalsTag:
            computedNormals_ = TaggedText::GetBoolean(stream) ? 1 : 0;
            return;
        case kMeshTag:
            return ReadMesh(stream);
        case kUKnotsTag:
            return ReadKnots(stream, uKnots_.get(), nu_ + 1);
        case kVKnotsTag:
            return ReadKnots(stream, vKnots_.get(), nv_ + 1);
        case kNaturalKnotsTag:
            naturalKnots_ = TaggedText::GetBoolean(stream) ? 1 : 0;
            if (naturalKnots_ != 0) ComputeNaturalKnots();
            return;
        default:
            TPrimBase::ReadTag(tag, stream);
    }
}

void TGridMeshBase::ReadMesh(RStream& stream) {
    if (!SetGrid(reading_.nu, reading_.nv)) return;
    reading_.meshRead = true;
    reading_.pointsRead = 0;
    ReadList(kPointTag, stream, nullptr);
    if (reading_.pointsRead < CountPoints()) SetReadWarning();
    // A flag read before the grid holds for it as well.
    if (naturalKnots_ != 0) ComputeNaturalKnots();
}

void TGridMeshBase::ReadListItem(uint32_t, RStream& stream, PointerList*) {
    if (reading_.pointsRead >= CountPoints()) {
        TaggedText::SkipValue(stream);
        return SetReadWarning();
    }
    ReadPoint(stream, Element(reading_.pointsRead++));
}

void TGridMeshBase::ReadKnots(RStream& stream, FixedNumber* knots, int32_t count) {
    if (!reading_.meshRead || knots == nullptr) return TaggedText::SkipValue(stream);
    ReadFixedArray(stream, count, knots);
}

void TGridMeshBase::WriteFields(RStream& stream) {
    TPrimBase::WriteFields(stream);
    TaggedText::PutTokenLong(stream, kCellsUTag, nu_);
    TaggedText::PutTokenLong(stream, kCellsVTag, nv_);
    TaggedText::PutTokenLong(stream, kStepUTag, step_);
    TaggedText::PutTokenLong(stream, kStepVTag, step_);
    TaggedText::PutTokenBoolean(stream, kClosedUTag, closedU_ != 0);
    TaggedText::PutTokenBoolean(stream, kClosedVTag, closedV_ != 0);
    TaggedText::PutTokenBoolean(stream, kComputedNormalsTag, computedNormals_ != 0);
    if (HasPoints()) {
        TaggedText::PutTokenAndBegin(stream, kMeshTag, false);
        SegmentedArrayIterator points(&points_);
        for (void* point = points.First(); point != nullptr; point = points.Next())
            WritePoint(stream, static_cast<const FixedVector3*>(point));
        TaggedText::PutEnd(stream);
    }
    TaggedText::PutTokenBoolean(stream, kNaturalKnotsTag, naturalKnots_ != 0);
    if (naturalKnots_ != 0 || !HasPoints()) return;
    WriteTaggedFixedArray(stream, kUKnotsTag, nu_ + 1, uKnots_.get());
    WriteTaggedFixedArray(stream, kVKnotsTag, nv_ + 1, vKnots_.get());
}
