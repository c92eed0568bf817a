/*
 * Checks who owns a plug-in handle and how the host tells its own handles from other pointers.
 * Host handles, forged ones and global memory blocks go through the same functions, which answer
 * differently for each, and a plug-in record is checked for freeing and copying the handle it
 * keeps.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/failure/FailureCodes.h"
#include "images/plugins/PlugInHandles.h"
#include "images/plugins/PlugInRecord.h"
#include "winsys/api/WinMemory.h"

namespace {

TEST(PlugInHandlesTest, HostHandlesCarryTheirHeaderAndCopyInPlace) {
    PlugInHandle handle = NewPlugInHandle(5);
    ASSERT_NE(handle, nullptr);
    // Header and data are one allocation, with the data right behind the header.
    EXPECT_EQ(handle->data, reinterpret_cast<uint8_t*>(handle) + sizeof(PlugInHandleHeader));
    EXPECT_EQ(handle->tag, PLUGIN_HANDLE_TAG);
    EXPECT_EQ(GetPlugInHandleSize(handle), 5);
    EXPECT_EQ(SetPlugInHandleSize(handle, 9), kFailOutOfMemory);
    std::memcpy(handle->data, "abcde", 5);
    PlugInHandle copy = handle;
    // The conversion replaces the variable with a new copy and leaves the original alive, so both
    // have to be disposed of.
    ConvertPlugInHandle(copy);
    ASSERT_NE(copy, handle);
    EXPECT_TRUE(IsPlugInHandle(copy));
    EXPECT_EQ(std::memcmp(copy->data, "abcde", 5), 0);
    DisposePlugInHandle(handle);
    EXPECT_FALSE(IsPlugInHandle(handle));
    DisposePlugInHandle(copy);
    EXPECT_EQ(NewPlugInHandle(-1), nullptr);
}

TEST(PlugInHandlesTest, PointersThatAreNoHandleAreLeftAlone) {
    // A block that only looks like a handle, and a global block.
    alignas(PlugInHandleHeader) uint8_t forged[32] = {};
    auto* fake = reinterpret_cast<PlugInHandle>(forged);
    fake->data = forged + sizeof(PlugInHandleHeader);
    fake->size = 4;
    fake->tag = PLUGIN_HANDLE_TAG;
    // The header fields are filled in as in a real handle, yet they are not enough: the host
    // recognises only handles it made itself. Size, disposal and conversion then leave the block
    // as it is.
    EXPECT_FALSE(IsPlugInHandle(fake));
    EXPECT_EQ(GetPlugInHandleSize(fake), 0);
    DisposePlugInHandle(fake);
    PlugInHandle same = fake;
    ConvertPlugInHandle(same);
    EXPECT_EQ(same, fake);

    HGLOBAL block = GlobalAlloc(GMEM_FIXED, 6);
    auto* global = static_cast<PlugInHandle>(GlobalLock(block));
    std::memcpy(global, "global", 6);
    EXPECT_EQ(GetPlugInHandleSize(global), 6);
    DisposePlugInHandle(global);  // not the host's to free
    PlugInHandle copy = global;
    // The copy of a global block is again a global block without a header, so its bytes start at
    // the pointer itself and it is freed through GlobalHandle.
    ConvertPlugInHandle(copy);
    ASSERT_NE(copy, global);
    EXPECT_EQ(std::memcmp(copy, "global", 6), 0);
    GlobalFree(GlobalHandle(copy));
    GlobalFree(block);
}

TEST(PlugInHandlesTest, RecordOwnsItsSavedHandleAndItsCloneACopy) {
    const uint8_t pimi[] = {0, 0};
    PlugInRecord record("C:\\p.so", "Name", "", PLUGIN_KIND_FORMAT, 2, pimi, 2, false);
    *record.GetPrivateData() = 7;
    PlugInHandle first = NewPlugInHandle(1);
    record.SetSavedHandle(first);
    record.SetSavedHandle(first);  // the same handle is kept, not freed
    EXPECT_TRUE(IsPlugInHandle(first));
    PlugInRecord* clone = record.Clone();
    // The clone starts with private data of 0, not the 7 set above, but keeps the entry number and
    // gets its own copy of the saved handle.
    EXPECT_EQ(*clone->GetPrivateData(), 0);
    EXPECT_EQ(clone->GetEntryNumber(), 2);
    ASSERT_NE(clone->GetSavedHandle(), nullptr);
    EXPECT_NE(clone->GetSavedHandle(), first);
    PlugInHandle cloned = clone->GetSavedHandle();
    delete clone;
    EXPECT_FALSE(IsPlugInHandle(cloned));
    // Saving a different handle frees the former one.
    record.SetSavedHandle(NewPlugInHandle(1));
    EXPECT_FALSE(IsPlugInHandle(first));
}

}  // namespace
