/*
 * Checks resource lookup through a chain of two files, in which the override file stands in front
 * of the data file. A lookup by ID starts at the current file and goes on to the files behind it,
 * while counts and indexes stay within the current file. Ownership depends on the type: string
 * lists belong to the cache of the file that holds them, and other resources are handed to the
 * caller. The remaining tests cover closing files, restoring the current file after a failure, and
 * opening.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "foundation/resources/ResourceHandle.h"
#include "foundation/resources/ResourceStream.h"
#include "foundation/resources/ResourceStrings.h"
#include "foundation/strings/FixedStrings.h"
#include "tests/support/foundation/FileSpecTestSupport.h"
#include "tests/support/foundation/ResourceTestSupport.h"
#include "tests/support/foundation/StringTestSupport.h"

using test_support::RaisedCode;
using test_support::ResourceChainFixture;
using test_support::TestResourcePath;

namespace {

constexpr uint32_t kTestType = FourCharCode("TEST");

// "(none)" keeps a missing resource apart from an empty one, which gives an empty string.
std::string Bytes(const RResourceHandle* handle) {
    if (handle == nullptr) return "(none)";
    return std::string(reinterpret_cast<const char*>(handle->data),
                       static_cast<size_t>(handle->size));
}

// Deletes the handle, so it is meant for resources the caller owns. A string list must not be
// passed here, because its file keeps it.
std::string Owned(RResourceHandle* handle) {
    std::unique_ptr<RResourceHandle> owned(handle);
    return Bytes(handle);
}

std::string ListItem(int16_t list, int32_t index) {
    RString255 text;
    ReadResourceString(text, list, index);
    return text.GetBuffer();
}

using ResourceChain = ResourceChainFixture;

}  // namespace

TEST_F(ResourceChain, OverrideWinsAndMissesGoOnToTheDataFile) {
    EXPECT_EQ(ListItem(128, 1), "override one");
    EXPECT_EQ(ListItem(129, 1), "only in data");
    // The list is taken whole from the override: its missing items are not looked up behind.
    EXPECT_EQ(ListItem(128, 2), "");

    std::unique_ptr<RResourceHandle> test(GetResource(kTestType, 20));
    ASSERT_NE(test, nullptr);
    // The data file has a resource 20 too, with the bytes 02 22 22; the single byte shows that the
    // override's was taken.
    EXPECT_EQ(Bytes(test.get()), "\xFF");
    EXPECT_EQ(test->id, 20);
    EXPECT_EQ(test->type, kTestType);
    EXPECT_EQ(Owned(GetResource(kTestType, 30)), "\x03\x33");
    // Resource IDs are signed 16-bit numbers, and negative ones are found and reported like the
    // others.
    std::unique_ptr<RResourceHandle> negative(GetResource(FourCharCode("SIGN"), -2));
    ASSERT_NE(negative, nullptr);
    EXPECT_EQ(Bytes(negative.get()), "\xAB");
    EXPECT_EQ(negative->id, -2);
    EXPECT_EQ(GetResource(kTestType, 31), nullptr);
    EXPECT_EQ(GetResource(FourCharCode("NONE"), 1), nullptr);

    // From the data file on, the override is not seen.
    SetCurrentResourceFile(data_);
    EXPECT_EQ(ListItem(128, 1), "data one");
    EXPECT_EQ(GetResource(kTestType, 50), nullptr);
}

TEST_F(ResourceChain, IndexedResourcesAndCountsSeeTheCurrentFileOnly) {
    EXPECT_EQ(CountResources(kTestType), 2);
    // Indexes start at 1, so 2 is the last in the override. Index 3 gives null and doesn't go on
    // to the data file.
    EXPECT_EQ(Owned(GetIndexedResource(kTestType, 2)), "\x05");
    EXPECT_EQ(GetIndexedResource(kTestType, 3), nullptr);
    EXPECT_EQ(CountResources(FourCharCode("STR ")), 0);

    SetCurrentResourceFile(data_);
    EXPECT_EQ(CountResources(kTestType), 4);
    // Map order, not ID order; an empty resource is a handle without data.
    const char* expected[] = {"\x03\x33", "\x01", "\x02\x22\x22", ""};
    // The IDs in this order are 30, 10, 20 and 40. The index counts from 1 and the array from 0,
    // hence the - 1.
    for (int32_t index = 1; index <= 4; ++index) {
        std::unique_ptr<RResourceHandle> handle(GetIndexedResource(kTestType, index));
        ASSERT_NE(handle, nullptr) << index;
        EXPECT_EQ(Bytes(handle.get()), expected[index - 1]) << index;
    }
    std::unique_ptr<RResourceHandle> second(GetIndexedResource(kTestType, 2));
    EXPECT_EQ(second->id, 10);
    EXPECT_EQ(GetIndexedResource(kTestType, 0), nullptr);
    EXPECT_EQ(GetIndexedResource(kTestType, 5), nullptr);
}

TEST_F(ResourceChain, NothingIsFoundWithoutACurrentFile) {
    SetCurrentResourceFile(nullptr);
    EXPECT_EQ(GetResource(kTestType, 20), nullptr);
    EXPECT_EQ(GetIndexedResource(kTestType, 1), nullptr);
    EXPECT_EQ(CountResources(kTestType), 0);
    EXPECT_EQ(ListItem(129, 1), "");
}

TEST_F(ResourceChain, StringListsStayValidUntilTheirFileCloses) {
    // Eleven lists in turn: the first leaves the ten-slot cache.
    RResourceHandle* first = GetResource(kStringListType, 200);
    // Held as a plain pointer because the list belongs to its file; a unique_ptr would delete it
    // behind the cache's back.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetResource(kStringListType, 200), first);  // the cached handle itself
    // Ten more lists fill the ten slots, so 200, the oldest, is the one to go.
    for (int16_t id = 201; id <= 210; ++id) ASSERT_NE(GetResource(kStringListType, id), nullptr);
    EXPECT_FALSE(data_->IsStringListCached(200));
    EXPECT_TRUE(data_->IsStringListCached(201));
    EXPECT_TRUE(data_->IsStringListCached(210));
    // The lists live in the cache of the file that holds them.
    EXPECT_FALSE(override_->IsStringListCached(201));

    // A caller still holding the evicted list reads it safely.
    RString255 text;
    ASSERT_TRUE(GetListItem(*first, 1, text));
    EXPECT_STREQ(text.GetBuffer(), "list 200");

    // Asked again, it comes back into the cache and pushes out the oldest one.
    EXPECT_EQ(GetResource(kStringListType, 200), first);
    EXPECT_TRUE(data_->IsStringListCached(200));
    EXPECT_FALSE(data_->IsStringListCached(201));
    EXPECT_EQ(ListItem(201, 1), "list 201");
    EXPECT_EQ(ListItem(211, 1), "list 211");

    // A stream over a kept list leaves the list to its file.
    delete NewResourceStream(GetResource(kStringListType, 211));
    EXPECT_EQ(ListItem(211, 1), "list 211");
}

TEST_F(ResourceChain, TextStylesAreIndependentCopies) {
    std::unique_ptr<RResourceHandle> one(GetResource(kTextStyleType, 128));
    std::unique_ptr<RResourceHandle> two(GetResource(kTextStyleType, 128));
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_NE(one->data, two->data);
    EXPECT_EQ(Bytes(one.get()), Bytes(two.get()));
    // Changes and then frees the first copy. If the copies shared their bytes, the third would
    // show the 0x7F or read freed memory.
    one->data[0] = 0x7F;
    one.reset();
    std::unique_ptr<RResourceHandle> three(GetResource(kTextStyleType, 128));
    EXPECT_EQ(Bytes(three.get()), Bytes(two.get()));
    EXPECT_EQ(three->type, kTextStyleType);
    EXPECT_EQ(three->id, 128);
    EXPECT_EQ(GetResource(kTextStyleType, 129), nullptr);
}

TEST_F(ResourceChain, PreloadedDataGivesTheSameResources) {
    data_->SetPreload(true);
    SetCurrentResourceFile(data_);
    EXPECT_EQ(Owned(GetResource(kTestType, 20)), "\x02\x22\x22");
    // An empty string and not "(none)": a resource of length zero is still found when the data is
    // preloaded.
    EXPECT_EQ(Owned(GetResource(kTestType, 40)), "");
    EXPECT_EQ(ListItem(128, 2), "data two");
}

TEST_F(ResourceChain, ClosingAFileTakesItOutOfTheChainTableAndCurrentSlot) {
    // Taken before the close, because the file object can't be asked for it afterwards.
    const int16_t number = data_->GetFileNumber();
    EXPECT_EQ(FindResourceFileByNumber(number), data_);
    EXPECT_EQ(FindResourceFileByNumber(override_->GetFileNumber()), override_);
    EXPECT_NE(number, 0);
    EXPECT_NE(number, override_->GetFileNumber());

    SetCurrentResourceFile(data_);
    CloseResourceFile(data_);
    // The pointer is dead after the close, so the fixture's member is cleared before anything can
    // use it again.
    data_ = nullptr;
    // The current slot becomes null and doesn't move on to another file, so a caller has to choose
    // one before the next lookup.
    EXPECT_EQ(GetCurrentResourceFile(), nullptr);
    EXPECT_EQ(FindResourceFileByNumber(number), nullptr);
    EXPECT_EQ(override_->GetNextFile(), nullptr);

    SetCurrentResourceFile(override_);
    // List 129 is only in the data file, so with that closed the chain ends without it.
    EXPECT_EQ(ListItem(129, 1), "");
    EXPECT_EQ(ListItem(128, 1), "override one");
}

TEST_F(ResourceChain, ScopeRestoresTheCurrentFileAlsoOnFailure) {
    // The scope object lives inside the lambda, so the failure has to pass it on the way out and
    // still bring the override back.
    EXPECT_EQ(RaisedCode([&] {
                  CurrentResourceFileScope scope(data_);
                  EXPECT_EQ(ListItem(128, 1), "data one");
                  RaiseFailure(kFailIO);
              }),
              kFailIO);
    EXPECT_EQ(GetCurrentResourceFile(), override_);

    // A file closed inside the scope is not brought back.
    {
        CurrentResourceFileScope scope(data_);
        // The scope remembers the override as the file to return to. Once that is closed,
        // restoring it would leave a dead pointer as the current file, so null is the right
        // outcome.
        CloseResourceFile(override_);
        override_ = nullptr;
    }
    EXPECT_EQ(GetCurrentResourceFile(), nullptr);
}

TEST(ResourceFileOpen, MissingFileRaisesFileNotFound) {
    const std::string path = TestResourcePath("missing.rsrc");
    EXPECT_EQ(RaisedCode([&] { OpenResourceFile(path.c_str()); }), kFailFileNotFound);
    // Without a frame to raise to, the open answers null.
    EXPECT_EQ(OpenResourceFile(path.c_str()), nullptr);
    // Closing null is allowed, so a caller needn't check the result of a failed open first.
    CloseResourceFile(nullptr);
}

TEST(ResourceFileOpen, OpensTheFileOfAFileSpec) {
    test_support::MemoryFileSpec file(TestResourcePath("override.rsrc").c_str());
    RResourceFile* opened = OpenResourceFileOfSpec(file);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(FindResourceFileByNumber(opened->GetFileNumber()), opened);
    // Asks the opened file itself, so it needs no current file.
    EXPECT_EQ(opened->CountResources(kTestType), 2);
    CloseResourceFile(opened);

    test_support::MemoryFileSpec missing(TestResourcePath("missing.rsrc").c_str());
    EXPECT_EQ(RaisedCode([&] { OpenResourceFileOfSpec(missing); }), kFailFileNotFound);
}

TEST(ResourceFileOpen, FileNumbersRiseWithEveryFileOpened) {
    const std::string path = TestResourcePath("override.rsrc");
    RResourceFile* first = OpenResourceFile(path.c_str());
    RResourceFile* second = OpenResourceFile(path.c_str());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The cast brings the difference back to 16 bits, so it is 1 even where the numbers wrap:
    // -32768 - 32767 is -65535, which becomes 1.
    EXPECT_EQ(static_cast<int16_t>(second->GetFileNumber() - first->GetFileNumber()), 1);
    CloseResourceFile(first);
    CloseResourceFile(second);
}
