/*
 * Checks how the elements of an array are handed out one at a time, first by an iterator and then
 * by a sink that offers the same iterator through a COM function table. The sink works on the
 * iterator it was given, so the two share one position in the list. The end of the list shows as a
 * null element, not as an error.
 */
#include "scene/deformers/COMDeformerSink.h"
#include "scene/deformers/ElementListIterator.h"
#include "tests/scene/deformers/DeformerTestSupport.h"

namespace {

using namespace deformer_test;

// The standard COM result E_NOTIMPL; the cast is needed because the value does not fit a positive
// int32_t.
constexpr auto kNotImplemented = static_cast<int32_t>(0x80004001);

// Keeps calling Next after a null, so a caller can ask for more steps than there are elements and
// count the nulls at the end.
int32_t Values(RIterator& iterator, int32_t steps, std::vector<int32_t>* seen) {
    int32_t nulls = 0;
    for (int32_t i = 0; i < steps; ++i) {
        const auto* value = static_cast<const int32_t*>(iterator.Next());
        if (value == nullptr)
            ++nulls;
        else
            seen->push_back(*value);
    }
    return nulls;
}

TEST(ListAccessTest, TheIteratorStartsOverAfterAResetAndStaysAtTheEnd) {
    ElementArray array(sizeof(int32_t));
    for (int32_t value : {10, 20, 30}) array.InsertAt(array.Count() + 1, &value);
    TElementListIterator iterator(array);
    std::vector<int32_t> seen;
    // Five steps over three elements leave two nulls.
    EXPECT_EQ(Values(iterator, 5, &seen), 2);
    iterator.Reset();
    EXPECT_EQ(Values(iterator, 2, &seen), 0);
    EXPECT_EQ(seen, std::vector<int32_t>({10, 20, 30, 10, 20}));
    EXPECT_EQ(iterator.GetInfo(1), nullptr);

    const ElementArray empty(sizeof(int32_t));
    TElementListIterator none(empty);
    EXPECT_EQ(none.Next(), nullptr);
}

TEST(ListAccessTest, TheSinkHandsOutOneElementAtATimeAndIsNeverFreedByItsUser) {
    ElementArray array(sizeof(int32_t));
    const int32_t value = 5;
    array.InsertAt(1, &value);
    TElementListIterator iterator(array);
    TCOMDeformerSink sink(&iterator);
    KVDeformerSink* face = sink.AsCOM();
    const KVDeformerSinkVtbl& slots = *face->lpVtbl;

    void* object = face;
    EXPECT_EQ(slots.QueryInterface(face, nullptr, &object), kNotImplemented);
    // The results fit counts taken before each change: 0 going to 1, 1 going to 0, then 0 again.
    EXPECT_EQ(slots.AddRef(face), 0u);
    EXPECT_EQ(slots.Release(face), 1u);
    EXPECT_EQ(slots.Release(face), 0u);  // at zero it stays: the host owns it

    void* element = nullptr;
    // Only single elements are served. The refused request for two does not move the position, as
    // the next call still gets the 5.
    EXPECT_EQ(slots.Next(face, 2, &element, nullptr), kNotImplemented);
    ASSERT_EQ(slots.Next(face, 1, &element, nullptr), 0);
    EXPECT_EQ(*static_cast<int32_t*>(element), 5);
    // Past the end the call succeeds and sets the element to null, so callers must test the
    // element and not just the result.
    ASSERT_EQ(slots.Next(face, 1, &element, nullptr), 0);
    EXPECT_EQ(element, nullptr);
    EXPECT_EQ(slots.Reset(face), 0);
    ASSERT_EQ(slots.Next(face, 1, &element, nullptr), 0);
    EXPECT_NE(element, nullptr);

    EXPECT_EQ(slots.GetIterator(face), &iterator);
    // The sink accepts having no iterator; after that Next reports not implemented and GetInfo
    // gives null.
    EXPECT_EQ(slots.SetIterator(face, nullptr), 0);
    EXPECT_EQ(slots.Next(face, 1, &element, nullptr), kNotImplemented);
    EXPECT_EQ(slots.GetInfo(face, 1), nullptr);
}

}  // namespace
