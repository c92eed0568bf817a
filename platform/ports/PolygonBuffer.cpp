/*
 * Collects polygon points in one block behind a small header, updating size and bounds as points
 * arrive. Init must give the buffer its block first; until then adding or moving points does
 * nothing. The end pointer marks the next free word and limit the end of the room, while the point
 * count is derived from the size word, so size and end must change together.
 */
#include "platform/ports/PolygonBuffer.h"

#include <algorithm>

#include "foundation/memory/Memory.h"

namespace {

// The size word follows the record's formula, not the memory used: three points give 22, though
// they fill 24 bytes.
constexpr int32_t kEmptySize = 10;
constexpr int32_t kSizePerPoint = 4;

int16_t ClampShort(int32_t value) {
    // The lower limit is -32767, so -40000 becomes -32767 and -32768 does not occur.
    return static_cast<int16_t>(std::clamp<int32_t>(value, -32767, 32767));
}

}  // namespace

void PolygonBuffer::InitLarge() {
    Init(kLargePointCount);
}

void PolygonBuffer::Init(int16_t count) {
    // Calling Init again discards the points held so far.
    Free();
    const int32_t points = std::max<int32_t>(count, 0);
    // Room for 3 points takes 5 + 6 = 11 words.
    const int32_t words = kPointsWord + 2 * points;
    start = static_cast<int32_t*>(AllocateMemory(static_cast<size_t>(words) * sizeof(int32_t)));
    if (start == nullptr) return;
    limit = start + words;
    Reset();
}

void PolygonBuffer::Reset() {
    std::fill(start, start + kPointsWord, 0);
    start[kSizeWord] = kEmptySize;
    end = start + kPointsWord;
}

void PolygonBuffer::Start(int32_t h, int32_t v) {
    if (start == nullptr) return;
    Reset();
    AddPoint(h, v);
}

// The first point sets the bounds: the all-zero bounds of an empty buffer are no corner.
void PolygonBuffer::AddPoint(int32_t h, int32_t v) {
    // A point that does not fit is dropped before size or bounds change.
    if (end == nullptr || limit - end < 2) return;
    // Must be taken before the size word grows.
    const bool first = GetPointCount() == 0;
    *end++ = h;
    *end++ = v;
    start[kSizeWord] += kSizePerPoint;
    start[kTopWord] = first ? v : std::min(start[kTopWord], v);
    start[kLeftWord] = first ? h : std::min(start[kLeftWord], h);
    start[kBottomWord] = first ? v : std::max(start[kBottomWord], v);
    start[kRightWord] = first ? h : std::max(start[kRightWord], h);
}

void PolygonBuffer::Offset(int32_t dh, int32_t dv) {
    if (start == nullptr) return;
    auto moved = [](int32_t value, int32_t delta) {
        // Unsigned addition makes an overflow wrap, where signed addition would be undefined.
        return static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(delta));
    };
    for (int32_t* point = start + kPointsWord; point < end; point += 2) {
        point[0] = moved(point[0], dh);
        point[1] = moved(point[1], dv);
    }
    // The bounds shift with the points and need no new scan.
    start[kTopWord] = moved(start[kTopWord], dv);
    start[kBottomWord] = moved(start[kBottomWord], dv);
    start[kLeftWord] = moved(start[kLeftWord], dh);
    start[kRightWord] = moved(start[kRightWord], dh);
}

int32_t PolygonBuffer::GetPointCount() const {
    if (start == nullptr) return 0;
    return (start[kSizeWord] - kEmptySize) / kSizePerPoint;
}

void PolygonBuffer::GetBounds(ShortRect* bounds) const {
    if (start == nullptr) {
        *bounds = ShortRect{};
        return;
    }
    *bounds = ShortRect{ClampShort(start[kTopWord]), ClampShort(start[kLeftWord]),
                        ClampShort(start[kBottomWord]), ClampShort(start[kRightWord])};
}

PolygonBuffer* PolygonBuffer::Clone() const {
    auto* copy = new PolygonBuffer;
    const int32_t count = GetPointCount();
    // The count fits 16 bits because Init takes its room as an int16_t.
    copy->Init(static_cast<int16_t>(count));
    if (start != nullptr && copy->start != nullptr) {
        std::copy(start, end, copy->start);
        // This equals the copy's limit, so the copy accepts no further points. The caller owns the
        // copy.
        copy->end = copy->start + (end - start);
    }
    return copy;
}

void PolygonBuffer::Free() {
    if (start != nullptr) FreeMemory(start);
    // Clearing all three makes a second Free harmless.
    start = end = limit = nullptr;
}
