/*
 * Exercises two containers that grow in pieces instead of one block: ChunkedArray, whose chunks
 * double, and SegmentedArray, whose segments have a bounded length. The segmented tests mostly
 * start from Fill, which stores 1..n, so that after a change Values shows the order of the
 * contents and SegmentCounts shows how they are spread. Elements, segments and places inside a
 * segment are all counted from 1.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/containers/ChunkedArray.h"
#include "foundation/containers/SegmentedArray.h"

namespace {

using V = std::vector<int32_t>;

int32_t ValueAt(const void* element) {
    int32_t value;
    std::memcpy(&value, element, 4);
    return value;
}

// A segmented array of 32-bit values with ten to a segment, holding 1..n.
void Fill(SegmentedArray* array, int32_t n) {
    // Four-byte elements in segments of 40 bytes give 40 / 4 = 10 elements each.
    array->Init(4, 40);
    for (int32_t value = 1; value <= n; ++value) array->Append(&value);
}

V Values(const SegmentedArray& array) {
    V values;
    SegmentedArrayIterator it(&array);
    // A null element ends the walk, so an empty array yields no values.
    for (void* element = it.First(); element != nullptr; element = it.Next()) {
        values.push_back(ValueAt(element));
    }
    return values;
}

V SegmentCounts(const SegmentedArray& array) {
    V counts;
    for (int32_t s = 1; s <= array.SegmentCount(); ++s) counts.push_back(array.Segment(s)->Count());
    return counts;
}

V Range(int32_t first, int32_t last) {
    V values;
    for (int32_t value = first; value <= last; ++value) values.push_back(value);
    return values;
}

}  // namespace

TEST(ChunkedArray, ChunksDoubleAndElementsNeverMove) {
    struct Record {
        int32_t value;
        uint8_t tag[2];
    };
    ChunkedArray array(sizeof(Record));
    EXPECT_EQ(array.Stride(), 8);
    std::vector<const Record*> addresses;
    for (int32_t value = 0; value < 3000; ++value) {
        Record record{value, {static_cast<uint8_t>(value), 7}};
        // Append answers the address just past the new element; one stride back is the element
        // itself.
        auto* after = static_cast<uint8_t*>(array.Append(&record));
        addresses.push_back(reinterpret_cast<const Record*>(after - array.Stride()));
    }
    EXPECT_EQ(array.Count(), 3000);
    EXPECT_EQ(array.ChunkCount(), 2) << "1024 + 2048 elements hold 3000";
    // The addresses were noted at append time, so reading through them now shows that later chunks
    // left the earlier ones in place.
    for (int32_t value = 0; value < 3000; ++value) {
        ASSERT_EQ(addresses[value]->value, value) << "moved or overwritten";
    }

    ElementArray flat = array.Flatten();
    ASSERT_EQ(flat.Count(), 3000);
    EXPECT_EQ(flat.ElementSize(), sizeof(Record));
    for (int32_t i = 1; i <= 3000; ++i) {
        ASSERT_EQ(std::memcmp(flat.At(i), addresses[i - 1], sizeof(Record)), 0) << i;
    }

    // Two chunks hold 1024 + 2048 = 3072 elements. Values 3000 to 3071 fill them, and 3072, the
    // 3073rd element, needs the third chunk.
    for (int32_t value = 3000; value < 3073; ++value) {
        Record record{value, {0, 0}};
        array.Append(&record);
    }
    EXPECT_EQ(array.ChunkCount(), 3) << "the 3073rd element opens a chunk of 4096";
    ElementArray all = array.Flatten();
    ASSERT_EQ(all.Count(), 3073);
    EXPECT_EQ(ValueAt(all.At(3072)), 3071);
    EXPECT_EQ(ValueAt(all.At(3073)), 3072);

    array.FreeAll();
    EXPECT_EQ(array.Count(), 0);
    EXPECT_EQ(array.ChunkCount(), 0);
    Record one{1, {0, 0}};
    AppendToChunkedArray(&one, &array);
    EXPECT_EQ(array.Flatten().Count(), 1);
}

TEST(SegmentedArray, AppendsFillSegmentsAndEmptiedSegmentsAreFreed) {
    SegmentedArray array;
    // Before Init the count is -1, which differs from the 0 of an empty array.
    EXPECT_EQ(array.Count(), -1);
    Fill(&array, 25);
    EXPECT_EQ(array.Count(), 25);
    EXPECT_EQ(SegmentCounts(array), (V{10, 10, 5}));
    EXPECT_EQ(ValueAt(array.At(17)), 17);
    EXPECT_EQ(array.At(26), nullptr);
    // The first two segments hold 20 elements, so element 21 is the first one in segment 3.
    SegmentedArray::Position place = array.Locate(21);
    EXPECT_EQ(place.segment, 3);
    EXPECT_EQ(place.index, 1);

    // Removing position 21 five times drains the last segment, which is then dropped; ten removals
    // at position 1 do the same to the first.
    for (int i = 0; i < 5; ++i) array.RemoveAt(21);
    EXPECT_EQ(SegmentCounts(array), (V{10, 10}));
    for (int i = 0; i < 10; ++i) array.RemoveAt(1);
    EXPECT_EQ(SegmentCounts(array), (V{10}));
    EXPECT_EQ(Values(array), Range(11, 20));
    while (array.Count() > 0) array.RemoveAt(array.Count());
    // The last remaining segment stays when it becomes empty.
    EXPECT_EQ(SegmentCounts(array), (V{0}));
    EXPECT_EQ(Values(array), V{});
    array.RemoveAt(1);
    EXPECT_EQ(array.Count(), 0);
}

TEST(SegmentedArray, SetCountBuildsSegmentsOfBoundedLength) {
    SegmentedArray array;
    Fill(&array, 3);
    array.SetCount(25, true);
    EXPECT_EQ(array.Count(), 25);
    EXPECT_EQ(SegmentCounts(array), (V{10, 10, 5}));
    // Element 25 maps to segment 24 / 10 + 1 = 3 and index 24 % 10 + 1 = 5.
    for (int32_t i = 1; i <= 25; ++i) array.Segment((i - 1) / 10 + 1)->At((i - 1) % 10 + 1, &i);
    EXPECT_EQ(Values(array), Range(1, 25));

    // With false the segments are allocated but hold nothing; with true the elements count as
    // present.
    array.SetCount(25, false);
    EXPECT_EQ(array.Count(), 0);
    EXPECT_EQ(SegmentCounts(array), (V{0, 0, 0}));
    EXPECT_EQ(array.Segment(3)->Capacity(), 5);
    // Emptying the whole array keeps every segment, the emptied one included.
    int32_t one = 1;
    // The new element goes into the last segment even though the earlier ones are empty, so
    // RemoveAt(1) must then step over two empty segments to find it.
    array.Append(&one);
    EXPECT_EQ(SegmentCounts(array), (V{0, 0, 1}));
    array.RemoveAt(1);
    EXPECT_EQ(SegmentCounts(array), (V{0, 0, 0}));

    array.SetCount(0, true);
    EXPECT_EQ(SegmentCounts(array), (V{0}));
    int32_t seven = 7;
    array.Append(&seven);
    EXPECT_EQ(Values(array), (V{7}));
}

TEST(SegmentedArray, CopyToMakesAnIndependentCopy) {
    SegmentedArray array;
    Fill(&array, 12);
    SegmentedArray copy;
    // The target starts with 30 elements in three segments, all of which the copy must replace.
    Fill(&copy, 30);
    array.CopyTo(&copy);
    array.RemoveAt(1);
    EXPECT_EQ(copy.Count(), 12);
    EXPECT_EQ(copy.ElementsPerSegment(), 10);
    EXPECT_EQ(SegmentCounts(copy), (V{10, 2}));
    EXPECT_EQ(Values(copy), Range(1, 12));
}

TEST(SegmentedArray, ResetStartsAgainWithOneEmptySegment) {
    SegmentedArray array;
    Fill(&array, 15);
    array.Reset();
    EXPECT_EQ(array.Count(), 0);
    EXPECT_EQ(SegmentCounts(array), (V{0}));
    array.Clear();
    EXPECT_EQ(array.SegmentCount(), 0);
    int32_t one = 1;
    // Clear leaves no segment at all, yet Append works without another Init.
    array.Append(&one);
    EXPECT_EQ(Values(array), (V{1}));
}
