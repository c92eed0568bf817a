/*
 * Checks ElementArray, a growable block of raw fixed-size elements indexed from 1, and its
 * iterator. Numbers builds arrays holding 1..n by single insertions and Values reads them back, so
 * most tests compare whole contents after a call. Several tests also watch the capacity, because
 * single insertions grow in steps while range insertions and Resize allocate exactly.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/containers/ElementArray.h"

namespace {

struct Six {
    uint8_t bytes[6];
};

Six MakeSix(uint8_t seed) {
    Six six;
    // Neighbouring bytes differ, so a copy with the wrong offset or length shows up.
    for (int i = 0; i < 6; ++i) six.bytes[i] = static_cast<uint8_t>(seed + i);
    return six;
}

// An array of 32-bit values 1..n.
ElementArray Numbers(int32_t n) {
    ElementArray array(4);
    // Count() + 1 is the last valid insertion position, which makes this an append.
    for (int32_t value = 1; value <= n; ++value) array.InsertAt(array.Count() + 1, &value);
    return array;
}

std::vector<int32_t> Values(const ElementArray& array) {
    std::vector<int32_t> values;
    for (int32_t i = 1; i <= array.Count(); ++i) {
        int32_t value;
        std::memcpy(&value, array.At(i), 4);
        values.push_back(value);
    }
    return values;
}

using V = std::vector<int32_t>;

}  // namespace

TEST(ElementArray, StrideKeepsLargerElementsFourByteAligned) {
    struct Case {
        uint16_t size, stride;
    };
    // Sizes up to 4 keep their own stride; larger ones round up to a multiple of 4, so 5 takes 8
    // and 13 takes 16.
    for (Case c : {Case{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 8}, {6, 8}, {12, 12}, {13, 16}}) {
        EXPECT_EQ(ElementArray(c.size).Stride(), c.stride) << "element size " << c.size;
    }
}

TEST(ElementArray, SixByteElementsGrowByTheStepAndKeepTheirBytes) {
    ElementArray array(6);
    Six first = MakeSix(10);
    array.InsertAt(1, &first);
    EXPECT_EQ(array.Capacity(), 10);
    std::vector<int32_t> capacities{array.Capacity()};
    // Seeds 10 to 69 make 60 elements. A capacity of 54 is too small for them, so the last growth
    // reaches 67.
    for (uint8_t seed = 11; seed < 70; ++seed) {
        Six six = MakeSix(seed);
        array.InsertAt(array.Count() + 1, &six);
        if (array.Capacity() != capacities.back()) capacities.push_back(array.Capacity());
    }
    EXPECT_EQ(capacities, (V{10, 20, 31, 42, 54, 67}));
    for (int32_t i = 1; i <= array.Count(); ++i) {
        // Element 1 was built from seed 10, hence 9 + i.
        Six expected = MakeSix(static_cast<uint8_t>(9 + i));
        ASSERT_EQ(std::memcmp(array.At(i), &expected, 6), 0) << "element " << i;
        ASSERT_EQ(reinterpret_cast<uintptr_t>(array.At(i)) % 4, 0u);
    }
}

TEST(ElementArray, InsertsAndRemovesOnlyInsideTheValidRange) {
    ElementArray array = Numbers(3);
    int32_t nine = 9;
    // With three elements the valid insertion positions are 1 to 4, so 0 and 5 change nothing.
    array.InsertAt(0, &nine);
    array.InsertAt(5, &nine);
    EXPECT_EQ(Values(array), (V{1, 2, 3}));
    array.InsertFirst(&nine);
    array.InsertAfter(4, &nine);
    array.InsertAt(3, &nine);
    EXPECT_EQ(Values(array), (V{9, 1, 9, 2, 3, 9}));
    // RemoveAt answers the count that remains, also when the index is outside the array and
    // nothing was removed.
    EXPECT_EQ(array.RemoveAt(3), 5);
    EXPECT_EQ(array.RemoveAt(0), 5);
    EXPECT_EQ(array.RemoveAt(6), 5);
    // The length is clipped to the end: only elements 4 and 5 go.
    array.RemoveRange(4, 100);
    EXPECT_EQ(Values(array), (V{9, 1, 2}));
    array.RemoveRange(1, 0);
    EXPECT_EQ(array.Count(), 3);
}

TEST(ElementArray, InsertsAnElementTakenFromItselfWhileGrowing) {
    ElementArray array = Numbers(10);
    // A full block forces the next insertion to reallocate while its source pointer still points
    // into the old block.
    ASSERT_EQ(array.Count(), array.Capacity());
    array.InsertAt(1, array.At(10));  // the block moves and the source shifts up
    // The array now starts 10, 1, 2, so At(2) is the 1 that ends up in last place.
    array.InsertAt(12, array.At(2));
    EXPECT_EQ(Values(array), (V{10, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1}));
}

TEST(ElementArray, InsertRangeFromAnotherArrayOrItself) {
    struct Case {
        int32_t first, n, at;
        V expected;
    };
    // A copy of 1..5 receives part of itself.
    for (const Case& c :
         {Case{2, 2, 1, {2, 3, 1, 2, 3, 4, 5}}, Case{2, 3, 3, {1, 2, 2, 3, 4, 3, 4, 5}},
          Case{1, 5, 6, {1, 2, 3, 4, 5, 1, 2, 3, 4, 5}}, Case{4, 9, 2, {1, 4, 5, 2, 3, 4, 5}},
          Case{6, 1, 1, {1, 2, 3, 4, 5}}, Case{1, 1, 7, {1, 2, 3, 4, 5}}}) {
        ElementArray self = Numbers(5);
        self.InsertRange(self, c.first, c.n, c.at);
        EXPECT_EQ(Values(self), c.expected) << c.first << "," << c.n << " at " << c.at;
    }

    ElementArray target(4);
    ElementArray source = Numbers(4);
    target.InsertRange(source, 2, 2, 1);
    EXPECT_EQ(target.Capacity(), 2) << "range insertions allocate exactly";
    target.InsertRange(source, 4, 1, 2);
    EXPECT_EQ(Values(target), (V{2, 4, 3}));
    EXPECT_EQ(target.Capacity(), 3);

    ElementArray bytes(1);
    uint8_t one = 1;
    bytes.InsertAt(1, &one);
    // One-byte elements cannot go into an array of four-byte ones, so the call is ignored.
    target.InsertRange(bytes, 1, 1, 1);
    EXPECT_EQ(target.Count(), 3) << "element sizes differ";
}

TEST(ElementArray, ResizeReallocatesExactlyAndCanSetTheCount) {
    ElementArray array = Numbers(3);
    ASSERT_EQ(array.Capacity(), 10);
    // False changes only the block, here from 10 places down to 5; the three elements stay.
    array.Resize(5, false);
    EXPECT_EQ(array.Capacity(), 5);
    EXPECT_EQ(Values(array), (V{1, 2, 3}));
    array.Resize(7, true);
    EXPECT_EQ(array.Count(), 7);
    EXPECT_EQ(array.Capacity(), 7);
    // Lowering the count this way drops elements but keeps the block of 7.
    array.Resize(2, true);
    EXPECT_EQ(Values(array), (V{1, 2}));
    EXPECT_EQ(array.Capacity(), 7);
}

TEST(ElementArray, AssignCopiesOnlyBetweenEqualElementSizes) {
    ElementArray array = Numbers(2);
    ElementArray other = Numbers(4);
    EXPECT_EQ(array.Assign(other), 0);
    EXPECT_EQ(Values(array), (V{1, 2, 3, 4}));
    EXPECT_EQ(array.Assign(array), 0);
    EXPECT_EQ(array.Count(), 4);

    ElementArray wide(6);
    // Zero means copied; a mismatch answers non-zero and leaves the target as it was.
    EXPECT_EQ(array.Assign(wide), 6);
    EXPECT_EQ(array.Count(), 4);
}

TEST(ElementArray, IndexOfComparesWholeElements) {
    for (uint16_t size : {1, 2, 3, 4, 6, 13}) {
        ElementArray array(size);
        std::vector<uint8_t> element(size, 0);
        for (uint8_t last = 0; last < 5; ++last) {
            element[size - 1] = last;
            array.InsertAt(array.Count() + 1, element.data());
        }
        // The elements differ only in their last byte, which runs from 0 to 4, so 3 is the fourth.
        // Changing the first byte afterwards must defeat the match, which proves that both ends
        // are compared.
        element[size - 1] = 3;
        EXPECT_EQ(array.IndexOf(element.data()), 4) << "size " << size;
        element[0] = 0xEE;
        EXPECT_EQ(array.IndexOf(element.data()), 0) << "size " << size;
    }
}

TEST(ElementArray, LookupsAnswerNullOutsideTheArray) {
    ElementArray array(4);
    EXPECT_EQ(array.Last(), nullptr);
    EXPECT_EQ(array.SafeAt(1), nullptr);
    array = Numbers(3);
    EXPECT_EQ(array.SafeAt(0), nullptr);
    EXPECT_EQ(array.SafeAt(4), nullptr);
    EXPECT_EQ(array.Last(), array.At(3));

    int32_t seven = 7;
    // The two-argument At stores the value in place and answers the element's address.
    EXPECT_EQ(array.At(2, &seven), array.SafeAt(2));
    EXPECT_EQ(Values(array), (V{1, 7, 3}));

    auto isOdd = [](const void* element, void*) {
        return *static_cast<const int32_t*>(element) % 2 != 0;
    };
    auto isBig = [](const void* element, void*) {
        return *static_cast<const int32_t*>(element) > 10;
    };
    EXPECT_EQ(array.FindIf(isOdd, nullptr), array.At(1));
    EXPECT_EQ(array.FindIf(isBig, nullptr), nullptr);
}

TEST(ElementArray, ClearFreesTheBlock) {
    ElementArray array = Numbers(12);
    array.Clear();
    EXPECT_EQ(array.Count(), 0);
    EXPECT_EQ(array.Capacity(), 0);
    int32_t one = 1;
    // The element size survives Clear, so the array can be filled again at once.
    array.InsertAt(1, &one);
    EXPECT_EQ(Values(array), (V{1}));
}

TEST(ElementArrayIterator, WalksForwardsBackwardsAndFromAStartIndex) {
    ElementArray array = Numbers(4);
    auto walk = [&](bool backwards, int32_t start) {
        V seen;
        // A start of 0 means the natural end for the direction: the first element forwards, the
        // last one backwards.
        ElementArrayIterator it(&array, backwards, start);
        for (void* element = it.Reset(); it.More(); element = it.Advance()) {
            seen.push_back(*static_cast<int32_t*>(element));
        }
        return seen;
    };
    EXPECT_EQ(walk(false, 0), (V{1, 2, 3, 4}));
    EXPECT_EQ(walk(true, 0), (V{4, 3, 2, 1}));
    EXPECT_EQ(walk(false, 3), (V{3, 4}));
    EXPECT_EQ(walk(true, 2), (V{2, 1}));

    ElementArray empty(4);
    ElementArrayIterator it(&empty, false);
    EXPECT_EQ(it.Reset(), nullptr);
    EXPECT_FALSE(it.More());
}

TEST(ElementArrayIterator, BackwardsWalkSurvivesRemovingTheVisitedElement) {
    ElementArray array = Numbers(6);
    ElementArrayIterator it(&array, true);
    for (void* element = it.Reset(); it.More(); element = it.Advance()) {
        // Removing the visited element shifts only those behind it, which a backwards walk has
        // already seen; positions 6, 4 and 2 go in turn.
        if (*static_cast<int32_t*>(element) % 2 == 0) array.RemoveAt(it.Index());
    }
    EXPECT_EQ(Values(array), (V{1, 3, 5}));
}
